// The editor's dialogs and buttons clicked through real window messages on the headless
// editor: menus opened, names typed, buttons and close boxes clicked, and the files they
// write and remove checked on disk.
#include "engine/component/renderer/renderer.h"
#include "engine/editor/combolist.h"
#include "engine/entarchetypefactory.h"
#include "engine/lvlmngr.h"
#include "tests/engine/editor/editortestsupport.h"
#include "tests/engine/editor/editorwindowdriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// The template is read from a file not named after it; the file named like its entity
// holds another archetype.
const char* const kCrate = R"({"name": "crate", "archetype": "crate",
    "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}},
    "ct_renderer": {"meshID": "unitSquare", "drawOrder": 3}})";
// Tests compare crate.json with this text afterwards, so a save or delete that built its path from
// the name "crate" instead of the template's own file would show.
const char* const kOther = R"({"name": "crate", "archetype": "Other"})";
// Differs from the template in both values that the tests follow: draw order 5 against 3, and x 2
// against 0. A push, a pull or a kept position can therefore be told from no change at all.
const char* const kBox = R"({"name": "box", "archetype": "crate",
    "ct_transform": {"pos": {"x": 2, "y": 0, "z": 0, "w": 0}},
    "ct_renderer": {"meshID": "unitSquare", "drawOrder": 5}})";

struct EditorWindowsTest : ::testing::Test
{
    gameharness::gameHarness game{EditorOptions({"SplashScreen", "Level", "Other"})};
    // Holds a reference to the harness, so it has to be declared after it.
    windowDriver ui{game};

    EditorWindowsTest()
    {
        // The files have to be on disk before the load at the end. The tests then count on box
        // being entity 0 and lamp entity 1, both as list rows and as selection indices.
        game.Write("GameData/Levels/Level/box.json", kBox);
        game.Write("GameData/Levels/Level/lamp.json", PlacedJson("lamp", 4));
        game.Write("GameData/Levels/Other/stone.json", PlacedJson("stone", 0));
        game.Write("GameData/Ents/someFile.json", kCrate);
        game.Write("GameData/Ents/crate.json", kOther);
        game.LoadLevel("Level", 2);
    }
    levelEditorSystem& Editor() { return game.Editor(); }
    // A reference to the manager's live list, so each call sees what the dialogs have done to it
    // by then.
    static const std::vector<std::string>& Levels() { return LvlMngr::GetInstance().levels; }
};
} // namespace

TEST_F(EditorWindowsTest, ANewLevelIsMadeFromTheTypedNameOnlyWhenTheNameIsFree)
{
    const char* const dialog = "Creating New Level";
    ASSERT_TRUE(ui.Menu({"File", "New", "Level..."}));
    ASSERT_TRUE(ui.Shows(dialog));
    // Taken before the first attempt, so that every refusal can be held against the untouched
    // file.
    const std::string list = Read("GameData/levels.json");
    // "level" differs from an existing level only in case, "a/b" is not a single folder name, and
    // the last is empty.
    for (const char* refused : {"level", "a/b", ""})
    {
        SCOPED_TRACE(refused);
        ASSERT_TRUE(ui.Type(dialog, "Name:", refused));
        ASSERT_TRUE(ui.Click(dialog, "Create"));
        EXPECT_TRUE(ui.Shows(dialog)) << "the dialog stays for another name";
        EXPECT_EQ(Read("GameData/levels.json"), list);
    }
    // One error for each of the three refused names, and none from loading the level.
    EXPECT_EQ(game.ErrorTexts().size(), 3u);

    // The dialog is still open with the last refused name; Type selects the whole field first, so
    // nothing of it is left in front of "Fresh".
    ASSERT_TRUE(ui.Type(dialog, "Name:", "Fresh"));
    ASSERT_TRUE(ui.Click(dialog, "Create"));
    game.Tick(3);
    EXPECT_FALSE(ui.Shows(dialog));
    EXPECT_TRUE(fs::is_directory("GameData/Levels/Fresh"));
    EXPECT_EQ(Levels(), (std::vector<std::string>{"SplashScreen", "Level", "Other", "Fresh"}));
    EXPECT_NE(Read("GameData/levels.json").find("\"Fresh\""), std::string::npos);
    // The new level is also entered at once, and it starts without entities.
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "Fresh");
    EXPECT_TRUE(Editor().GetActiveEntities().empty());
}

