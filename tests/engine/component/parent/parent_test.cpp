/*
 * Checks the component that ties an entity to a parent: reading, writing, cloning and
 * registration. Parsing stores only the parent's name and leaves the entity pointer null, so a
 * component can be unresolved, linked to a live entity, or left with a pointer to a deleted one.
 * The writer has to pick the right name in each of these states, and the tests step through them
 * in that order. Messages are collected in the fixture's gameDataTree.
 */
#include "engine/component/parent/parent.h"
#include "engine/component/parent/parentparser.h"
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"
#include "engine/entitylists.h"
#include "engine/jsonread.h"
#include "engine/levelloader.h"
#include "engine/trace.h"
#include "tests/engine/leveltestsupport.h"

#include <gtest/gtest.h>

namespace
{

// The tree collects the message boxes that the parser raises, and BoxTexts gives their texts for
// comparison.
class ParentTest : public ::testing::Test
{
protected:
    leveltest::gameDataTree tree;
    parentParser parser;

    std::shared_ptr<parent> Parse(const char* text)
    {
        rapidjson::Document d;
        d.Parse(text);
        EXPECT_FALSE(d.HasParseError()) << text;
        auto p = std::dynamic_pointer_cast<parent>(parser.Parse(d));
        EXPECT_NE(p, nullptr) << text;
        return p;
    }

    // The written "ct_parent" object as compact text.
    std::string Written(const std::shared_ptr<parent>& p)
    {
        rapidjson::Document d;
        d.SetObject();
        parser.Write(p, d);
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        d.Accept(writer);
        return text.GetString();
    }
};

} // namespace

// The offset is taken whole or not at all: with x 2, y 1, z 0 and no w it becomes (0, 0, 0, 0),
// not (2, 1, 0, 0). A bad offset, name or flag does not stop the other members from being read.
TEST_F(ParentTest, ReadingTakesEveryMemberOrItsDefault)
{
    struct row
    {
        const char* what;
        const char* json;
        std::string name;
        vector4 offset;
        bool relative;
        const char* report; // null: none
    };
    const row rows[] = {
        {"every member",
         R"({"parent": "Player", "offset": {"x": 2, "y": -1.5, "z": 3, "w": 4}, "relativeToParent": true})",
         "Player",
         {2, -1.5f, 3, 4},
         true,
         nullptr},
        {"nothing", "{}", "", {0, 0, 0, 0}, false, nullptr},
        {"a double offset is stored as float",
         R"({"offset": {"x": 0.1, "y": 1e2, "z": 0, "w": 0}})",
         "",
         {0.1f, 100, 0, 0},
         false,
         nullptr},
        {"an offset with a member missing",
         R"({"parent": "P", "offset": {"x": 2, "y": 1, "z": 0}, "relativeToParent": true})",
         "P",
         {0, 0, 0, 0},
         true,
         "ct_parent: \"offset\" needs the numbers \"x\", \"y\", \"z\" and \"w\"; (0, 0, 0, 0) is used"},
        {"an offset with a string",
         R"({"offset": {"x": "2", "y": 1, "z": 0, "w": 0}})",
         "",
         {0, 0, 0, 0},
         false,
         "ct_parent: \"offset\" needs the numbers \"x\", \"y\", \"z\" and \"w\"; (0, 0, 0, 0) is used"},
        {"an offset that is a number",
         R"({"offset": 3})",
         "",
         {0, 0, 0, 0},
         false,
         "ct_parent: \"offset\" needs the numbers \"x\", \"y\", \"z\" and \"w\"; (0, 0, 0, 0) is used"},
        {"a parent that is no string",
         R"({"parent": 7, "relativeToParent": true})",
         "",
         {0, 0, 0, 0},
         true,
         "ct_parent: \"parent\" is not a string; no parent is set"},
        {"relativeToParent as a number",
         R"({"parent": "P", "relativeToParent": 1})",
         "P",
         {0, 0, 0, 0},
         false,
         "ct_parent: \"relativeToParent\" is not true or false; false is used"},
        {"not an object",
         R"([1, 2])",
         "",
         {0, 0, 0, 0},
         false,
         "ct_parent: the value is not an object; no parent is set"},
    };
    for (const row& r : rows)
    {
        // Empties the boxes of the previous row, so the comparison below sees only this row's
        // message.
        tree.boxes.clear();
        ForgetShownReports(); // rows that share a text each show it
        auto p = Parse(r.json);
        if (!p)
            continue;
        EXPECT_EQ(p->parentName, r.name) << r.what;
        // Exact comparison works for 0.1 too, because the expected value is 0.1f, the same double
        // rounded to float.
        EXPECT_EQ(p->offset.x, r.offset.x) << r.what;
        EXPECT_EQ(p->offset.y, r.offset.y) << r.what;
        EXPECT_EQ(p->offset.z, r.offset.z) << r.what;
        EXPECT_EQ(p->offset.w, r.offset.w) << r.what;
        EXPECT_EQ(p->relativeToParent, r.relative) << r.what;
        // Reading only records the name; finding the entity is a separate step.
        EXPECT_EQ(p->parentEntity, nullptr) << r.what;
        if (r.report)
            EXPECT_EQ(tree.BoxTexts(), std::vector<std::string>{r.report}) << r.what;
        else
            EXPECT_TRUE(tree.boxes.empty()) << r.what;
    }
}

