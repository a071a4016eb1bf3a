// The bundled game as the program reads it: every level of the level list and every
// overlay loads and runs headless without an error report, every button can show both of
// its states and names an action that exists, and every story level holds what its
// behaviours look up.
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/buttonfunctorfactory.h"
#include "engine/component/animation/animation.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/button/button.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/transform/transform.h"
#include "engine/entarchetypefactory.h"
#include "engine/entitylists.h"
#include "engine/jsonfile.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanagerlevels.h"
#include "platform/window/windowmessage.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace
{

using gameharness::gameHarness;

gameharness::options Bundled()
{
    gameharness::options settings;
    settings.bundledGame = true;
    return settings;
}

std::vector<std::string> LevelZeroReports(const gameHarness& game)
{
    std::vector<std::string> texts;
    for (const auto& r : game.Reports())
        if (r.level == 0)
            texts.push_back(r.category + ": " + r.message);
    return texts;
}

// Buttons: both states in the animation set, a registered action.
void CheckButtons(int space)
{
    for (entity* e : entityLists[space])
    {
        const button* b = e->Get<button>(ct::button);
        if (!b)
            continue;
        SCOPED_TRACE("button " + e->name);
        EXPECT_NE(buttonFunctors.Find(b->functorID), nullptr) << b->functorID;
        const animation* a = e->Get<animation>(ct::animation);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->set.count("hover") && a->set.count("unselected"));
    }
}

const transform* TransformOf(const entity* e)
{
    return e ? e->Get<transform>(ct::transform) : nullptr;
}

bool Contains(const transform& box, float x, float y)
{
    return std::abs(x - box.position.x) <= box.scale.x / 2 && std::abs(y - box.position.y) <= box.scale.y / 2;
}

// What a story level's behaviours look for, by archetype, on the loaded level.
void CheckStoryLevel(const std::vector<std::string>& levels)
{
    std::map<std::string, std::vector<entity*>> byArchetype;
    for (entity* e : entityLists[0])
        byArchetype[e->archetype].push_back(e);
    for (auto& [name, list] : byArchetype)
        std::sort(list.begin(), list.end(), [](entity* a, entity* b) { return a->name < b->name; });
    const std::pair<const char*, size_t> wanted[] = {
        {"player", 1}, {"camera", 1}, {"arm", 1},         {"posDisc", 1},         {"negDisc", 1},
        {"timer", 1},  {"collectible", 3}, {"collectible_HUD", 3}, {"BackgroundMusic", 1},
    };
    for (const auto& [archetype, count] : wanted)
        EXPECT_EQ(byArchetype[archetype].size(), count) << archetype;

    // The pickups carry the ids 0, 1, 2 in the order of their names.
    std::vector<int> ids;
    for (entity* pickup : byArchetype["collectible"])
        if (auto* bundle = pickup->Get<behaviorBundle>(ct::behaviorBundle))
            for (const auto& [type, b] : bundle->behaviors)
                if (auto* p = dynamic_cast<behaviorPickup*>(b.get()))
                    ids.push_back(p->pickupID);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));

    // A checkpoint where the player starts, and a way out to a level of the list.
    const transform* spawn = byArchetype["player"].empty() ? nullptr : TransformOf(byArchetype["player"][0]);
    ASSERT_NE(spawn, nullptr);
    bool checkpointOnSpawn = false;
    std::vector<std::string> targets;
    for (entity* e : entityLists[0])
    {
        const collisionTable* table = e->Get<collisionTable>(ct::collisionTable);
        if (!table)
            continue;
        if (table->name == "checkpoint" && TransformOf(e) &&
            Contains(*TransformOf(e), spawn->position.x, spawn->position.y))
            checkpointOnSpawn = true;
        if (table->name == "level trigger")
            targets.push_back(table->level);
    }
    EXPECT_TRUE(checkpointOnSpawn);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_NE(std::find(levels.begin(), levels.end(), targets[0]), levels.end()) << targets[0];
}

