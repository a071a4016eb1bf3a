// Entities and archetypes keep to the files they were read from, whatever those files are
// called: saves rewrite them in place, renames move them, deletes remove exactly them.
#include "engine/editor/entityfiles.h"
#include "engine/entarchetypefactory.h"
#include "tests/engine/editor/editortestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

using namespace editortest;
namespace fs = std::filesystem;

namespace
{
// Expected sourceFile values are built from this text, so its spelling and forward slashes must
// match the path an entity stores.
const char* const kLevel = "GameData/Levels/Level";

// The level's files that hold an entity, file name -> entity name, read from disk.
std::map<std::string, std::string> EntityFilesOnDisk()
{
    // A sorted map makes the comparison independent of the order in which the directory is walked.
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(kLevel))
    {
        const std::string text = Read(item.path().string());
        // The first match in the text counts, so the entity's own name must come before any nested
        // one. Files without the marker are left out.
        const size_t at = text.find("\"name\": \"");
        if (at == std::string::npos)
            continue;
        // The marker is nine characters long, so this lands on the first letter of the name.
        const size_t from = at + 9;
        files[item.path().filename().string()] = text.substr(from, text.find('"', from) - from);
    }
    return files;
}

// Zero means the entity is missing, and two or more mean it was loaded or made twice, which a
// lookup of one entity by name would hide.
size_t CountNamed(const levelEditorSystem& editor, const std::string& name)
{
    const std::vector<entity*> active = editor.GetActiveEntities();
    return static_cast<size_t>(
        std::count_if(active.begin(), active.end(), [&](const entity* e) { return e->name == name; }));
}
} // namespace

// Each edit starts in its own harness from odd.json holding Box and crate.json holding Lamp. A
// path built from the entity's name would therefore show up as an extra Box.json or Lamp.json.
TEST(SourceFiles, ALevelFileNamedOtherwiseThanItsEntityStaysTheEntitysOnlyFile)
{
    struct edit
    {
        const char* what;
        std::function<void(levelEditorSystem&, gameharness::gameHarness&)> run;
        // What the disk must hold right after the edit, and again after a reload and one more
        // save.
        std::map<std::string, std::string> files;
        // Reports of the names refused on the way.
        size_t refusals = 0;
    };
    const std::vector<edit> edits = {
        {"saved twice",
         [](levelEditorSystem& editor, gameharness::gameHarness&)
         {
             // The second save checks that the first one left both entities tied to their files.
             EXPECT_TRUE(editor.SaveLevel());
             EXPECT_TRUE(editor.SaveLevel());
         },
         {{"odd.json", "Box"}, {"crate.json", "Lamp"}}},
        {"renamed",
         [](levelEditorSystem& editor, gameharness::gameHarness& game)
         {
             entity& box = *game.Find("Box");
             // No entity is called "crate", but crate.json belongs to Lamp. The next name is
             // refused because an entity already bears it. These two make up the row's refusals.
             EXPECT_FALSE(editor.RenameEntity(box, "crate")) << "the file of another entity";
             EXPECT_FALSE(editor.RenameEntity(box, "Lamp"));
             EXPECT_TRUE(editor.RenameEntity(box, "Barrel"));
             // The row never calls SaveLevel itself, so the rename alone must move the file as
             // well as update this path.
             EXPECT_EQ(box.sourceFile, std::string(kLevel) + "/Barrel.json");
         },
         {{"Barrel.json", "Barrel"}, {"crate.json", "Lamp"}},
         2},
        {"deleted",
         [](levelEditorSystem& editor, gameharness::gameHarness& game)
         { editor.DeleteEntity(*game.Find("Box")); },
         {{"crate.json", "Lamp"}}},
        {"copied and made",
         [](levelEditorSystem& editor, gameharness::gameHarness& game)
         {
             // The clash is with a file name, as no entity is called "odd".
             EXPECT_FALSE(editor.CreateEntity("odd", "Thing")) << "odd.json is the box's";
             EXPECT_TRUE(editor.CreateEntity("Fresh", "Thing"));
             editor.DuplicateEntity(*game.Find("Box"));
             EXPECT_TRUE(editor.SaveLevel());
         },
         {{"odd.json", "Box"}, {"Box00.json", "Box00"}, {"Fresh.json", "Fresh"}, {"crate.json", "Lamp"}},
         1},
    };
    for (const edit& e : edits)
    {
        SCOPED_TRACE(e.what);
        gameharness::gameHarness game{EditorOptions()};
        game.Write(std::string(kLevel) + "/odd.json", PlacedJson("Box", 1));
        game.Write(std::string(kLevel) + "/crate.json", PlacedJson("Lamp", 2));
        game.Write("GameData/Ents/Thing.json", R"({"name": "thing", "archetype": "Thing"})");
        game.LoadLevel("Level", 1);
        levelEditorSystem& editor = game.Editor();
        // Stops here if the box did not load, because the next line and the edits dereference what
        // Find returns.
        ASSERT_EQ(CountNamed(editor, "Box"), 1u);
        EXPECT_EQ(game.Find("Box")->sourceFile, std::string(kLevel) + "/odd.json");
        e.run(editor, game);
        EXPECT_EQ(EntityFilesOnDisk(), e.files);

        // Read back, every file gives one entity, and saving again changes no file.
        editor.ReloadIntoEditor("Level");
        game.Tick(3);
        for (const auto& [file, name] : e.files)
            EXPECT_EQ(CountNamed(editor, name), 1u) << name;
        // Together with the counts by name, this rules out additional entities under names the
        // table does not list.
        EXPECT_EQ(editor.GetActiveEntities().size(), e.files.size());
        EXPECT_TRUE(editor.SaveLevel());
        EXPECT_EQ(EntityFilesOnDisk(), e.files);
        // The total covers the load, the edit, the reload and the last save, so an error beyond
        // the expected refusals fails the row.
        EXPECT_EQ(game.ErrorTexts().size(), e.refusals);
    }
}

