/*
 * Checks how a transform turns position, rotation and scale into a cached 2x2 orientation and a
 * world matrix, and how its parser reads and writes those values as JSON. GetOrientation rebuilds
 * both caches when the dirty flag is set, so the tests call it before they look at world. The JSON
 * tests feed text through the parser and compare fields, trace reports and the saved text. Saving
 * is narrower than reading: four-part vectors can be read, but some parts are not written and come
 * back as zero.
 */
#include "engine/component/transform/transformparser.h"
#include "engine/componentkeys.h"
#include "engine/trace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace
{
rapidjson::Document Parse(const char* text)
{
    rapidjson::Document d;
    d.Parse(text);
    return d;
}

// Four-space indentation is set explicitly because the expected text in the write test depends on
// it.
std::string Pretty(const rapidjson::Value& v)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    v.Accept(writer);
    return buffer.GetString();
}

// Compares four floats within a few units in the last place; the label tells which table row
// failed.
void ExpectVector(const vector4& v, float x, float y, float z, float w, const std::string& what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
    EXPECT_FLOAT_EQ(v.w, w) << what;
}
} // namespace

TEST(Transform, DefaultIsTheIdentity)
{
    transform t;
    const auto& o = t.GetOrientation();
    // The four numbers are the 2x2 matrix row by row, so 1, 0, 0, 1 is the identity.
    EXPECT_EQ(o, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_TRUE(t.world == matrix4::Identity());
    // GetOrientation cleared the flag, which marks both caches as current.
    EXPECT_FALSE(t.dirty);
}

// With a quarter turn and scale (2, 1) the rows are (2 cos, -sin) and (2 sin, cos), that is (0,
// -1) and (2, 0). The scale is applied before the rotation; the other order would give different
// entries.
TEST(Transform, OrientationMapsLocalOffsetsIntoTheWorld)
{
    transform t;
    t.position = {3, 4, 0, 0};
    t.rotation = std::numbers::pi_v<float> / 2;
    t.scale = {2, 1, 1, 1};
    // Fields written directly are picked up here because a fresh transform has not been built yet.
    // After a first build such writes need the dirty flag.
    const auto o = t.GetOrientation();
    EXPECT_NEAR(o[0], 0, 1e-6);
    EXPECT_NEAR(o[1], -1, 1e-6);
    EXPECT_NEAR(o[2], 2, 1e-6);
    EXPECT_NEAR(o[3], 0, 1e-6);
    // The local point (1, 0) lands at (3, 6).
    const float x = o[0] * 1 + o[1] * 0 + t.position.x;
    const float y = o[2] * 1 + o[3] * 0 + t.position.y;
    EXPECT_NEAR(x, 3, 1e-6);
    EXPECT_NEAR(y, 6, 1e-6);
    // The world matrix agrees for row vectors: p x world.
    const matrix4& w = t.world;
    // The translation sits in row 3, and the local x axis is row 0. For the point (1, 0) this
    // gives 0 + 3 and 2 + 4, the same place as the orientation gave above.
    EXPECT_NEAR(1 * w.m[0][0] + w.m[3][0], 3, 1e-6);
    EXPECT_NEAR(1 * w.m[0][1] + w.m[3][1], 6, 1e-6);
}

// SetPosition marks the transform dirty, so the next GetOrientation moves the new position into
// the world matrix. Code that writes the fields directly after a build has to set the flag itself.
TEST(Transform, WorldIsRebuiltOnlyWhenDirty)
{
    transform t;
    t.GetOrientation();
    t.SetPosition({5, 6, 7, 0});
    EXPECT_TRUE(t.dirty);
    t.GetOrientation();
    EXPECT_EQ(t.world.m[3][0], 5);
    EXPECT_EQ(t.world.m[3][2], 7);

    // A change made without marking dirty is not seen: the cache stands.
    t.position.x = 100;
    t.GetOrientation();
    EXPECT_EQ(t.world.m[3][0], 5);
}

// Copy construction and Clone carry over the values but start with an identity orientation and a
// set flag, so the copy rebuilds on first use. Assignment takes the caches and the cleared flag
// along, which is consistent because the values they were built from come with them.
TEST(Transform, CopyConstructionResetsTheCachesAndAssignmentKeepsThem)
{
    transform source;
    source.position = {1, 2, 3, 4};
    source.rotation = 0.5f;
    source.scale = {2, 3, 4, 5};
    source.coordSystem = coordinateSystem::Screen;
    source.GetOrientation();

    transform constructed(source);
    // The identity below is a placeholder while dirty is set, not the orientation of the copied
    // rotation and scale.
    EXPECT_TRUE(constructed.dirty);
    EXPECT_EQ(constructed.orientation, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(constructed.coordSystem, 2);
    ExpectVector(constructed.scale, 2, 3, 4, 5, "scale");

    transform assigned;
    assigned = source;
    EXPECT_FALSE(assigned.dirty);
    EXPECT_EQ(assigned.orientation, source.orientation);
    EXPECT_TRUE(assigned.world == source.world);

    // Clone returns the base type. It follows the constructor's rule, not that of assignment.
    auto clone = std::static_pointer_cast<transform>(source.Clone());
    EXPECT_TRUE(clone->dirty);
    ExpectVector(clone->position, 1, 2, 3, 4, "clone");
}

// A missing "scl" leaves all four parts at 1, but once the object is there its absent parts become
// 0: {"x": 2} gives (2, 0, 0, 0). A part that is present but malformed keeps its 1, so {"x":
// "abc", "y": 3} gives (1, 3, 0, 0).
TEST(TransformJson, ReadsMembersWithTheirDefaults)
{
    struct Case
    {
        const char* json;
        vector4 pos;
        float rot;
        vector4 scl;
        int coord;
    } cases[] = {
        {"{}", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0},
        {R"({"scl": {"x": 2}})", {0, 0, 0, 0}, 0, {2, 0, 0, 0}, 0},
        {R"({"rot": 1})", {0, 0, 0, 0}, 1, {1, 1, 1, 1}, 0},
        {R"({"pos": {"x": 1.5, "y": -2, "z": 3, "w": 4}, "coordSystem": 2})",
         {1.5f, -2, 3, 4},
         0,
         {1, 1, 1, 1},
         2},
        // Malformed members keep the defaults, never fatal.
        {R"({"pos": 5, "rot": "a", "scl": [1], "coordSystem": 1.5})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0},
        {R"({"pos": {"x": "1", "y": true}, "rot": null})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0},
        {R"({"scl": {"x": "abc", "y": 3}})", {0, 0, 0, 0}, 0, {1, 3, 0, 0}, 0},
        {"[]", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0},
    };
    // One parser serves all rows, so nothing may carry over from one read to the next.
    transformParser parser;
    for (const Case& c : cases)
    {
        auto doc = Parse(c.json);
        auto t = std::static_pointer_cast<transform>(parser.Parse(doc));
        ExpectVector(t->position, c.pos.x, c.pos.y, c.pos.z, c.pos.w, c.json);
        EXPECT_FLOAT_EQ(t->rotation, c.rot) << c.json;
        ExpectVector(t->scale, c.scl.x, c.scl.y, c.scl.z, c.scl.w, c.json);
        EXPECT_EQ(t->coordSystem, c.coord) << c.json;
        // A freshly read transform has not built its matrices, even when the file gave nothing but
        // defaults.
        EXPECT_TRUE(t->dirty) << c.json;
    }
}

// Wrong types and numbers a float cannot hold are reported, as the other component
// readers report them, and keep the defaults: a later save of the entity then succeeds.
TEST(TransformJson, WrongTypesAndOutOfRangeNumbersAreReportedAndKeepTheDefaults)
{
    // The last field is a piece of the one message expected for the row, naming the member at
    // fault.
    struct Case
    {
        const char* json;
        vector4 pos;
        float rot;
        vector4 scl;
        const char* report;
    } cases[] = {
        {R"({"pos": {"x": 1e39, "y": 2}})", {0, 2, 0, 0}, 0, {1, 1, 1, 1}, "\"pos\" member \"x\""},
        {R"({"pos": {"y": -1e300}})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, "\"pos\" member \"y\""},
        {R"({"pos": "abc"})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, "\"pos\" is not an object"},
        {R"({"rot": 1e39})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, "\"rot\""},
        {R"({"scl": {"x": 1e39, "y": 4}})", {0, 0, 0, 0}, 0, {1, 4, 0, 0}, "\"scl\" member \"x\""},
        {R"({"coordSystem": "screen"})", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, "\"coordSystem\""},
        {"7", {0, 0, 0, 0}, 0, {1, 1, 1, 1}, "not an object"},
    };
    transformParser parser;
    for (const Case& c : cases)
    {
        std::vector<std::string> reports;
        // The lambda refers to the local vector, so it is removed right after the read, before any
        // assertion can leave the loop.
        SetThreadTraceDiverter([&reports](int, const std::string& message, const std::string&)
                               { reports.push_back(message); });
        auto doc = Parse(c.json);
        auto t = std::static_pointer_cast<transform>(parser.Parse(doc));
        SetThreadTraceDiverter(nullptr);
        ExpectVector(t->position, c.pos.x, c.pos.y, c.pos.z, c.pos.w, c.json);
        EXPECT_FLOAT_EQ(t->rotation, c.rot) << c.json;
        ExpectVector(t->scale, c.scl.x, c.scl.y, c.scl.z, c.scl.w, c.json);
        // One bad value makes one report, and its good neighbours are still read: with x at 1e39
        // and y at 2 the position is (0, 2, 0, 0).
        ASSERT_EQ(reports.size(), 1u) << c.json;
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        EXPECT_EQ(reports[0].rfind("ct_transform: ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];

        // A float ends near 3.4e38, so 1e39 would become infinity if it were simply narrowed. The
        // JSON writer refuses infinity and Accept returns false, which would spoil the save of the
        // whole entity.
        rapidjson::Document saved;
        saved.SetObject();
        parser.Write(t, saved);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        EXPECT_TRUE(saved.Accept(writer)) << c.json;
    }
}

// The w of the position and the z and w of the scale are set to non-zero values here and must not
// appear in the text. Floats are widened to double, so 0.1 is written as 0.10000000149011612.
TEST(TransformJson, WritesTheMembersInOrderWithWidenedFloats)
{
    auto t = std::make_shared<transform>();
    t->position = {1.5f, -2, 0, 9};
    t->scale = {2, 2, 7, 7};
    t->rotation = 0.1f;
    rapidjson::Document doc;
    doc.SetObject();
    transformParser().Write(t, doc);
    EXPECT_EQ(Pretty(doc), "{\n"
                           "    \"ct_transform\": {\n"
                           "        \"pos\": {\n"
                           "            \"x\": 1.5,\n"
                           "            \"y\": -2.0,\n"
                           "            \"z\": 0.0\n"
                           "        },\n"
                           "        \"scl\": {\n"
                           "            \"x\": 2.0,\n"
                           "            \"y\": 2.0\n"
                           "        },\n"
                           "        \"rot\": 0.10000000149011612,\n"
                           "        \"coordSystem\": 0\n"
                           "    }\n"
                           "}");
}

// Each value goes from float to double, to text and back, and has to return bit for bit.
TEST(TransformJson, RoundTripKeepsWhatIsWrittenAndZeroesTheRest)
{
    // These are awkward for text: fractions without an exact binary form, a very small number, one
    // close to the float limit, and 16777217, which a float rounds to 16777216.
    const float values[] = {0.1f, -123.456f, 1e-7f, 3.4e38f, 16777217.0f};
    transformParser parser;
    for (float v : values)
    {
        auto t = std::make_shared<transform>();
        t->position = {v, -v, v / 3, 8};
        t->scale = {v, v / 2, 5, 6};
        t->rotation = v;
        t->coordSystem = 2;
        rapidjson::Document doc;
        doc.SetObject();
        parser.Write(t, doc);
        // Through text, as a file would carry it.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        auto back = Parse(buffer.GetString());
        // Write puts the data under the component's key, and Parse wants the object inside it.
        auto r = std::static_pointer_cast<transform>(parser.Parse(back[ct::transform]));
        EXPECT_EQ(r->position.x, t->position.x) << v;
        EXPECT_EQ(r->position.y, t->position.y) << v;
        EXPECT_EQ(r->position.z, t->position.z) << v;
        // The parts that Write leaves out come back as 0. For the scale that is the rule for
        // absent parts inside a present object, not the default of 1.
        EXPECT_EQ(r->position.w, 0.0f) << v;
        EXPECT_EQ(r->scale.x, t->scale.x) << v;
        EXPECT_EQ(r->scale.y, t->scale.y) << v;
        EXPECT_EQ(r->scale.z, 0.0f) << v;
        EXPECT_EQ(r->scale.w, 0.0f) << v;
        EXPECT_EQ(r->rotation, t->rotation) << v;
        EXPECT_EQ(r->coordSystem, 2) << v;
    }
}

// A zero colour means zero alpha as well, so whoever creates an instance has to set its colour.
TEST(RenderInstance, DefaultsToAnIdentityTransformAndZeroColour)
{
    renderInstance r;
    EXPECT_FALSE(r.color != vector4(0, 0, 0, 0));
    EXPECT_EQ(r.transform.GetOrientation(), (std::array<float, 4>{1, 0, 0, 1}));
}