TEST_F(ParentTest, WritingNamesTheLiveParentOrKeepsTheReadName)
{
    // Allocated with new because it is handed to space 0 and goes away with that space's entities
    // further down.
    auto* anchor = new entity();
    anchor->name = "anchor";
    AddEntityToSpace(anchor, 0);

    auto p = Parse(
        R"({"parent": "anchor", "offset": {"x": 2, "y": 1, "z": 0.5, "w": 0}, "relativeToParent": true})");
    ASSERT_NE(p, nullptr);
    // The part after the name is the same in the three states below, so only the name varies
    // between the expectations.
    const std::string tail = R"(,"offset":{"x":2.0,"y":1.0,"z":0.5,"w":0.0},"relativeToParent":true}})";

    // Unresolved: the name it was read with survives a save.
    EXPECT_EQ(Written(p), R"({"ct_parent":{"parent":"anchor")" + tail);

    // Resolved: the parent's current name.
    p->parentEntity = anchor;
    // Renamed after linking, so that the entity's current name and the stored "anchor" differ and
    // the output shows which was used.
    anchor->name = "renamed";
    EXPECT_EQ(Written(p), R"({"ct_parent":{"parent":"renamed")" + tail);

    // A deleted parent is never read; the stored name is written instead.
    DeleteEntitiesOfSpace(0);
    p->parentEntity = reinterpret_cast<entity*>(0x10); // as if a stale link had survived
    // "anchor" and not "renamed": writing while the link was live did not update the stored name.
    EXPECT_EQ(Written(p), R"({"ct_parent":{"parent":"anchor")" + tail);

    // No name at all.
    auto none = std::make_shared<parent>();
    // An empty stored name with no entity is written as "none", while parentName itself is empty
    // after reading {}.
    EXPECT_EQ(
        Written(none),
        R"({"ct_parent":{"parent":"none","offset":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},"relativeToParent":false}})");

    // What was written reads back the same.
    rapidjson::Document d;
    d.SetObject();
    // p still holds the stale pointer here, so this write also goes by the stored name.
    parser.Write(p, d);
    auto back = std::dynamic_pointer_cast<parent>(parser.Parse(d["ct_parent"]));
    EXPECT_EQ(back->parentName, "anchor");
    EXPECT_EQ(back->offset.z, 0.5f);
    EXPECT_TRUE(back->relativeToParent);
}

TEST_F(ParentTest, ACloneCopiesEveryMemberAndTheRegistriesKnowTheClass)
{
    // Lives on the stack and in no space; cloning needs only its address.
    entity anchor;
    parent p;
    p.parentEntity = &anchor;
    p.parentName = "anchor";
    p.offset = {1, 2, 3, 4};
    p.relativeToParent = true;
    auto copy = std::dynamic_pointer_cast<parent>(p.Clone());
    ASSERT_NE(copy, nullptr);
    // The clone points to the same parent entity; the entity is not copied.
    EXPECT_EQ(copy->parentEntity, &anchor);
    EXPECT_EQ(copy->parentName, "anchor");
    EXPECT_EQ(copy->offset.w, 4.0f);
    EXPECT_TRUE(copy->relativeToParent);
    // True although the clone was not changed: Differs does not report two parents as equal.
    EXPECT_TRUE(p.Differs(*copy));

    EXPECT_NE(dynamic_cast<parentParser*>(FindParser(ct::parent)), nullptr);
    const auto* made = emptyObjFactory.Find(ct::parent);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<parent>((*made)->Create()), nullptr);
}