// A plain TEST, because each way needs an editor of its own: the confirmed one takes a level out
// of the list that the others expect to be whole.
TEST(EditorWindows, TheDeleteLevelDialogsDeleteOnlyOnConfirmation)
{
    struct way
    {
        const char* what;
        // Where the last click goes: a button of the confirmation, or a close box.
        const char* window;
        const char* item;
        // The level list expected after the last click.
        std::vector<std::string> levels;
    };
    const std::vector<std::string> all = {"SplashScreen", "Level", "Other"};
    const char* const prompt = "Deleting Level Prompt";
    const char* const confirmation = "Level Delete Confirmation";
    for (const way& w : {way{"confirmed", confirmation, "Confirm Delete", {"SplashScreen", "Level"}},
                         way{"cancelled", confirmation, "Cancel", all},
                         way{"confirmation closed", confirmation, "#CLOSE", all},
                         way{"prompt closed", prompt, "#CLOSE", all}})
    {
        SCOPED_TRACE(w.what);
        gameharness::gameHarness game{EditorOptions(all)};
        game.Write("GameData/Levels/Other/stone.json", PlacedJson("stone", 0));
        game.LoadLevel("Level", 2);
        windowDriver ui{game};
        ASSERT_TRUE(ui.Menu({"File", "Delete Level"}));
        ASSERT_TRUE(ui.Shows(prompt));
        // Compared as std::string, so by text and not by pointer. The way that closes the prompt
        // itself skips the steps leading to the confirmation.
        if (std::string(w.window) != prompt)
        {
            // The entry's id is made of its index and its label, and "Other" is at index 2 in the
            // list above.
            ASSERT_TRUE(ui.Pick(prompt, "Levels", 2, "Other"));
            ASSERT_TRUE(ui.Click(prompt, "DELETE"));
            EXPECT_FALSE(ui.Shows(prompt));
            ASSERT_TRUE(ui.Shows(confirmation));
        }
        ASSERT_TRUE(ui.Click(w.window, w.item));
        game.Tick(2);
        EXPECT_FALSE(ui.Shows(prompt));
        EXPECT_FALSE(ui.Shows(confirmation));
        EXPECT_EQ(LvlMngr::GetInstance().levels, w.levels);
        const std::string list = testsupport::ReadText("GameData/levels.json");
        // Two levels are left only in the confirmed way, so this asks that the name be gone from
        // the file exactly then, and still be there in the other three.
        EXPECT_EQ(list.find("Other") == std::string::npos, w.levels.size() == 2) << list;
        EXPECT_TRUE(fs::exists("GameData/Levels/Other/stone.json")) << "the folder stays";
        EXPECT_TRUE(game.ErrorTexts().empty());
    }
}

TEST_F(EditorWindowsTest, NewArchetypeRefusesAnArchetypesNameAndWritesAFreeOne)
{
    const char* const dialog = "New Archetype";
    ASSERT_TRUE(ui.Menu({"File", "New", "Archetype..."}));
    ASSERT_TRUE(ui.Shows(dialog));
    // The menu item brings up the archetype editor together with the dialog.
    EXPECT_TRUE(ui.Shows("Archetype Editor"));
    // This archetype is known only from the text of someFile.json. No crate_ARCH.json exists, so a
    // check for a free file name alone would let the name through.
    ASSERT_TRUE(ui.Type(dialog, "Name:", "crate"));
    ASSERT_TRUE(ui.Click(dialog, "Create"));
    EXPECT_TRUE(ui.Shows(dialog));
    EXPECT_FALSE(fs::exists("GameData/Ents/crate_ARCH.json"));
    EXPECT_EQ(Read("GameData/Ents/crate.json"), kOther);
    EXPECT_EQ(game.ErrorTexts().size(), 1u);

    ASSERT_TRUE(ui.Type(dialog, "Name:", "Barrel"));
    ASSERT_TRUE(ui.Click(dialog, "Create"));
    EXPECT_FALSE(ui.Shows(dialog));
    // The suffix goes into the file name and the entity's name, while the archetype keeps the
    // typed name. A new archetype has no components yet.
    EXPECT_EQ(Read("GameData/Ents/Barrel_ARCH.json"),
              "{\n    \"name\": \"Barrel_ARCH\",\n    \"archetype\": \"Barrel\"\n}");
    EXPECT_NE(entArcheTypeFactory.Find("Barrel"), nullptr);
}

