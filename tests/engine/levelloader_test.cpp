#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/parent/parent.h"
#include "engine/componentkeys.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "leveltestsupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using leveltest::NamesOf;

namespace
{

class LevelLoaderTest : public ::testing::Test
{
protected:
    leveltest::gameDataTree tree;
};

transform* TransformOf(const entity& e)
{
    return e.Get<transform>(ct::transform);
}

} // namespace

TEST_F(LevelLoaderTest, ListingsHoldOnlyRegularFilesSortedCaseInsensitively)
{
    tree.Write("GameData/Levels/L/b.json", "{}");
    tree.Write("GameData/Levels/L/A.json", "{}");
    tree.Write("GameData/Levels/L/_under.json", "{}");
    tree.Write("GameData/Levels/L/c", "{}");
    tree.MakeFolder("GameData/Levels/L/Sub.json");
    ASSERT_EQ(::mkfifo((tree.dir.Root() / "GameData/Levels/L/pipe.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("A.json", tree.dir.Root() / "GameData/Levels/L/link.json");
    std::filesystem::create_symlink("Sub.json", tree.dir.Root() / "GameData/Levels/L/toFolder.json");
    std::filesystem::create_symlink("gone.json", tree.dir.Root() / "GameData/Levels/L/dangling.json");

    const std::vector<std::string> expected = {"A.json", "b.json", "c", "link.json", "_under.json"};
    EXPECT_EQ(ListFiles("GameData/Levels/L"), expected);
    // Data paths are written with any case; the folder's own names come back.
    EXPECT_EQ(ListFiles("gamedata/LEVELS/l"), expected);
    EXPECT_TRUE(tree.boxes.empty());

    // Reading the folder passes over the FIFO (reading it would block) and the folder.
    EXPECT_TRUE(ReadEntitiesFromDirectory("GameData/Levels/L").empty());
    EXPECT_TRUE(tree.boxes.empty());
}

TEST_F(LevelLoaderTest, AFolderThatCannotBeListedIsReportedAndGivesNothing)
{
    tree.Write("GameData/Levels/file", "{}");
    for (const char* folder : {"GameData/Levels/Missing", "GameData/Levels/file"})
    {
        tree.boxes.clear();
        ForgetShownReports();
        EXPECT_TRUE(ListFiles(folder).empty()) << folder;
        EXPECT_EQ(tree.BoxTexts(), std::vector<std::string>{"Failed to generate file list"}) << folder;
    }
}

TEST_F(LevelLoaderTest, ALevelFolderWithGoodAndBadFiles)
{
    tree.Write("GameData/Ents/Box.json", R"({"name": "boxTemplate", "archetype": "Box",
        "ct_transform": {"pos": {"x": 1, "y": 2, "z": 3}, "scl": {"x": 4, "y": 5}, "rot": 0.5},
        "ct_parent": {"parent": "anchor", "offset": {"x": 1, "y": 1, "z": 0, "w": 0}, "relativeToParent": true}})");
    const std::string folder = "GameData/Levels/Level";
    tree.Write(folder + "/a_bad.json", R"({"name": "broken", "archetype": "Box",)");
    tree.Write(folder + "/b_noname.json", R"({"archetype": "Box"})");
    tree.Write(folder + "/c_noarchetype.json", R"({"name": "lost"})");
    tree.Write(folder + "/d_undefined.json", R"({"name": "ghost", "archetype": "Nowhere",
        "ct_transform": {"pos": {"x": 7, "y": 7, "z": 7}}})");
    tree.Write(folder + "/e_box.json", R"({"name": "box1", "archetype": "Box", "ignored": [1, 2],
        "ct_transform": {"pos": {"x": 9, "y": 8, "z": 7}}, "ct_transform": {"pos": {"x": -1}}})");
    tree.Write(folder + "/f_array.json", R"([{"name": "inArray", "archetype": "Box"}])");
    tree.Write(folder + "/g_numbers.json", R"({"name": 5, "archetype": "Box"})");
    tree.Write(folder + "/h_plain.json", R"({"name": "box2", "archetype": "Box"})");

    LoadEntitiesFromDirectory(folder, 0);

    // The file that is not JSON is reported with the exact text, and so are the ones
    // whose members have the wrong types; files that leave a member out are not.
    const std::string noEntity =
        "\" holds no entity: it must be an object whose \"name\" and \"archetype\" are strings";
    EXPECT_EQ(tree.BoxTexts(),
              (std::vector<std::string>{"JSON File: \"GameData/Levels/Level/a_bad.json\"is bad",
                                        "JSON File: \"" + folder + "/f_array.json" + noEntity,
                                        "JSON File: \"" + folder + "/g_numbers.json" + noEntity}));
    EXPECT_EQ(NamesOf(0), (std::vector<std::string>{"ghost", "box1", "box2"}));
    EXPECT_EQ(levelEntityNames, (std::vector<std::string>{"ghost", "box1", "box2"}));

    // An undefined archetype: only the file's own components, and the file's archetype
    // name is kept so that saving the entity does not lose it.
    const entity& ghost = *entityLists[0][0];
    EXPECT_EQ(ghost.archetype, "Nowhere");
    EXPECT_EQ(ghost.GetComponentTypes(), std::vector<std::string>{ct::transform});
    EXPECT_EQ(TransformOf(ghost)->position.z, 7.0f);

    // The file's transform replaces the archetype's whole (default scale and rotation),
    // its first occurrence counts, and the rest is a deep copy of the archetype.
    const entity& box1 = *entityLists[0][1];
    EXPECT_EQ(box1.archetype, "Box");
    EXPECT_EQ(box1.name, "box1");
    const transform& t = *TransformOf(box1);
    EXPECT_EQ(t.position.x, 9.0f);
    EXPECT_EQ(t.position.z, 7.0f);
    EXPECT_EQ(t.scale.x, 1.0f);
    EXPECT_EQ(t.rotation, 0.0f);
    const entity& templ = entArcheTypeFactory.Get("Box");
    ASSERT_NE(box1.Get<parent>(ct::parent), nullptr);
    EXPECT_NE(box1.Get<parent>(ct::parent), templ.Get<parent>(ct::parent));
    EXPECT_EQ(box1.Get<parent>(ct::parent)->parentName, "anchor");

    // Nothing from the archetype file was merged into the level file's transform; a file
    // without its own transform gets a copy of the archetype's.
    const entity& box2 = *entityLists[0][2];
    EXPECT_EQ(TransformOf(box2)->scale.y, 5.0f);
    EXPECT_NE(TransformOf(box2), TransformOf(templ));
}