// The two file names are crossed on purpose: someFile.json holds the archetype "crate" while
// crate.json holds "Other". Saving or deleting by name would hit the wrong file.
TEST(SourceFiles, AnArchetypeIsSavedToAndDeletedFromTheFileItCameFrom)
{
    gameharness::gameHarness game{EditorOptions()};
    // The file named like the template's entity holds another archetype.
    const std::string other = R"({"name": "crate", "archetype": "Other"})";
    game.Write("GameData/Ents/someFile.json", PlacedJson("crate", 3, "crate"));
    game.Write("GameData/Ents/crate.json", other);
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();

    entity& templ = entArcheTypeFactory.Get("crate");
    ASSERT_EQ(templ.sourceFile, "GameData/Ents/someFile.json");
    // A changed value makes the rewrite visible in the text; without it, an untouched file could
    // not be told from a saved one.
    templ.Get<transform>("ct_transform")->position.x = 7.0f;
    ASSERT_TRUE(SaveEntityFile(templ, archetypeEntityMode));
    EXPECT_NE(Read("GameData/Ents/someFile.json").find("\"x\": 7.0"), std::string::npos);
    EXPECT_EQ(Read("GameData/Ents/crate.json"), other);

    editor.DeleteArchetype("crate");
    EXPECT_FALSE(fs::exists("GameData/Ents/someFile.json"));
    EXPECT_EQ(Read("GameData/Ents/crate.json"), other);
    // Find is used because Get would cache an empty archetype for a name that is gone.
    EXPECT_EQ(entArcheTypeFactory.Find("crate"), nullptr);

    // One with no file yet is written under its name.
    ASSERT_TRUE(editor.CreateArchetype("Barrel"));
    ASSERT_TRUE(SaveEntityFile(entArcheTypeFactory.Get("Barrel"), archetypeEntityMode));
    EXPECT_TRUE(fs::exists("GameData/Ents/Barrel_ARCH.json"));
    editor.DeleteArchetype("Barrel");
    EXPECT_FALSE(fs::exists("GameData/Ents/Barrel_ARCH.json"));
    EXPECT_EQ(Read("GameData/Ents/crate.json"), other);
}

// A copy's name has to be free twice, among the entities and among the level's files.
TEST(SourceFiles, ACopyIsNeverNamedIntoAnotherEntitysFile)
{
    gameharness::gameHarness game{EditorOptions()};
    // "Box00" is free as a name, but its file is the lamp's.
    game.Write(std::string(kLevel) + "/odd.json", PlacedJson("Box", 1));
    game.Write(std::string(kLevel) + "/Box00.json", PlacedJson("Lamp", 2));
    game.LoadLevel("Level", 1);
    levelEditorSystem& editor = game.Editor();

    editor.DuplicateEntity(*game.Find("Box"));
    // The new copy is last in the active list. Box00 is passed over because Lamp is stored in
    // Box00.json, so the next number is taken.
    EXPECT_EQ(editor.GetActiveEntities().back()->name, "Box01");
    EXPECT_TRUE(editor.SaveLevel());
    const std::map<std::string, std::string> files = {
        {"odd.json", "Box"}, {"Box00.json", "Lamp"}, {"Box01.json", "Box01"}};
    EXPECT_EQ(EntityFilesOnDisk(), files);
}