TEST(BundledGame, EveryLevelAndOverlayRunsWithoutAnErrorAndHoldsWhatItsCodeLooksUp)
{
    gameHarness game(Bundled());
    game.Start();
    const std::vector<std::string> levels = LvlMngr::GetInstance().levels;
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), "SplashScreen");
    const char* const required[] = {"SplashScreen",     "TeamName",        "GameTitle",       "SuggestionScrn",
                                    "MainMenuWS",       "OptionsMenu",     "ConfirmDA",       "Credits",
                                    "Credits_EndGame",  "LevelTransition", "GameOver",        "GameWon",
                                    "New_Vexo_Level1",  "New_Vexo_Level2", "New_Vexo_Level3", "Vexo_EndGameLvl"};
    for (const char* name : required)
        EXPECT_NE(std::find(levels.begin(), levels.end(), name), levels.end()) << name;
    EXPECT_EQ(std::find(levels.begin(), levels.end(), "MagnetDemo"), levels.end())
        << "the magnet demo is a test fixture, not a level of the game";

    int stories = 0;
    for (const std::string& level : levels)
    {
        SCOPED_TRACE(level);
        game.LoadLevel(level);
        ASSERT_EQ(LvlMngr::GetInstance().currentLevel, level);
        EXPECT_FALSE(entityLists[0].empty());
        CheckButtons(0);
        if (IsStoryLevel(level))
        {
            ++stories;
            CheckStoryLevel(levels);
        }
        game.Tick(300);
        EXPECT_EQ(LevelZeroReports(game), std::vector<std::string>{});
    }
    EXPECT_EQ(stories, 4);

    // The overlays came with the first load; each holds something to show and its buttons.
    for (int space = 1; space < spaceCount; ++space)
    {
        SCOPED_TRACE(overlayFolders[space]);
        EXPECT_FALSE(entityLists[space].empty());
        CheckButtons(space);
    }
}

// The pause overlay over a running story level, and the options reached from it, for a
// few hundred steps each.
TEST(BundledGame, PauseAndItsOverlaysRunOverAStoryLevelWithoutAnError)
{
    namespace vk = platform::vk;
    gameHarness game(Bundled());
    game.LoadLevel("New_Vexo_Level1", 10);
    game.KeyDown(vk::Escape);
    game.KeyUp(vk::Escape);
    game.Tick(300);
    EXPECT_EQ(game.CurrentScreen(), "Pause");
    // Down once to the options, then Enter.
    game.KeyDown(vk::Down);
    game.KeyUp(vk::Down);
    game.KeyDown(vk::Return);
    game.KeyUp(vk::Return);
    game.Tick(300);
    EXPECT_EQ(game.CurrentScreen(), "OptionsMenu");
    EXPECT_EQ(LevelZeroReports(game), std::vector<std::string>{});
}

// What the editor saves of an unchanged level entity is every component that differs from
// its archetype's (or that the archetype lacks), in the writers' form: so each level file
// must hold exactly those, or a save of an unchanged level would change its files.
TEST(BundledGame, EachLevelFileHoldsExactlyTheComponentsAnEditorSaveWrites)
{
    gameHarness game(Bundled());
    game.Start();
    std::vector<std::string> folders = LvlMngr::GetInstance().levels;
    for (int space = 1; space < spaceCount; ++space)
        folders.push_back(overlayFolders[space]);
    for (const std::string& folder : folders)
    {
        const std::string path = "GameData/Levels/" + folder;
        // Every bundled entity file is named after its entity.
        for (const std::unique_ptr<entity>& e : ReadEntitiesFromDirectory(path))
        {
            const std::string file = path + "/" + e->name + ".json";
            SCOPED_TRACE(file);
            rapidjson::Document document;
            ASSERT_EQ(ReadJsonFile(file, document), JsonFileStatus::Ok);
            std::set<std::string> stored;
            for (const auto& member : document.GetObject())
                if (std::string key = member.name.GetString(); key != "name" && key != "archetype")
                    stored.insert(key);
            std::set<std::string> saved;
            for (const std::string& key : e->GetComponentTypes())
            {
                std::shared_ptr<component> own = e->GetComponent(key);
                std::shared_ptr<component> original;
                {
                    std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
                    original = entArcheTypeFactory.Get(e->archetype).GetComponent(key);
                }
                if (own && (!original || own->Differs(*original)))
                    saved.insert(key);
            }
            EXPECT_EQ(stored, saved);
        }
    }
}

} // namespace
