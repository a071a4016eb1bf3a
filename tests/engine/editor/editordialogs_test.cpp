// The editor's dialogs and buttons driven through their actions on the headless editor,
// with the files they write and remove checked on disk.
#include "engine/editor/imguibinding.h"
#include "engine/entarchetypefactory.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "tests/engine/editor/editortestsupport.h"
#include "tests/engine/editor/editorwindowdriver.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// The scale of 3 differs from the 1 that a created entity is later expected to have, so a copied
// scale would show up in the test.
const char* const kCrate = R"({"name": "crate", "archetype": "Crate",
    "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}, "scl": {"x": 3, "y": 3, "z": 1, "w": 1}},
    "ct_renderer": {"meshID": "unitSquare", "drawOrder": 3}})";

// Every test starts from three listed levels with "Level" loaded at index 1, holding a box and a
// lamp. The index assertions rely on that order: SplashScreen 0, Level 1, Other 2.
struct EditorDialogsTest : ::testing::Test
{
    // As a member it is built before the constructor body runs, which the body needs in order to
    // write files and load a level through it.
    gameharness::gameHarness game{EditorOptions({"SplashScreen", "Level", "Other"})};

    EditorDialogsTest()
    {
        game.Write("GameData/Levels/Level/box.json", PlacedJson("box", 1));
        game.Write("GameData/Levels/Level/lamp.json", PlacedJson("lamp", 2));
        game.Write("GameData/Levels/Other/stone.json", PlacedJson("stone", 0));
        game.Write("GameData/Ents/Crate.json", kCrate);
        // Loaded after the files are written, because the entities come from those files. A file
        // that a test adds later needs another load.
        game.LoadLevel("Level", 1);
    }
    levelEditorSystem& Editor() { return game.Editor(); }
    entity& Named(const std::string& name) { return *game.Find(name); }
    // A negative index means that the name is not in the editor's active list.
    bool Active(const std::string& name) { return ActiveIndex(Editor(), name) >= 0; }
    // The path is relative, so it depends on the working directory, like the paths given to
    // game.Write.
    static std::string LevelFile(const std::string& name)
    {
        return "GameData/Levels/Level/" + name + ".json";
    }
};
} // namespace

TEST_F(EditorDialogsTest, ANewLevelIsMadeListedAndOpened)
{
    levelEditorSystem& editor = Editor();
    // The list, the previous level and levels.json are checked straight after this call, before a
    // frame has run.
    ASSERT_TRUE(editor.CreateLevel("Fresh"));
    EXPECT_TRUE(fs::is_directory("GameData/Levels/Fresh"));
    LvlMngr& levels = LvlMngr::GetInstance();
    EXPECT_EQ(levels.levels, (std::vector<std::string>{"SplashScreen", "Level", "Other", "Fresh"}));
    EXPECT_EQ(levels.previousLevel, "Level");
    EXPECT_NE(Read("GameData/levels.json").find("\"Fresh\""), std::string::npos);
    // The change of level needs frames to complete, so the current level and its index are checked
    // only after these ticks.
    game.Tick(3);
    EXPECT_EQ(levels.currentLevel, "Fresh");
    // The new level is appended behind the three existing ones, which gives it index 3.
    EXPECT_EQ(levels.currentIndex, 3);
    EXPECT_EQ(game.Manager().activeList, 1) << "still editing";
    EXPECT_TRUE(editor.GetActiveEntities().empty());
}

TEST_F(EditorDialogsTest, ANewLevelNeedsAFreeSafeName)
{
    // The whole text is kept and compared after each refused name, so even a rewrite with a
    // changed layout would be noticed.
    const std::string list = Read("GameData/levels.json");
    // The names cover an empty one, an exact duplicate, a duplicate that differs only in case, the
    // parent folder, and both kinds of path separator.
    for (const char* name : {"", "Level", "level", "..", "a/b", "sub\\dir"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Editor().CreateLevel(name));
        EXPECT_EQ(LvlMngr::GetInstance().levels.size(), 3u);
        EXPECT_EQ(Read("GameData/levels.json"), list);
    }
    // Creating "a/b" as a nested folder would have left its parent folder "a" behind.
    EXPECT_FALSE(fs::exists("GameData/Levels/a"));
    // A level change takes effect during later frames, so the ticks would bring out one wrongly
    // requested by a refused name.
    game.Tick(2);
    EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "Level");
}