// The steps build on each other: the push changes the template in memory, Save writes that change
// to the file the template came from, and Delete removes that same file.
TEST_F(EditorWindowsTest, PushSaveAndDeleteAnArchetypeThroughItsWindowsTouchOnlyItsOwnFile)
{
    ASSERT_TRUE(ui.PickRow("Hierarchy", "Entities in world", 0, "box"));
    ASSERT_EQ(Editor().selection, std::vector<uint32_t>{0});
    ASSERT_TRUE(ui.Click("Selected Entity", "Push To Archtype"));
    // The push has to reach the factory's own template: its draw order was 3 and now has box's 5.
    auto* templ = entArcheTypeFactory.Get("crate").Get<renderer>("ct_renderer");
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->drawOrder, 5);

    ASSERT_TRUE(ui.Menu({"Edit", "Archetype Editor"}));
    const char* const window = "Archetype Editor";
    // The index is looked up in the factory's keys, since Pick needs the entry's place as well as
    // its label.
    ASSERT_TRUE(ui.Pick(window, "ArchType", IndexOf(entArcheTypeFactory.GetKeys(), "crate"), "crate"));
    ASSERT_TRUE(ui.Click(window, "Save"));
    // The changed value must turn up in the file the template was read from, although neither its
    // entity nor its archetype is called someFile.
    const std::string saved = Read("GameData/Ents/someFile.json");
    EXPECT_NE(saved.find("\"drawOrder\": 5"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"archetype\": \"crate\""), std::string::npos) << saved;
    EXPECT_EQ(Read("GameData/Ents/crate.json"), kOther);

    ASSERT_TRUE(ui.Click(window, "Delete"));
    EXPECT_FALSE(fs::exists("GameData/Ents/someFile.json"));
    EXPECT_EQ(Read("GameData/Ents/crate.json"), kOther);
    EXPECT_EQ(entArcheTypeFactory.Find("crate"), nullptr);
    // The name a new archetype's file would get must not appear either.
    EXPECT_FALSE(fs::exists("GameData/Ents/crate_ARCH.json"));
    EXPECT_TRUE(game.ErrorTexts().empty());
}

TEST_F(EditorWindowsTest, PullTakesTheArchetypesComponentsButNotThePosition)
{
    ASSERT_TRUE(ui.PickRow("Hierarchy", "Entities in world", 0, "box"));
    // Changed in memory only. The file says 3 and box has 5, so an 8 in box can only have come
    // through the pull.
    entArcheTypeFactory.Get("crate").Get<renderer>("ct_renderer")->drawOrder = 8;
    ASSERT_TRUE(ui.Menu({"Edit", "Pull All Selected From Archtype"}));
    entity& box = *game.Find("box");
    EXPECT_EQ(box.Get<renderer>("ct_renderer")->drawOrder, 8);
    // The template's transform is at x 0, so a pull that took it along would have moved box from
    // 2.
    EXPECT_EQ(box.Get<transform>("ct_transform")->position.x, 2.0f);
    EXPECT_EQ(game.Find("lamp")->Get<renderer>("ct_renderer"), nullptr) << "only the selection";
}

