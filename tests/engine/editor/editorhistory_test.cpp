// Undo, redo and duplication in the headless editor: clicks are scripted window messages,
// the edits come from a probe panel drawn in the selected-entity window each frame.
#include "engine/editor/imguibinding.h"
#include "engine/systemmanager.h"
#include "tests/engine/editor/editortestsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// A history entry spans one mouse press: the state is captured when the button goes down, and the
// entry is made on release if something changed. Edits therefore have to happen between the two,
// which Click arranges.
struct HistoryTest : ::testing::Test
{
    gameharness::gameHarness game{EditorOptions({"SplashScreen", "Level", "Other"})};
    // Set in the constructor after the level is loaded, so tests can use it without a null check.
    levelEditorSystem* editor = nullptr;

    HistoryTest()
    {
        game.Write("GameData/Levels/Level/box.json", PlacedJson("box", 1));
        game.Write("GameData/Levels/Level/lamp.json", PlacedJson("lamp", 2));
        game.Write("GameData/Levels/Other/rock.json", PlacedJson("rock", 3));
        Probe();
        game.LoadLevel("Level", 1);
        editor = &game.Editor();
        // The probe component is not in the level files, so it is attached once the load has
        // created the entities.
        for (const char* name : {"box", "lamp"})
            game.Find(name)->SetComponent(probeKey, std::make_shared<probeComponent>());
    }
    // This member hides the free function of the same name inside the fixture, so the call has to
    // be qualified.
    void Drain() { editortest::Drain(game); }
    void Select(const std::string& name)
    {
        editor->selection = {static_cast<uint32_t>(ActiveIndex(*editor, name))};
    }
    // A click in an empty part of the scene; the panel sets `value` while the button is down.
    void Click(std::optional<float> value)
    {
        // The press is drained before the value is set, so the captured state still holds the old
        // value. Setting it earlier could put the edit into the capture and leave no difference to
        // record.
        game.MouseMove(600, 420);
        game.MouseButton(0, true);
        Drain();
        Probe().next = value;
        game.Tick();
        game.MouseButton(0, false);
        Drain();
        // Cleared so that a later frame or click does not apply the value again.
        Probe().next.reset();
    }
    void Shortcut(int letter)
    {
        // Control goes down first and up last, so the letter is seen with it held in both
        // messages.
        game.KeyDown(vk::control);
        game.KeyDown(letter);
        Drain();
        game.KeyUp(letter);
        game.KeyUp(vk::control);
        Drain();
    }
};
} // namespace

