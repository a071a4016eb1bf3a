/*
 * Decides which JSON file an entity or archetype belongs to and writes, lists or removes such
 * files under GameData. Paths are built from the mode's folder and the entity's name, and an empty
 * path means that no file can be named, which saving and deleting check before touching the disk.
 * Level entities are stored as differences from their archetype, archetypes in full. Which level
 * folder is used depends on the global pause state and the level manager at the time of the call.
 */
#include "engine/editor/entityfiles.h"

#include "engine/componentregistries.h"
#include "engine/entarchetypefactory.h"
#include "engine/globals.h"
#include "engine/jsonfile.h"
#include "engine/lvlmngr.h"
#include "engine/trace.h"
#include "platform/fs/datapath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

namespace
{
const char* const kCategory = "levelEditor";

std::string CurrentScreen()
{
    LvlMngr& levels = LvlMngr::GetInstance();
    // While paused, the overlay is the screen being edited, so its folder is used instead of the
    // level's.
    return isPaused ? levels.currentOverlay : levels.currentLevel;
}
} // namespace

bool IsSafeFileName(const std::string& name)
{
    // Accepts a single path component only: "door" passes, "a/b" does not. The length 3 is needed
    // to get the NUL character into the set, as the literal would otherwise end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool SameFileName(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

namespace
{
// The folder the mode writes to; empty when the current screen cannot name a folder.
std::string EntityFolder(int mode)
{
    if (mode == archetypeEntityMode)
        return "GameData/Ents";
    const std::string screen = CurrentScreen();
    if (!IsSafeFileName(screen))
        return {};
    return "GameData/Levels/" + screen;
}
} // namespace

std::string EntityFilePath(const std::string& name, int mode)
{
    const std::string folder = EntityFolder(mode);
    if (!IsSafeFileName(name) || folder.empty())
        return {};
    return folder + "/" + name + ".json";
}

std::string EntityFileOf(const entity& e, int mode)
{
    // An entity keeps the file it was read from, even under another name, as long as that file
    // lies in the mode's folder: "gate" read from door.json is saved to door.json. Otherwise the
    // path comes from the name.
    const std::string folder = EntityFolder(mode);
    const size_t slash = e.sourceFile.rfind('/');
    if (!folder.empty() && slash != std::string::npos &&
        SameFileName(e.sourceFile.substr(0, slash), folder) && IsSafeFileName(e.sourceFile.substr(slash + 1)))
        return e.sourceFile;
    return EntityFilePath(e.name, mode);
}

bool SaveEntityFile(const entity& e, int mode, std::string& failure)
{
    const std::string path = EntityFileOf(e, mode);
    if (path.empty())
    {
        failure = "\"" + e.name + "\" cannot name a file in \"" + CurrentScreen() + "\"";
        return false;
    }
    rapidjson::Document document;
    document.SetObject();
    auto& alloc = document.GetAllocator();
    document.AddMember("name", rapidjson::Value(e.name.c_str(), alloc), alloc);
    document.AddMember("archetype", rapidjson::Value(e.archetype.c_str(), alloc), alloc);
    for (const std::string& key : e.GetComponentTypes())
    {
        objectParser* parser = FindParser(key);
        if (!parser)
            continue;
        std::shared_ptr<component> own = e.GetComponent(key);
        std::shared_ptr<component> template_;
        {
            // The lock covers just the lookup; the shared pointer keeps the template's component
            // alive for the comparison.
            std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
            template_ = entArcheTypeFactory.Get(e.archetype).GetComponent(key);
        }
        // A component equal to its template is left out of a level file, so later changes to the
        // archetype can still reach it.
        if (mode != archetypeEntityMode && own && template_ && !own->Differs(*template_))
            continue;
        if (own)
            parser->Write(own, document);
    }
    return WriteJsonFile(path, document, failure);
}

bool SaveEntityFile(const entity& e, int mode)
{
    std::string failure;
    if (SaveEntityFile(e, mode, failure))
        return true;
    Trace(0, "Could not save the entity \"" + e.name + "\": " + failure, kCategory);
    return false;
}

bool WriteLevelsJson()
{
    rapidjson::Document document;
    document.SetObject();
    auto& alloc = document.GetAllocator();
    rapidjson::Value names(rapidjson::kArrayType);
    for (const std::string& level : LvlMngr::GetInstance().levels)
        names.PushBack(rapidjson::Value(level.c_str(), alloc), alloc);
    document.AddMember("levels", names, alloc);
    std::string failure;
    if (WriteJsonFile("GameData/levels.json", document, failure))
        return true;
    Trace(0, "Could not save the level list: " + failure, kCategory);
    return false;
}

void DeleteEntityFile(const std::string& path, const std::string& name)
{
    if (path.empty())
    {
        Trace(0, "No file was removed for \"" + name + "\": the name cannot name a file", kCategory);
        return;
    }
    // The result is ignored, so an entity that never had a file is no error.
    std::remove(platform::ResolveDataPath(path).c_str());
}