TEST_F(EditorWindowsTest, TheSelectedEntitysDeleteButtonRemovesOnlyItsFile)
{
    ASSERT_TRUE(ui.PickRow("Hierarchy", "Entities in world", 1, "lamp"));
    ASSERT_TRUE(ui.Click("Selected Entity", "Save"));
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/lamp.json"));
    ASSERT_TRUE(ui.Click("Selected Entity", "Delete"));
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/lamp.json"));
    // ActiveIndex gives -1 for a name that is not in the list.
    EXPECT_LT(ActiveIndex(Editor(), "lamp"), 0);
    // The selection holds indices. With lamp gone only entity 0 is left, so a kept 1 would point
    // past the end.
    EXPECT_TRUE(Editor().selection.empty());
    EXPECT_FALSE(ui.Shows("Selected Entity"));
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/box.json"));
}

TEST_F(EditorWindowsTest, ANameTypedIntoTheSelectedEntityMovesItsFileOnceTheEditIsDone)
{
    const auto files = []
    {
        // A set, so that the comparison does not depend on the order in which the directory is
        // listed.
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator("GameData/Levels/Level"))
            names.insert(item.path().filename().string());
        return names;
    };
    std::set<std::string> expected = files();
    const std::string lamp = Read("GameData/Levels/Level/lamp.json");
    ASSERT_TRUE(ui.PickRow("Hierarchy", "Entities in world", 0, "box"));
    // The name is taken by the other entity, whose file would be overwritten if the edit went
    // through.
    ASSERT_TRUE(ui.Type("Selected Entity", "Name", "lamp"));
    EXPECT_EQ(game.Find("box")->name, "box") << "another entity's name";
    EXPECT_EQ(Read("GameData/Levels/Level/lamp.json"), lamp);
    EXPECT_EQ(game.ErrorTexts().size(), 1u);

    // Type pumps its messages one per tick, so the field passes through "B", "Ba", "Bar" and so on
    // before Enter. Comparing the whole folder below would reveal a file left by any of these.
    ASSERT_TRUE(ui.Type("Selected Entity", "Name", "Barrel"));
    EXPECT_EQ(game.Find("Barrel")->archetype, "crate");
    expected.erase("box.json");
    expected.insert("Barrel.json");
    EXPECT_EQ(files(), expected) << "no file of a half-typed name";
    EXPECT_EQ(Read("GameData/Levels/Level/lamp.json"), lamp);
}

TEST_F(EditorWindowsTest, NewEntityMakesTheTypedNameFromThePickedArchetype)
{
    // The new entity is expected at the camera's target, x 3, and not at the template's x 0.
    Editor().cameraTarget = {3, 1, 0, 0};
    ASSERT_TRUE(ui.Click("Hierarchy", "New Entity"));
    const char* const dialog = "New Entity";
    ASSERT_TRUE(ui.Shows(dialog));
    ASSERT_TRUE(ui.Pick(dialog, "ArchType", IndexOf(entArcheTypeFactory.GetKeys(), "crate"), "crate"));
    // Differs from lamp only in case, which is enough to be refused; box and lamp stay the only
    // two entities.
    ASSERT_TRUE(ui.Type(dialog, "Name:", "LAMP"));
    ASSERT_TRUE(ui.Click(dialog, "Create"));
    EXPECT_TRUE(ui.Shows(dialog)) << "the file of another entity";
    EXPECT_EQ(Editor().GetActiveEntities().size(), 2u);

    ASSERT_TRUE(ui.Type(dialog, "Name:", "barrel"));
    ASSERT_TRUE(ui.Click(dialog, "Create"));
    EXPECT_FALSE(ui.Shows(dialog));
    entity* made = game.Find("barrel");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->archetype, "crate");
    // The template's value; box, of the same archetype, has 5.
    EXPECT_EQ(made->Get<renderer>("ct_renderer")->drawOrder, 3);
    EXPECT_EQ(made->Get<transform>("ct_transform")->position.x, 3.0f);
    // Box and lamp are 0 and 1, so the new entity is appended as 2 and becomes the whole
    // selection.
    EXPECT_EQ(Editor().selection, std::vector<uint32_t>{2});
    EXPECT_TRUE(made->sourceFile.empty()) << "a new entity with a file of its own to come";
    ASSERT_TRUE(ui.Click("Selected Entity", "Save"));
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/barrel.json"));
    // Saving the new entity must not go to the file its template was read from.
    EXPECT_EQ(Read("GameData/Ents/someFile.json"), kCrate);
}