TEST_F(LevelLoaderTest, DuplicateArchetypesTheFirstListedWinsAndEveryFileIsRead)
{
    // Listed case-insensitively: "alpha" before "Beta" (byte order would put Beta first).
    tree.Write("GameData/Ents/Beta.json", R"({"name": "beta", "archetype": "Crate",
        "ct_transform": {"pos": {"x": 2}}})");
    tree.Write("GameData/Ents/alpha.json", R"({"name": "alpha", "archetype": "Crate",
        "ct_transform": {"pos": {"x": 1}}})");
    tree.Write("GameData/Ents/noArchetype.json", R"({"name": "x"})");
    tree.Write("GameData/Ents/notJson.json", "not json");
    tree.Write("GameData/Ents/numberArchetype.json", R"({"name": "x", "archetype": 3})");
    tree.Write("GameData/Ents/unnamed.json", R"({"archetype": "Crate"})");
    tree.MakeFolder("GameData/Logs/not_claimed");

    const entity& crate = entArcheTypeFactory.Get("Crate");
    EXPECT_EQ(crate.name, "alpha");
    EXPECT_EQ(crate.archetype, "Crate");
    EXPECT_EQ(TransformOf(crate)->position.x, 1.0f);
    // Every file was read: each one without a usable "archetype", and the matching one
    // without a "name", is reported once; the text's box shows once in a run.
    const std::string text = "'name' not found!, check json file for errors!";
    EXPECT_EQ(tree.BoxTexts(), std::vector<std::string>{text});
    EXPECT_EQ(testsupport::ReadText(tree.dir.Root() / TraceLogPath(0, "not_claimed")),
              text + "\n" + text + "\n" + text + "\n" + text + "\n");

    EXPECT_EQ(entArcheTypeFactory.GetKeys(), (std::vector<std::string>{"Crate", "Crate", "Crate"}));
}

