// The editor's writers on a headless editor: entity files against their text, the level
// list, the shader parameters, names that cannot be files, and failed saves.
#include "engine/editor/entityfiles.h"
#include "engine/entarchetypefactory.h"
#include "engine/globals.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/lvlmngr.h"
#include "tests/engine/editor/editortestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// The exact text expected, indentation included. The y is 0.8f widened to double, which prints as
// 0.800000011920929. The w of the position and the z and w of the scale are not written. The test
// sets only the position, so the scale, rotation and coordinate system are the transform's
// defaults.
const char* const kBoxText = R"({
    "name": "Box",
    "archetype": "Nowhere",
    "ct_transform": {
        "pos": {
            "x": 1.0,
            "y": 0.800000011920929,
            "z": 0.0
        },
        "scl": {
            "x": 1.0,
            "y": 1.0
        },
        "rot": 0.0,
        "coordSystem": 0
    }
})";

// The archetype is "Crate" and its entity "crate". The draw order of 3 is what a test looks for in
// a written file to know that the renderer was included.
const char* const kCrateArchetype = R"({"name": "crate", "archetype": "Crate",
    "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}},
    "ct_renderer": {"meshID": "unitSquare", "drawOrder": 3}})";

// No level is loaded here, so that a test can first write the files its load should find.
struct EntityFilesTest : ::testing::Test
{
    gameharness::gameHarness game{EditorOptions()};
};
} // namespace

TEST_F(EntityFilesTest, AnEntityIsWrittenAsItsFileTextWithNoFinalNewline)
{
    // A save in level mode goes to the folder of the current level, so one has to be loaded
    // although box is never placed in it.
    game.LoadLevel("Level");
    entity box;
    box.name = "Box";
    box.archetype = "Nowhere";
    auto t = std::make_shared<transform>();
    t->position = {1.0f, 0.8f, 0.0f, 0.0f};
    box.SetComponent("ct_transform", t);
    box.SetComponent("ct_mailbox", std::make_shared<probeComponent>()); // no parser: never written

    ASSERT_TRUE(SaveEntityFile(box, levelEntityMode));
    EXPECT_EQ(Read("GameData/Levels/Level/Box.json"), kBoxText);
    // An archetype no file defines is registered empty, and the file holds everything.
    EXPECT_TRUE(entArcheTypeFactory.Find("Nowhere"));

    // The same entity in the other mode: the file goes to the archetypes' folder and is named
    // after the entity, not after its archetype.
    ASSERT_TRUE(SaveEntityFile(box, archetypeEntityMode));
    EXPECT_EQ(Read("GameData/Ents/Box.json"), kBoxText);
}

TEST_F(EntityFilesTest, ALevelFileLeavesOutOnlyARendererEqualToItsArchetypes)
{
    game.Write("GameData/Ents/Crate.json", kCrateArchetype);
    // The file has only a transform, so the renderer the entity gets on loading is the
    // archetype's, unchanged.
    game.Write("GameData/Levels/Level/box.json", PlacedJson("box", 2, "Crate"));
    game.LoadLevel("Level", 1);
    entity* crate = game.Find("box");
    ASSERT_NE(crate, nullptr);

    // In level mode a component equal to the archetype's is left out, as the next load takes it
    // from there again.
    ASSERT_TRUE(SaveEntityFile(*crate, levelEntityMode));
    const std::string level = Read("GameData/Levels/Level/box.json");
    EXPECT_EQ(level.find("ct_renderer"), std::string::npos) << level;
    EXPECT_NE(level.find("ct_transform"), std::string::npos) << level; // a transform always differs

    // In archetype mode nothing is left out: the same renderer is written, with its draw order of
    // 3.
    ASSERT_TRUE(SaveEntityFile(*crate, archetypeEntityMode));
    const std::string archetype = Read("GameData/Ents/box.json");
    EXPECT_NE(archetype.find("\"drawOrder\": 3"), std::string::npos) << archetype;
}

TEST_F(EntityFilesTest, WhilePausedTheOverlaysFolderIsWritten)
{
    game.LoadLevel("Level");
    entity e;
    e.name = "Box";
    // Both globals decide the folder: while paused, a level save goes to the overlay's folder and
    // not to the current level's.
    isPaused = true;
    LvlMngr::GetInstance().currentOverlay = "Pause";
    const bool saved = SaveEntityFile(e, levelEntityMode);
    // Reset before the ASSERT, which would leave the test on failure and keep the flag set for the
    // tests that follow.
    isPaused = false;
    ASSERT_TRUE(saved);
    EXPECT_EQ(Read("GameData/Levels/Pause/Box.json"),
              "{\n    \"name\": \"Box\",\n    \"archetype\": \"\"\n}");
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/Box.json"));
}

