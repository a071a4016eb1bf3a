/*
 * Checks reading, writing, cloning and registration of the cameraWeight component. The fixture
 * replaces the message box presenter for the length of each test, so parser complaints land in a
 * vector instead of a window and can be compared as text. Parse takes the bare component value,
 * whereas Written returns it nested under its key, which is why the round trip has to index the
 * document before parsing again.
 */
#include "engine/component/cameraweight/cameraweight.h"
#include "engine/component/cameraweight/cameraweightparser.h"
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"
#include "platform/window/messagebox.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
// Holds one parser and the collected complaints. GoogleTest builds a new fixture for each test, so
// reports starts empty, but a test that parses several inputs must clear it in between.
class CameraWeightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetMessageBoxPresenter(
            [this](const std::string& text, const std::string&)
            {
                // One trailing newline is removed so that the expected texts can be written
                // without it; a text ending in two would keep the first.
                std::string line = text;
                if (!line.empty() && line.back() == '\n')
                    line.pop_back();
                reports.push_back(line);
            });
    }
    // The presenter's lambda captures this, so it must be replaced before the fixture is
    // destroyed, or a later message would write into a dead vector.
    void TearDown() override { platform::SetMessageBoxPresenter(nullptr); }

    std::shared_ptr<cameraWeight> Parse(const char* text)
    {
        rapidjson::Document d;
        d.Parse(text);
        EXPECT_FALSE(d.HasParseError()) << text;
        // The result is null if the parser returned another type; callers assert on it before use.
        return std::dynamic_pointer_cast<cameraWeight>(parser.Parse(d));
    }

    std::string Written(const std::shared_ptr<cameraWeight>& w)
    {
        rapidjson::Document d;
        d.SetObject();
        parser.Write(w, d);
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        d.Accept(writer);
        return text.GetString();
    }

    cameraWeightParser parser;
    std::vector<std::string> reports;
};
} // namespace

// Lanes are read one by one: with "x": "1" and "y": 2 the offset becomes (0, 2, 0, 0) and nothing
// is reported. An "ofset" that is no object, or a lock that is no boolean, does produce a message,
// and the other members keep what the file gave them.
TEST_F(CameraWeightTest, ReadingTakesEveryMemberOrItsDefault)
{
    struct row
    {
        const char* what;
        const char* json;
        bool xLock, yLock;
        vector4 offset;
        const char* report; // null: none
    };
    const row rows[] = {
        {"every member",
         R"({"xLock": false, "yLock": true, "ofset": {"x": 2.5, "y": -1}})",
         false,
         true,
         {2.5f, -1, 0, 0},
         nullptr},
        {"nothing", "{}", true, true, {0, 0, 0, 0}, nullptr},
        {"the offset's four lanes",
         R"({"ofset": {"x": 1, "y": 2, "z": 3, "w": 4}})",
         true,
         true,
         {1, 2, 3, 4},
         nullptr},
        {"an offset lane that is no number",
         R"({"ofset": {"x": "1", "y": 2}})",
         true,
         true,
         {0, 2, 0, 0},
         nullptr},
        {"the correct spelling is not the file's",
         R"({"offset": {"x": 1, "y": 2}})",
         true,
         true,
         {0, 0, 0, 0},
         nullptr},
        {"a lock that is a number",
         R"({"xLock": 0, "yLock": false})",
         true,
         false,
         {0, 0, 0, 0},
         "ct_cameraWeight: \"xLock\" is not true or false; true is used"},
        {"an offset that is a number",
         R"({"yLock": false, "ofset": 3})",
         true,
         false,
         {0, 0, 0, 0},
         "ct_cameraWeight: \"ofset\" is not an object; (0, 0) is used"},
        {"not an object",
         "[true]",
         true,
         true,
         {0, 0, 0, 0},
         "ct_cameraWeight: the value is not an object; both axes are locked at the zone's centre"},
    };
    for (const row& r : rows)
    {
        // Without this, a message from an earlier row would count against the next one.
        reports.clear();
        auto w = Parse(r.json);
        ASSERT_NE(w, nullptr) << r.what;
        EXPECT_EQ(w->xLock, r.xLock) << r.what;
        EXPECT_EQ(w->yLock, r.yLock) << r.what;
        EXPECT_EQ(w->offset.x, r.offset.x) << r.what;
        EXPECT_EQ(w->offset.y, r.offset.y) << r.what;
        EXPECT_EQ(w->offset.z, r.offset.z) << r.what;
        EXPECT_EQ(w->offset.w, r.offset.w) << r.what;
        // Comparing the whole vector checks the number of messages along with the wording, so a
        // second message for the same row fails too.
        if (r.report)
            EXPECT_EQ(reports, std::vector<std::string>{r.report}) << r.what;
        else
            EXPECT_TRUE(reports.empty()) << r.what;
    }
}

TEST_F(CameraWeightTest, WritingKeepsTheLocksAndOnlyTheOffsetsXAndY)
{
    auto w = std::make_shared<cameraWeight>();
    w->xLock = true;
    w->yLock = false;
    // z and w are set to nonzero values so that their absence from the output proves they are
    // dropped, not merely zero.
    w->offset = {0.5f, -2, 7, 9};
    EXPECT_EQ(Written(w), R"({"ct_cameraWeight":{"xLock":true,"yLock":false,"ofset":{"x":0.5,"y":-2.0}}})");

    rapidjson::Document d;
    d.SetObject();
    parser.Write(w, d);
    // Write stores the component under its key, but Parse expects the value itself, so the member
    // is looked up first.
    auto back = std::dynamic_pointer_cast<cameraWeight>(parser.Parse(d[ct::cameraWeight]));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->xLock);
    EXPECT_FALSE(back->yLock);
    EXPECT_EQ(back->offset.x, 0.5f);
    EXPECT_EQ(back->offset.y, -2.0f);
    // The 7 and 9 set above were not written, so reading back gives the default 0 for both lanes.
    EXPECT_EQ(back->offset.z, 0.0f);
    EXPECT_EQ(back->offset.w, 0.0f);
    EXPECT_TRUE(reports.empty());
}

TEST_F(CameraWeightTest, ACloneCopiesEveryMemberAndTheRegistriesKnowTheClass)
{
    cameraWeight w;
    w.xLock = false;
    // All four lanes differ, and the check on w below shows that a clone keeps a lane which
    // writing leaves out.
    w.offset = {1, 2, 3, 4};
    auto copy = std::dynamic_pointer_cast<cameraWeight>(w.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->xLock);
    // yLock was never set on the source, so true here is the default carried over.
    EXPECT_TRUE(copy->yLock);
    EXPECT_EQ(copy->offset.w, 4.0f);
    // Differs answers true even for a clone nobody has changed, so it can't serve as an equality
    // test.
    EXPECT_TRUE(w.Differs(*copy));

    EXPECT_NE(dynamic_cast<cameraWeightParser*>(FindParser(ct::cameraWeight)), nullptr);
    const auto* made = emptyObjFactory.Find(ct::cameraWeight);
    ASSERT_NE(made, nullptr);
    auto fresh = std::dynamic_pointer_cast<cameraWeight>((*made)->Create());
    ASSERT_NE(fresh, nullptr);
    // A component made from the registry starts with both axes locked, as one read from {} does.
    EXPECT_TRUE(fresh->xLock);
    EXPECT_TRUE(fresh->yLock);
}