TEST_F(EditorDialogsTest, DeletingALevelKeepsTheCurrentIndexOnTheLoadedLevel)
{
    LvlMngr& levels = LvlMngr::GetInstance();
    // The next deletion must remove an entry in front of the loaded level, so the starting index
    // has to be 1.
    ASSERT_EQ(levels.currentIndex, 1);
    Editor().levelToDelete = "SplashScreen";
    Editor().DeleteLevel("SplashScreen");
    EXPECT_EQ(levels.levels, (std::vector<std::string>{"Level", "Other"}));
    // Removing entry 0 moves "Level" from index 1 to 0, and the index has to follow it or it would
    // point at "Other".
    EXPECT_EQ(levels.currentIndex, 0);
    EXPECT_TRUE(Editor().levelToDelete.empty());
    EXPECT_EQ(Read("GameData/levels.json").find("SplashScreen"), std::string::npos);

    Editor().DeleteLevel("Other");
    EXPECT_EQ(levels.currentIndex, 0) << "a later level leaves the index alone";
    // "Level" is the last entry left, so this empties the list while that level is still loaded.
    Editor().DeleteLevel("Level");
    EXPECT_TRUE(levels.levels.empty());
    EXPECT_EQ(levels.currentIndex, -1) << "the loaded level is no longer listed";
    // Deletion takes the level off the list but leaves its entity files on disk.
    EXPECT_TRUE(fs::exists(LevelFile("box"))) << "the folder stays";
    EXPECT_EQ(levels.currentLevel, "Level");
    // Frames must still run without an error text while the list is empty and the index is -1.
    game.Tick(2);
    EXPECT_TRUE(game.ErrorTexts().empty());
}

TEST_F(EditorDialogsTest, TheDeleteDialogsCanBeLeftWithoutDeleting)
{
    levelEditorSystem& editor = Editor();
    // Both the open flag and the name are set, so that the prompt and its confirmation are both
    // drawn.
    editor.deleteLevelPromptOpen = true;
    editor.levelToDelete = "Other";
    game.Tick(2);
    for (const char* title : {"Deleting Level Prompt", "Level Delete Confirmation"})
    {
        // ImGui knows a window by name once it has been begun, so the lookup needs the ticks
        // above.
        ImGuiWindow* w = ImGui::FindWindowByName(title);
        ASSERT_NE(w, nullptr) << title;
        // ImGui sets this flag when a window is begun with a pointer to an open flag, which is
        // what gives the user a way out.
        EXPECT_TRUE(w->HasCloseButton) << title;
    }
    EXPECT_EQ(LvlMngr::GetInstance().levels.size(), 3u);
}

TEST_F(EditorDialogsTest, ANewEntityComesFromItsArchetypeAtTheCameraTarget)
{
    levelEditorSystem& editor = Editor();
    // This size also serves as the index of the entity made below, because new entities go to the
    // end of the active list.
    const size_t before = editor.GetActiveEntities().size();
    EXPECT_FALSE(editor.CreateEntity("", "Crate"));
    EXPECT_FALSE(editor.CreateEntity("barrel", "NoSuchArchetype"));
    EXPECT_FALSE(editor.CreateEntity("lamp", "Crate")) << "another entity's name";
    // Names differing only in case count as one file, so "LAMP" collides with lamp.json.
    EXPECT_FALSE(editor.CreateEntity("LAMP", "Crate")) << "the same file";
    EXPECT_FALSE(editor.CreateEntity("../lamp", "Crate"));
    EXPECT_EQ(editor.GetActiveEntities().size(), before);

    // Neither coordinate is zero, so an entity left at the origin would fail the position checks.
    editor.cameraTarget = {4, 5, 0, 0};
    // Set by hand so that the check after the call can show that a successful creation closes the
    // dialog.
    editor.newEntityOpen = true;
    ASSERT_TRUE(editor.CreateEntity("a name much longer than thirty-one characters", "Crate"));
    EXPECT_FALSE(editor.newEntityOpen);
    const std::vector<entity*> active = editor.GetActiveEntities();
    ASSERT_EQ(active.size(), before + 1);
    // The new entity becomes the whole selection, replacing whatever was selected before.
    EXPECT_EQ(editor.selection, std::vector<uint32_t>{static_cast<uint32_t>(before)});
    entity& made = *active[before];
    EXPECT_EQ(made.archetype, "Crate");
    auto* t = made.Get<transform>("ct_transform");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->position.x, 4.0f);
    EXPECT_EQ(t->position.y, 5.0f);
    EXPECT_EQ(t->scale.x, 1.0f) << "the archetype's scale is not taken";
    // The renderer comes from the archetype, although its transform values are not used.
    EXPECT_NE(made.GetComponent("ct_renderer"), nullptr);

    // Selected with its long name, the entity keeps it and its file over many frames.
    game.Tick(5);
    EXPECT_EQ(made.name, "a name much longer than thirty-one characters");
    EXPECT_FALSE(fs::exists(LevelFile("a name much longer than thirty-one")));
}