TEST_F(EntityFilesTest, NamesThatAreNoSingleFileNameWriteAndRemoveNothing)
{
    game.LoadLevel("Level");
    // "../../levels" is the telling one: below GameData/Levels/Level and with .json added, it
    // would lead to GameData/levels.json. The last name is given its length of 3, because a string
    // made from the bare literal would end at the null and be just "a".
    const std::vector<std::string> refused = {
        "", ".", "..", "../../levels", "a/b", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : refused)
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsSafeFileName(name));
        entity e;
        e.name = name;
        std::string failure;
        EXPECT_FALSE(SaveEntityFile(e, levelEntityMode, failure));
        EXPECT_FALSE(failure.empty());
        EXPECT_FALSE(SaveEntityFile(e, archetypeEntityMode, failure));
        // Deleting gets the same names, path and all; the level list checked below is what
        // "../../levels" would have removed.
        DeleteEntityFile(EntityFilePath(name, levelEntityMode), name);
    }
    EXPECT_TRUE(fs::exists("GameData/levels.json"));
    // The file an empty name would make, if only the extension were added to it.
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/.json"));
    EXPECT_FALSE(fs::exists("GameData/Ents/.json"));
    // Spaces and dots are allowed; only a name that is nothing but "." or ".." is refused for its
    // dots, so "..a" passes.
    for (const char* name : {"Box", "Box 2", "a.b", "..a"})
        EXPECT_TRUE(IsSafeFileName(name)) << name;
}

TEST_F(EntityFilesTest, DeletingRemovesOnlyThatLevelFile)
{
    game.Write("GameData/Levels/Level/a.json", PlacedJson("a", 0));
    game.Write("GameData/Levels/Level/b.json", PlacedJson("b", 0));
    game.LoadLevel("Level");
    // "nobody" has no file, and deleting it must simply change nothing.
    for (const char* name : {"a", "nobody"})
        DeleteEntityFile(EntityFilePath(name, levelEntityMode), name);
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/a.json"));
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/b.json"));
}

TEST_F(EntityFilesTest, TheLevelListIsRewrittenInOrder)
{
    game.LoadLevel("Level");
    LvlMngr& levels = LvlMngr::GetInstance();
    // The manager is a singleton and the loop overwrites its list, so the list is put back at the
    // end.
    const std::vector<std::string> kept = levels.levels;
    // An empty list is written as [] on one line, a filled one with one name per line in the order
    // of the vector.
    struct
    {
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {{}, "{\n    \"levels\": []\n}"},
        {{"SplashScreen", "Level", "Two"},
         "{\n    \"levels\": [\n        \"SplashScreen\",\n        \"Level\",\n        \"Two\"\n    ]\n}"},
    };
    for (const auto& c : cases)
    {
        // WriteLevelsJson takes no argument; it writes whatever the manager's list holds.
        levels.levels = c.names;
        ASSERT_TRUE(WriteLevelsJson());
        EXPECT_EQ(Read("GameData/levels.json"), c.text);
    }
    levels.levels = kept;
}

TEST_F(EntityFilesTest, SaveAllWritesTheWarpParametersAndEveryEntityAndRestartsTheTimer)
{
    game.Write("GameData/Levels/Level/a.json", PlacedJson("a", 0));
    game.Write("GameData/Levels/Level/b.json", PlacedJson("b", 0));
    game.LoadLevel("Level");
    // The parameters are global, so a copy is kept and put back as soon as the save is done.
    const warpParameterBlock kept = warpParameters;
    // Apart from 2, these are fractions such as 1/2 and 1/8 that a float holds exactly, so the
    // text below has no stray digits like those of 0.8f.
    warpParameters.warpThickness = 2.0f;
    warpParameters.warpDistance = 0.5f;
    warpParameters.warpColorStrength = 0.25f;
    warpParameters.minColorValue = 0.125f;
    warpParameters.maxColorValue = 0.75f;
    // Moved from 0 to 6, so that b's file can only pass below if it was written again.
    game.Get<transform>("b", "ct_transform")->position.x = 6.0f;
    levelEditorSystem& editor = game.Editor();
    // Any value but 0 would do: it shows that the save resets the timer.
    editor.autosaveTimer = 100.0f;

    EXPECT_TRUE(editor.SaveAll());
    warpParameters = kept;
    EXPECT_EQ(editor.autosaveTimer, 0.0f);
    EXPECT_EQ(Read("GameData/ShaderData/warpShader"),
              "{\n    \"warpDistance\": 0.5,\n    \"warpThickness\": 2.0,\n"
              "    \"warpColorStrength\": 0.25,\n    \"minColorValue\": 0.125,\n"
              "    \"maxColorValue\": 0.75\n}");
    EXPECT_NE(Read("GameData/Levels/Level/b.json").find("\"x\": 6.0"), std::string::npos);
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/a.json"));
}

