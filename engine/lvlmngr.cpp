/*
 * Keeps a single level list, filled from a JSON file the first time it is asked for, and moves its
 * current and previous names as levels change. A level change reaches it in two steps:
 * SetCurrentLevelName stores the requested name at once, and EnterLevel brings currentIndex into
 * line when the level is loaded. A failed read still leaves an empty list, with which EnterLevel
 * takes names as given.
 */
#include "engine/lvlmngr.h"

#include "engine/globals.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

#include <memory>

namespace
{
const char* const cTraceCategory = "LvlMngr";
const char* const cLevelListPath = "GameData/levels.json";

std::unique_ptr<LvlMngr>& Instance()
{
    static std::unique_ptr<LvlMngr> instance;
    return instance;
}
} // namespace

LvlMngr& LvlMngr::GetInstance()
{
    auto& instance = Instance();
    if (!instance)
    {
        // The pointer is set before the read, so a failed read is not tried again until
        // DeleteInstance empties it.
        instance.reset(new LvlMngr());
        instance->ReadLevelList();
    }
    return *instance;
}

void LvlMngr::DeleteInstance()
{
    Instance().reset();
}

void LvlMngr::ReadLevelList()
{
    rapidjson::Document document;
    switch (ReadJsonFile(cLevelListPath, document))
    {
    case JsonFileStatus::CannotOpen:
        Trace(0, "Failed to find 'Start_Lvl.loc' in your 'GameData' folder, please check your install.",
              cTraceCategory);
        return;
    case JsonFileStatus::Malformed:
        Trace(0, std::string("\"") + cLevelListPath + "\" is not valid JSON; no level is listed",
              cTraceCategory);
        return;
    case JsonFileStatus::Ok:
        break;
    }
    const rapidjson::Value* list = jsonread::Array(document, "levels");
    if (!list || !list->IsArray())
    {
        Trace(0, std::string("\"") + cLevelListPath + "\" has no \"levels\" array; no level is listed",
              cTraceCategory);
        return;
    }
    for (const auto& entry : list->GetArray())
    {
        if (entry.IsString())
            levels.emplace_back(entry.GetString(), entry.GetStringLength());
        else
            Trace(0,
                  std::string("\"") + cLevelListPath +
                      "\": an entry of \"levels\" is not a string and is skipped",
                  cTraceCategory);
    }
}

void LvlMngr::SetCurrentLevelName(const std::string& name)
{
    if (isPaused)
    {
        previousOverlay = currentOverlay;
        currentOverlay = name;
    }
    else
    {
        previousLevel = currentLevel;
        currentLevel = name;
    }
}

void LvlMngr::EnterLevel(const std::string& name)
{
    const auto count = static_cast<int64_t>(levels.size());
    int64_t found = -1;
    for (int64_t i = 0; i < count; ++i)
        if (levels[static_cast<size_t>(i)] == name)
        {
            found = i;
            break;
        }

    // The old name comes from currentIndex because SetCurrentLevelName may already have put the
    // new one in currentLevel. With levels A, B, C and index 0, entering C gives previousLevel A,
    // index 2 and currentLevel C.
    const bool oldInRange = currentIndex >= 0 && currentIndex < count;
    previousLevel = oldInRange ? levels[static_cast<size_t>(currentIndex)] : currentLevel;
    if (found >= 0)
    {
        currentIndex = static_cast<int32_t>(found);
        currentLevel = levels[static_cast<size_t>(found)];
    }
    else
    {
        currentLevel = name;
    }
}