TEST_F(LevelLoaderTest, ALevelsArchetypesAreLookedForInOnePassOverTheArchetypeFiles)
{
    tree.Write("GameData/Ents/A.json",
               R"({"name": "a", "archetype": "A", "ct_transform": {"pos": {"x": 1}}})");
    tree.Write("GameData/Ents/B.json",
               R"({"name": "b", "archetype": "B", "ct_transform": {"pos": {"x": 2}}})");
    tree.Write("GameData/Ents/broken.json", "not json");
    tree.MakeFolder("GameData/Logs/not_claimed");
    tree.Write("GameData/Levels/L/1.json", R"({"name": "one", "archetype": "A"})");
    tree.Write("GameData/Levels/L/2.json", R"({"name": "two", "archetype": "B"})");
    tree.Write("GameData/Levels/L/3.json", R"({"name": "three", "archetype": "Undefined"})");
    tree.Write("GameData/Levels/L/4.json", R"({"name": "four", "archetype": "A"})");

    const auto entities = ReadEntitiesFromDirectory("GameData/Levels/L");
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(TransformOf(*entities[0])->position.x, 1.0f);
    EXPECT_EQ(TransformOf(*entities[1])->position.x, 2.0f);
    EXPECT_TRUE(entities[2]->components.empty());
    EXPECT_EQ(entities[2]->archetype, "Undefined");
    EXPECT_EQ(TransformOf(*entities[3])->position.x, 1.0f);
    EXPECT_NE(TransformOf(*entities[3]), TransformOf(*entities[0]));
    // The broken file was read once for the three names the cache did not hold.
    const std::string text = "'name' not found!, check json file for errors!";
    EXPECT_EQ(testsupport::ReadText(tree.dir.Root() / TraceLogPath(0, "not_claimed")), text + "\n");
    // Each name is cached, the undefined one too, so nothing is looked for again.
    EXPECT_EQ(ReadEntitiesFromDirectory("GameData/Levels/L").size(), 4u);
    EXPECT_EQ(testsupport::ReadText(tree.dir.Root() / TraceLogPath(0, "not_claimed")), text + "\n");
}

TEST_F(LevelLoaderTest, AnUndefinedArchetypeIsScannedForOnce)
{
    tree.Write("GameData/Ents/Box.json", R"({"name": "box", "archetype": "Box"})");
    entity& first = entArcheTypeFactory.Get("Nowhere");
    EXPECT_TRUE(first.components.empty());
    EXPECT_EQ(first.archetype, "");
    EXPECT_EQ(first.name, "NO ENTITY NAME GIVEN");

    // Once cached, the name is not looked for again: neither a file defining it nor a
    // vanished folder changes the answer, while the key list reads the disk each time.
    tree.Write("GameData/Ents/Late.json", R"({"name": "late", "archetype": "Nowhere"})");
    EXPECT_EQ(&entArcheTypeFactory.Get("Nowhere"), &first);
    EXPECT_TRUE(first.components.empty());
    EXPECT_EQ(entArcheTypeFactory.GetKeys(), (std::vector<std::string>{"Box", "Nowhere"}));
    std::filesystem::remove_all(tree.dir.Root() / "GameData/Ents");
    EXPECT_EQ(&entArcheTypeFactory.Get("Nowhere"), &first);
    EXPECT_TRUE(tree.boxes.empty());
}

TEST_F(LevelLoaderTest, LookupsByNameAndByArchetype)
{
    auto make = [](const std::string& name, const std::string& archetype)
    {
        auto* e = new entity();
        e->name = name;
        e->archetype = archetype;
        return e;
    };
    entity* first = make("twin", "Coin");
    AddEntityToSpace(first, 0);
    AddEntityToSpace(make("twin", "Coin"), 0);
    AddEntityToSpace(make("coin", "coin"), 0);
    AddEntityToSpace(make("menuCoin", "Coin"), 1);
    AddEntityToSpace(make("nowhere", "Coin"), spaceCount); // no such space: dropped

    EXPECT_EQ(FindEntityByName("twin", 0), first);
    EXPECT_EQ(FindEntityByName("Twin", 0), nullptr);
    EXPECT_EQ(FindEntityByName("twin", 1), nullptr);
    EXPECT_EQ(FindEntityByName("twin", -1), nullptr);
    EXPECT_EQ(FindEntityByName("menuCoin", 1)->name, "menuCoin");
    EXPECT_EQ(levelEntityNames, (std::vector<std::string>{"twin", "twin", "coin"}));

    // By archetype, exactly, in the visible space only.
    EXPECT_EQ(FindEntitiesByArchetype("Coin").size(), 2u);
    EXPECT_EQ(FindEntitiesByArchetype("Coin")[0], first);
    currentSpace = 1;
    ASSERT_EQ(FindEntitiesByArchetype("Coin").size(), 1u);
    EXPECT_EQ(FindEntitiesByArchetype("Coin")[0]->name, "menuCoin");
}