TEST_F(EditorDialogsTest, ARenameMovesOnlyItsOwnFile)
{
    levelEditorSystem& editor = Editor();
    // Saving first puts the editor's own output on disk, so the lamp's text read next is a fair
    // reference for the renames.
    ASSERT_TRUE(editor.SaveLevel());
    const std::string lamp = Read(LevelFile("lamp"));
    struct rename
    {
        const char* to;
        bool done;
    };
    // The accepted rename must come last, since each pass looks the entity up as "box". The
    // refused names are the lamp's own, the lamp's in another case, an empty one and one with a
    // separator.
    for (const rename& r : {rename{"lamp", false}, rename{"Lamp", false}, rename{"", false},
                            rename{"a/b", false}, rename{"crate2", true}})
    {
        SCOPED_TRACE(r.to);
        entity& e = *game.Find("box");
        EXPECT_EQ(editor.RenameEntity(e, r.to), r.done);
        EXPECT_EQ(Read(LevelFile("lamp")), lamp) << "another entity's file is never touched";
    }
    // The successful rename moved the file, so nothing may remain under the old name.
    EXPECT_FALSE(fs::exists(LevelFile("box")));
    EXPECT_NE(Read(LevelFile("crate2")).find("\"name\": \"crate2\""), std::string::npos);
    ASSERT_NE(game.Find("crate2"), nullptr);
    // The target file already exists here, but it belongs to the entity being renamed. That
    // separates this case from the refused "Lamp".
    EXPECT_TRUE(editor.RenameEntity(*game.Find("crate2"), "Crate2")) << "a change of case only";
    // Files are found whatever the case of their name: the one file is rewritten in place.
    EXPECT_NE(Read(LevelFile("crate2")).find("\"name\": \"Crate2\""), std::string::npos);
}

TEST_F(EditorDialogsTest, DeleteRemovesTheFileAndTheEntityFromEverySystem)
{
    game.Write(
        "GameData/Levels/Level/child.json",
        R"({"name": "child", "archetype": "", "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}},
                   "ct_parent": {"parent": "box", "offset": {"x": 1, "y": 0, "z": 0, "w": 0}, "relativeToParent": true}})");
    // The fixture's load ran before child.json was written, so the level is loaded again to bring
    // the child in.
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = Editor();
    ASSERT_TRUE(editor.SaveLevel());
    entitySystem* parenting = game.Manager().GetSystem("parentingSystem");
    ASSERT_NE(parenting, nullptr);
    // Tells by name whether a system lists an entity.
    const auto member = [&](entitySystem& s, const std::string& name)
    {
        // The list is held in a local so that begin and end come from the same container, even if
        // the getter returns a new vector on each call.
        const auto list = s.GetActiveEntities();
        return std::any_of(list.begin(), list.end(), [&](const entity* e) { return e->name == name; });
    };
    // The child must be a member at the start, or its absence after the removal would prove
    // nothing.
    ASSERT_TRUE(member(*parenting, "child"));

    entity& child = Named("child");
    // Removing and adding are not symmetrical: the child leaves the parenting system at once, but
    // adding the component back does not make it a member again before a load.
    editor.RemoveComponentOf(child, "ct_parent");
    EXPECT_FALSE(member(*parenting, "child")) << "the systems re-test it at once";
    EXPECT_TRUE(editor.AddComponent(child, "ct_parent"));
    EXPECT_FALSE(editor.AddComponent(child, "ct_parent")) << "only a missing one";
    EXPECT_FALSE(editor.AddComponent(child, "ct_nothing"));
    EXPECT_NE(child.GetComponent("ct_parent"), nullptr);
    EXPECT_FALSE(member(*parenting, "child")) << "the systems are told at the next load";

    // The selection holds indices into the active list, not pointers, so deleting the selected
    // entity must also drop its index.
    editor.selection = {static_cast<uint32_t>(ActiveIndex(editor, "lamp"))};
    editor.DeleteEntity(Named("lamp"));
    EXPECT_TRUE(editor.selection.empty());
    EXPECT_FALSE(fs::exists(LevelFile("lamp")));
    EXPECT_FALSE(Active("lamp"));
    // The box was not selected or deleted, so its file shows that the deletion stayed with the
    // lamp.
    EXPECT_TRUE(fs::exists(LevelFile("box")));
}