TEST_F(HistoryTest, UndoAndRedoSequences)
{
    // Each step: what the user does, then the value shown and the stack sizes.
    enum action
    {
        edit,
        noChange,
        undo,
        redo
    };
    struct step
    {
        action what;
        float value; // for an edit
        float shown;
        size_t undos, redos;
    };
    // An edit from 1 to 4 puts 1 on the undo stack and 4 on the redo stack. Undo shows 1 and moves
    // it over, giving sizes 0 and 2. The first redo therefore shows 1 again, and the second shows
    // 4. A new edit replaces the redo history by its own result, which is why the redo after the
    // edit to 9 shows 9.
    struct
    {
        const char* name;
        std::vector<step> steps;
    } cases[] = {
        {"edit, undo, redo twice",
         {{edit, 4, 4, 1, 1}, {undo, 0, 1, 0, 2}, {redo, 0, 1, 1, 1}, {redo, 0, 4, 2, 0}}},
        {"a click without a change records nothing", {{edit, 4, 4, 1, 1}, {noChange, 0, 4, 1, 1}}},
        {"an edit after undo starts a new redo history",
         {{edit, 4, 4, 1, 1},
          {edit, 6, 6, 2, 1},
          {undo, 0, 4, 1, 2},
          {edit, 9, 9, 2, 1},
          {redo, 0, 9, 3, 0}}},
        {"empty stacks do nothing", {{undo, 0, 1, 0, 0}, {redo, 0, 1, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one editor, so its stacks are emptied to make the expected sizes start
        // from zero.
        editor->undoStack.clear();
        editor->redoStack.clear();
        // Written directly to the component and not through a click, so the reset makes no history
        // entry.
        game.Find("box")->Get<probeComponent>(probeKey)->value = 1.0f;
        Select("box");
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const step& s = c.steps[i];
            // The step number joins the case name in a failure message, because several steps
            // share the same assertions.
            SCOPED_TRACE(i);
            switch (s.what)
            {
            case edit:
                Click(s.value);
                break;
            case noChange:
                Click(std::nullopt);
                break;
            case undo:
                Shortcut('Z');
                break;
            case redo:
                Shortcut('Y');
                break;
            }
            EXPECT_EQ(ProbeValue(*game.Find("box")), s.shown);
            EXPECT_EQ(editor->undoStack.size(), s.undos);
            EXPECT_EQ(editor->redoStack.size(), s.redos);
        }
    }
}

TEST_F(HistoryTest, UndoRestoresNameAndComponentsAndTheFileFollowsTheName)
{
    Select("box");
    // The press and release are written out here because Click leaves no room for a rename between
    // them.
    game.MouseMove(600, 420);
    game.MouseButton(0, true);
    Drain(); // captured: "box" with its transform and probe
    entity& box = *game.Find("box");
    ASSERT_TRUE(game.Editor().RenameEntity(box, "crate"));
    // Added after the capture, so the undo has to remove these components and not just restore old
    // values.
    box.SetComponent("ct_telemetry", std::make_shared<probeComponent>());
    box.SetComponent("ct_extra", std::make_shared<probeComponent>());
    Probe().next = 5.0f;
    game.Tick();
    game.MouseButton(0, false);
    Drain();
    ASSERT_TRUE(fs::exists("GameData/Levels/Level/crate.json"));
    ASSERT_FALSE(fs::exists("GameData/Levels/Level/box.json"));

    // One undo reverts the rename, the added components and the value together, since they fell
    // within one press.
    Shortcut('Z');
    EXPECT_EQ(box.name, "box");
    EXPECT_EQ(ProbeValue(box), 1.0f);
    EXPECT_EQ(box.FindComponent("ct_extra"), nullptr);
    EXPECT_EQ(box.FindComponent("ct_telemetry"), nullptr);
    EXPECT_NE(box.FindComponent("ct_transform"), nullptr);
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/crate.json"));
    EXPECT_TRUE(fs::exists("GameData/Levels/Level/box.json"));

    // The entry is a copy: editing the entity now changes no history.
    box.Get<probeComponent>(probeKey)->value = 42.0f;
    // The first redo brings back the captured state, replacing the 42. The second reaches the
    // state after the edit, with the value 5 and the name "crate".
    Shortcut('Y');
    EXPECT_EQ(ProbeValue(box), 1.0f);
    Shortcut('Y');
    EXPECT_EQ(ProbeValue(box), 5.0f);
    EXPECT_EQ(box.name, "crate");
}

TEST_F(HistoryTest, AnUndoneRenameLeavesTheOldNamesFileToTheEntityThatHasItNow)
{
    Select("box");
    game.MouseMove(600, 420);
    game.MouseButton(0, true);
    Drain(); // captured: "box"
    entity& box = *game.Find("box");
    ASSERT_TRUE(editor->RenameEntity(box, "crate"));
    Probe().next = 5.0f; // an edit, so that the press makes an entry
    game.Tick();
    game.MouseButton(0, false);
    Drain();
    Probe().next.reset();
    entity& lamp = *game.Find("lamp");
    ASSERT_TRUE(editor->RenameEntity(lamp, "box")); // box.json is free now: the lamp takes it

    // The box gets its old name back, but box.json now belongs to the lamp. Moving the box's file
    // there would overwrite the lamp's, so the box keeps crate.json.
    Shortcut('Z');
    EXPECT_EQ(box.name, "box");
    // Two entities are named "box" at this point, so the source file is what tells them apart.
    EXPECT_EQ(lamp.sourceFile, "GameData/Levels/Level/box.json");
    // Each file still holds its own entity: the lamp box.json, the first box crate.json.
    EXPECT_NE(Read("GameData/Levels/Level/box.json").find("\"x\": 2.0"), std::string::npos);
    const std::string crate = Read("GameData/Levels/Level/crate.json");
    EXPECT_NE(crate.find("\"name\": \"box\""), std::string::npos);
    EXPECT_NE(crate.find("\"x\": 1.0"), std::string::npos);
}

TEST_F(HistoryTest, EntriesOfADeletedEntityAreSkippedAndALevelLoadEmptiesTheStacks)
{
    Select("box");
    Click(4.0f);
    Select("lamp");
    Click(7.0f);
    ASSERT_EQ(editor->undoStack.size(), 2u);

    // The lamp leaves every system, which shrinks the active list under the box.
    entity* lamp = game.Find("lamp");
    // The entity object stays alive after leaving the systems, since its value is read through
    // this pointer further down.
    for (entitySystem* system : game.Manager().editorSystems)
        system->RemoveEntity(lamp, true);
    Shortcut('Z'); // the lamp's entry is dropped; the box's is undone
    EXPECT_EQ(ProbeValue(*game.Find("box")), 1.0f);
    EXPECT_EQ(game.Find("box")->name, "box");
    // The lamp's entry was dropped without being applied, so it keeps the edited 7.
    EXPECT_EQ(ProbeValue(*lamp), 7.0f);
    // A single undo used up both entries, one skipped and one applied.
    EXPECT_TRUE(editor->undoStack.empty());

    // A fresh entry is needed, or the stacks would be empty before the level load and the checks
    // after it would prove nothing.
    Select("box");
    Click(4.0f);
    ASSERT_FALSE(editor->undoStack.empty());
    game.LoadLevel("Other", 1);
    EXPECT_TRUE(editor->undoStack.empty());
    EXPECT_TRUE(editor->redoStack.empty());
    EXPECT_TRUE(editor->selection.empty());
    // An undo after the load must not apply the old level's state to the new level's entity.
    Shortcut('Z');
    EXPECT_EQ(game.Find("rock")->name, "rock");
}

TEST_F(HistoryTest, DuplicateNames)
{
    const std::string forty(40, 'n');
    struct
    {
        // The names of the entities in the level, of which the source is the one duplicated.
        std::vector<std::string> level;
        // The new number is one above the highest number ending any name in the level, whatever
        // letters precede it: "12" makes the copy of "Box" into "Box13". It has at least two
        // digits and starts at 00. The source's own trailing digits are dropped first, and a
        // forty-letter name is cut to thirty before the number is added.
        std::string source, copy;
    } cases[] = {
        {{"Box"}, "Box", "Box00"},
        {{"Box", "Box00"}, "Box", "Box01"}, // the name's own letters stay
        {{"Box", "Box00", "B01"}, "Box00", "Box02"},
        {{"Lamp09"}, "Lamp09", "Lamp10"},
        {{"Lamp99"}, "Lamp99", "Lamp100"},
        {{"12", "Box"}, "Box", "Box13"},
        {{"A"}, "A", "A00"},
        {{forty}, forty, forty.substr(0, 30) + "00"},
    };
    int level = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        // A new level for each case keeps the files of earlier cases from adding names.
        const std::string name = "Dup" + std::to_string(level++);
        for (size_t i = 0; i < c.level.size(); ++i)
            game.Write("GameData/Levels/" + name + "/e" + std::to_string(i) + ".json",
                       PlacedJson(c.level[i], 1));
        game.LoadLevel(name);
        entity* source = game.Find(c.source);
        ASSERT_NE(source, nullptr);
        editor->DuplicateEntity(*source);
        const std::vector<entity*> active = editor->GetActiveEntities();
        // The copy joins the active list at the end, so it can be read from the back.
        ASSERT_EQ(active.size(), c.level.size() + 1);
        EXPECT_EQ(active.back()->name, c.copy);
    }
}

TEST_F(HistoryTest, ADuplicateIsADeepCopyInTheLevel)
{
    entity& box = *game.Find("box");
    editor->DuplicateEntity(box);
    entity* copy = editor->GetActiveEntities().back();
    ASSERT_NE(copy, &box);
    EXPECT_EQ(copy->name, "box00");
    EXPECT_EQ(copy->archetype, box.archetype);
    // Changing the copy's transform would also move the box if the two shared the component.
    copy->Get<transform>("ct_transform")->position.x = 30.0f;
    EXPECT_EQ(box.Get<transform>("ct_transform")->position.x, 1.0f);
    EXPECT_FALSE(fs::exists("GameData/Levels/Level/box00.json")) << "nothing is saved";
}

TEST_F(HistoryTest, PastingNothingLeavesTheSelection)
{
    Select("lamp");
    const size_t count = editor->GetActiveEntities().size();
    // Nothing has been copied before in this test, so the paste has no entities to insert.
    game.KeyDown(vk::control);
    game.KeyDown('V');
    // The keys are still down during the checks, so the result is that of the paste itself and not
    // of the release.
    Drain();
    EXPECT_EQ(editor->GetActiveEntities().size(), count);
    // An empty paste must not replace the selection with an empty one.
    ASSERT_EQ(editor->selection.size(), 1u);
    EXPECT_EQ(editor->selection[0], static_cast<uint32_t>(ActiveIndex(*editor, "lamp")));
    game.KeyUp('V');
    game.KeyUp(vk::control);
    Drain();
}