TEST_F(LevelLoaderTest, NewEntitiesAreOfferedToEveryRegisteredSystem)
{
    SetDisplayFrequencySource([] { return 60; });
    {
        systemManager manager(false);
        auto* e = new entity();
        e->name = "anything";
        AddEntityToSpace(e, 3);
        // "inputSystem" is in the editor list only, and still takes the entity.
        const auto& members = manager.GetSystem("inputSystem")->membersBySpace[3];
        EXPECT_EQ(members, std::vector<entity*>{e});
        EXPECT_EQ(manager.GetSystem("Graphics System")->membersBySpace[3], std::vector<entity*>{e});
        EXPECT_TRUE(manager.GetSystem("parentingSystem")->membersBySpace[3].empty());
        EXPECT_TRUE(levelEntityNames.empty()); // only space 0 names are kept
    }
    SetDisplayFrequencySource({});
}

TEST_F(LevelLoaderTest, DeletingASpaceClearsTheLinksToItsEntities)
{
    auto* anchor = new entity();
    anchor->name = "anchor";
    AddEntityToSpace(anchor, 0);
    auto* survivor = new entity();
    survivor->name = "survivor";
    AddEntityToSpace(survivor, 1);

    auto* child = new entity();
    auto link = std::make_shared<parent>();
    link->parentEntity = anchor;
    link->parentName = "anchor";
    child->SetComponent(ct::parent, link);
    AddEntityToSpace(child, 1);
    auto* loyal = new entity();
    auto other = std::make_shared<parent>();
    other->parentEntity = survivor;
    loyal->SetComponent(ct::parent, other);
    AddEntityToSpace(loyal, 2);

    // A template that picked the link up from an entity pushed into it.
    entity pushed;
    auto templLink = std::make_shared<parent>();
    templLink->parentEntity = anchor;
    pushed.SetComponent(ct::parent, templLink);
    entArcheTypeFactory.Register("Kid", pushed);

    DeleteEntitiesOfSpace(0);
    EXPECT_TRUE(entityLists[0].empty());
    EXPECT_EQ(link->parentEntity, nullptr);
    EXPECT_EQ(link->parentName, "anchor"); // kept for saving
    EXPECT_EQ(templLink->parentEntity, nullptr);
    EXPECT_EQ(other->parentEntity, survivor);
    EXPECT_FALSE(IsLiveEntity(anchor));
    EXPECT_TRUE(IsLiveEntity(survivor));
}

TEST_F(LevelLoaderTest, TemplatesAndTheirCopiesDriveThemselves)
{
    struct step : behavior
    {
        std::shared_ptr<behavior> Clone() const override { return std::make_shared<step>(); }
    };
    // Templates that carry behaviours, as the archetype scan builds them: on a local entity
    // that is gone once the scan returns.
    struct walkers : archetypeSource
    {
        std::vector<entity> Load(const std::string& name) override
        {
            std::vector<entity> found;
            for (int i = 0; i < 2; ++i)
            {
                entity templ;
                templ.name = name + std::to_string(i);
                templ.archetype = name;
                auto bundle = std::make_shared<behaviorBundle>();
                bundle->behaviors[1] = std::make_shared<step>();
                templ.SetComponent(ct::behaviorBundle, bundle);
                found.push_back(templ);
            }
            return found;
        }
        std::vector<std::string> ListNames() override { return {"Walker"}; }
    };
    SetArchetypeSource(std::make_shared<walkers>());

    entity& templ = entArcheTypeFactory.Get("Walker");
    EXPECT_EQ(templ.name, "Walker0");
    EXPECT_EQ(templ.Get<behaviorBundle>(ct::behaviorBundle)->behaviors.at(1)->owner, &templ);

    tree.Write("GameData/Levels/L/w.json", R"({"name": "walker", "archetype": "Walker"})");
    LoadEntitiesFromDirectory("GameData/Levels/L", 0);
    ASSERT_EQ(entityLists[0].size(), 1u);
    entity* walker = entityLists[0][0];
    const auto& copied = walker->Get<behaviorBundle>(ct::behaviorBundle)->behaviors.at(1);
    EXPECT_EQ(copied->owner, walker);
    EXPECT_EQ(templ.Get<behaviorBundle>(ct::behaviorBundle)->behaviors.at(1)->owner, &templ);
}