TEST_F(EditorDialogsTest, TheDeleteKeyEditsTextWhileTheNameHasTheKeyboard)
{
    levelEditorSystem& editor = Editor();
    editor.selection = {static_cast<uint32_t>(ActiveIndex(editor, "box"))};
    // The window has to be drawn with the box selected before its Name field can be clicked.
    game.Tick(2);
    // A click into the name field gives it the keyboard.
    windowDriver ui{game};
    ASSERT_TRUE(ui.Click("Selected Entity", "Name"));
    // Without the keyboard in the text field, the Delete key would not be testing the text case at
    // all.
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    game.KeyDown(vk::del);
    // The press is drained apart from the release, so that the editor gets to handle the key while
    // it is down.
    Drain(game);
    game.KeyUp(vk::del);
    Drain(game);
    EXPECT_TRUE(Active("box"));
    EXPECT_TRUE(fs::exists(LevelFile("box")));
}

TEST_F(EditorDialogsTest, ANewArchetypeIsWrittenOnceAndNeverOverAnother)
{
    levelEditorSystem& editor = Editor();
    const std::string crate = Read("GameData/Ents/Crate.json");
    // "Crate" is taken by the fixture's archetype file, and the other two names are empty or
    // contain a separator.
    for (const char* name : {"", "Crate", "a/b"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(editor.CreateArchetype(name));
    }
    EXPECT_EQ(Read("GameData/Ents/Crate.json"), crate);
    ASSERT_TRUE(editor.CreateArchetype("Barrel"));
    // The suffix goes into the file name and the "name" value, while "archetype" keeps the plain
    // name used for the lookup.
    EXPECT_EQ(Read("GameData/Ents/Barrel_ARCH.json"),
              "{\n    \"name\": \"Barrel_ARCH\",\n    \"archetype\": \"Barrel\"\n}");
    EXPECT_NE(entArcheTypeFactory.Find("Barrel"), nullptr);
    EXPECT_FALSE(editor.CreateArchetype("Barrel")) << "now registered";

    // An archetype is marked as being edited, so that deleting one has an index to reset to -1.
    editor.archetypeEditorIndex = 0;
    editor.DeleteArchetype("Barrel");
    EXPECT_FALSE(fs::exists("GameData/Ents/Barrel_ARCH.json"));
    EXPECT_EQ(entArcheTypeFactory.Find("Barrel"), nullptr);
    EXPECT_EQ(editor.archetypeEditorIndex, -1);
    EXPECT_TRUE(fs::exists("GameData/Ents/Crate.json"));
}

TEST_F(EditorDialogsTest, EveryDialogIsDrawnOverAFullEntity)
{
    levelEditorSystem& editor = Editor();
    editor.selection = {static_cast<uint32_t>(ActiveIndex(editor, "box"))};
    // The flags are set together so that the dialogs share the same frames and a clash between
    // them would surface.
    editor.newLevelOpen = editor.deleteLevelPromptOpen = editor.newEntityOpen = true;
    editor.archetypeEditorOpen = editor.shaderGlobalsOpen = editor.newArchetypeOpen = true;
    // The confirmation dialog is for a named level, so a listed one is supplied.
    editor.levelToDelete = "Other";
    editor.archetypeEditorIndex = 0;
    // The results are ignored because AddComponent refuses a component the box already has, and
    // the test just needs them present.
    for (const char* key : {"ct_parent", "ct_physics", "ct_renderer"})
        editor.AddComponent(Named("box"), key);
    game.Tick(3);
    for (const char* title : {"Hierarchy", "Selected Entity", "Creating New Level", "Deleting Level Prompt",
                              "Level Delete Confirmation", "New Entity", "Archetype Editor",
                              "Shader Global Parameters", "New Archetype"})
        EXPECT_NE(ImGui::FindWindowByName(title), nullptr) << title;
    EXPECT_TRUE(game.ErrorTexts().empty());
}

TEST_F(EditorDialogsTest, BackFromPlayingTheEditorListsTheLevelAgain)
{
    // The first F5 press leaves the editor for play and the second comes back, so two full presses
    // are needed.
    for (int press = 0; press < 2; ++press)
    {
        // Press and release are drained separately, so that the two passes count as distinct
        // presses.
        game.KeyDown(vk::f5);
        Drain(game);
        game.KeyUp(vk::f5);
        Drain(game);
        game.Tick(2);
    }
    EXPECT_EQ(game.Manager().activeList, 1);
    // The editor's own list has to be filled again on the return, not just made the active one.
    EXPECT_TRUE(Active("box"));
    EXPECT_TRUE(Active("lamp"));
}
