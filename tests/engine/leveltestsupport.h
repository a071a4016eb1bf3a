#pragma once
// A small GameData tree in a temporary working directory, the real level loader
// installed over it, and the error boxes it raised; everything the loader fills
// (spaces, names, the archetype cache, the level list) is emptied before and after.
#include "engine/entarchetypefactory.h"
#include "engine/entitylists.h"
#include "engine/globals.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanagerlevels.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <string>
#include <thread>
#include <vector>

namespace leveltest
{

struct box
{
    std::string text; // without the line end Trace adds
    std::thread::id thread;
};

class gameDataTree
{
public:
    gameDataTree()
    {
        Reset();
        InstallLevelLoader();
        platform::SetMessageBoxPresenter(
            [this](const std::string& text, const std::string&)
            {
                std::string line = text;
                if (!line.empty() && line.back() == '\n')
                    line.pop_back();
                boxes.push_back({line, std::this_thread::get_id()});
            });
    }
    ~gameDataTree()
    {
        Reset();
        platform::SetMessageBoxPresenter({});
    }
    gameDataTree(const gameDataTree&) = delete;
    gameDataTree& operator=(const gameDataTree&) = delete;

    // Writes a file under the working directory ("GameData/Ents/Box.json").
    void Write(const std::string& path, const std::string& text) const
    {
        testsupport::WriteText(dir.Root() / path, text);
    }

    void MakeFolder(const std::string& path) const { std::filesystem::create_directories(dir.Root() / path); }

    // levels.json naming `levels`, an entity-less file in each of the seven overlay
    // folders and in each listed level's folder, and an archetype folder.
    void Standard(const std::vector<std::string>& levels = {"SplashScreen"}) const
    {
        std::string list = "{\"levels\": [";
        for (size_t i = 0; i < levels.size(); ++i)
            list += (i ? ", \"" : "\"") + levels[i] + "\"";
        Write("GameData/levels.json", list + "]}");
        for (int space = 1; space < spaceCount; ++space)
            Write(std::string("GameData/Levels/") + overlayFolders[space] + "/readme.json", "{}");
        for (const auto& level : levels)
            Write("GameData/Levels/" + level + "/readme.json", "{}");
        Write("GameData/Ents/readme.json", "{\"archetype\": \"Readme\", \"name\": \"readme\"}");
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes)
            texts.push_back(b.text);
        return texts;
    }

    static void Reset()
    {
        for (int space = 0; space < spaceCount; ++space)
            DeleteEntitiesOfSpace(space);
        levelEntityNames.clear();
        entArcheTypeFactory.Clear();
        LvlMngr::DeleteInstance();
        SetLevelSource(nullptr);
        SetArchetypeSource(nullptr);
        isPaused = false;
        currentSpace = 0;
    }

    testsupport::ScopedWorkingDir dir;
    std::vector<box> boxes;
};

// The names of a space's entities, in list order.
inline std::vector<std::string> NamesOf(int space)
{
    std::vector<std::string> names;
    for (const entity* e : entityLists[space])
        names.push_back(e->name);
    return names;
}

} // namespace leveltest