TEST_F(EntityFilesTest, AFailedSaveKeepsTheOldFilesAndIsReportedOnce)
{
    game.Write("GameData/Levels/Level/a.json", PlacedJson("a", 1));
    game.Write("GameData/Levels/Level/b.json", PlacedJson("b", 2));
    game.Write("GameData/Levels/Level/c.json", PlacedJson("c", 3));
    game.LoadLevel("Level");
    // What the file must still hold after the save of this entity has failed.
    const std::string oldA = Read("GameData/Levels/Level/a.json");
    const std::string oldB = Read("GameData/Levels/Level/b.json");
    // A number JSON cannot hold in one entity, a folder in the way of another's file.
    game.Get<transform>("a", "ct_transform")->position.x = std::numeric_limits<float>::quiet_NaN();
    // The file gives way to a folder of the same name. The folder inside keeps it from being
    // empty, so a plain remove cannot clear it out of the way either.
    fs::remove("GameData/Levels/Level/b.json");
    fs::create_directory("GameData/Levels/Level/b.json");
    fs::create_directory("GameData/Levels/Level/b.json/inside");
    // The one entity that can be saved: the failures of the other two must not keep its change
    // from the disk.
    game.Get<transform>("c", "ct_transform")->position.x = 9.0f;

    // Counted first, so that only errors raised by the save are judged.
    const size_t before = game.ErrorTexts().size();
    EXPECT_FALSE(game.Editor().SaveLevel());
    const std::vector<std::string> errors = game.ErrorTexts();
    ASSERT_EQ(errors.size(), before + 1);
    // The single message sums up both failures, a and b, out of the three entities.
    EXPECT_NE(errors.back().find("2 of 3"), std::string::npos) << errors.back();
    EXPECT_EQ(Read("GameData/Levels/Level/a.json"), oldA);
    EXPECT_TRUE(fs::is_directory("GameData/Levels/Level/b.json"));
    EXPECT_NE(Read("GameData/Levels/Level/c.json").find("\"x\": 9.0"), std::string::npos);
    // No temporary file may be left behind, neither by the failed saves nor by the one that
    // worked.
    for (const auto& entry : fs::directory_iterator("GameData/Levels/Level"))
        EXPECT_EQ(entry.path().filename().string().find(".saving"), std::string::npos) << entry.path();
    game.Get<transform>("a", "ct_transform")->position.x = 1.0f;
    fs::remove_all("GameData/Levels/Level/b.json");
}

TEST_F(EntityFilesTest, ASavedLevelLoadsBackAndSavesToTheSameText)
{
    // A bundled story level with every archetype, as a rich round trip.
    const fs::path repository = POLVANE_SOURCE_DIR;
    // Copied under their own names, as the level's entities need their archetypes when they load.
    for (const auto& entry : fs::directory_iterator(repository / "GameData/Ents"))
        game.Write("GameData/Ents/" + entry.path().filename().string(), testsupport::ReadText(entry.path()));
    // The files go into the folder of "Level", since the harness lists only that level and
    // SplashScreen.
    for (const auto& entry : fs::directory_iterator(repository / "GameData/Levels/New_Vexo_Level1"))
        game.Write("GameData/Levels/Level/" + entry.path().filename().string(),
                   testsupport::ReadText(entry.path()));
    game.LoadLevel("Level", 1);
    const size_t count = game.Editor().GetActiveEntities().size();
    // Without this, a level that loaded empty would pass every comparison below.
    ASSERT_GT(count, 3u);

    // A static body read from a file has no density, whatever its file said, so the
    // first save of a level can still change a file; from then on the text holds.
    const auto saveAndReload = [&]
    {
        // One round: save, keep every file's text by name, then leave for another level and come
        // back, so that the next round saves entities read from the files just written. The count
        // shows that none was lost on the way.
        EXPECT_TRUE(game.Editor().SaveLevel());
        std::map<std::string, std::string> texts;
        for (const auto& entry : fs::directory_iterator("GameData/Levels/Level"))
            texts[entry.path().filename().string()] = testsupport::ReadText(entry.path());
        game.LoadLevel("SplashScreen", 1);
        game.LoadLevel("Level", 1);
        EXPECT_EQ(game.Editor().GetActiveEntities().size(), count);
        return texts;
    };
    // The texts of the first round are dropped, because that save may still change the files.
    saveAndReload();
    const std::map<std::string, std::string> second = saveAndReload();
    const std::map<std::string, std::string> third = saveAndReload();
    // Equal counts, together with every name of the second round being found in the third, mean
    // that both rounds wrote the same set of files.
    EXPECT_EQ(second.size(), third.size());
    // A file missing from the third round is compared as an empty text, so it is reported under
    // its name and at() is not called for it.
    for (const auto& [name, text] : second)
        EXPECT_EQ(third.count(name) ? third.at(name) : "", text) << name;
}
