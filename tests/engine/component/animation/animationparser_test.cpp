/*
 * Sheet files and the "ct_animation" member are read, written and read back here against real
 * files in a scoped working directory. The fixture puts a sheet on disk, the code under test finds
 * it by bare name, and the resulting frames, component fields and reports are compared with
 * literals. Going the other way, a component is written into a JSON object whose compact text is
 * compared, so member order and number format count too. A TraceCapture has to exist before the
 * call whose reports are checked, since it records nothing made earlier. Everything depends on the
 * current directory, so two of these tests must not share one process at the same time.
 */
#include "engine/component/animation/animation.h"
#include "engine/component/animation/animationparser.h"
#include "engine/component/animation/animationsheet.h"
#include "engine/componentkeys.h"

#include "tests/engine/component/animation/animationtestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using animtest::Compact;
using animtest::ParseJson;
using animtest::TraceCapture;

namespace
{
// A sheet of `count` cells of 64 x 32 in rows of 8, on a 512 x 256 image.
std::string SheetText(int count)
{
    std::string cells;
    for (int i = 0; i < count; ++i)
    {
        // The comma goes in front of each cell but the first, so a count of 0 gives the valid
        // empty array and no trailing comma appears.
        if (i)
            cells += ",";
        // Cell 9 gets x = 9 % 8 * 64 = 64 and y = 9 / 8 * 32 = 32. The operators run left to right
        // and the division is an integer one, so y stays the same across a row; regrouping them
        // would break the grid.
        cells += R"({"filename": "f)" + std::to_string(i) + R"(", "frame": {"x": )" +
                 std::to_string(i % 8 * 64) + R"(, "y": )" + std::to_string(i / 8 * 32) +
                 R"(, "w": 64, "h": 32}, "rotated": false})";
    }
    return R"({"frames": [)" + cells +
           R"(], "meta": {"app": "x", "size": {"w": 512, "h": 256}, "scale": "1"}})";
}

// GoogleTest builds a new fixture for each test, so a sheet written by one test is not there for
// the next.
class AnimationFiles : public ::testing::Test
{
protected:
    testsupport::ScopedWorkingDir dir;

    void Sheet(const std::string& name, const std::string& text)
    {
        testsupport::WriteText(std::string(cAnimationSheetFolder) + name, text);
    }

    // A failure is recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value. The caller may therefore get null and has to check before using the result.
    std::shared_ptr<animation> Read(const std::string& json)
    {
        animationParser parser;
        // The temporary document dies at the end of this statement, so whatever is checked later
        // must have been copied into the component. The cast also yields null if the parser builds
        // another component type.
        auto a = std::dynamic_pointer_cast<animation>(parser.Parse(ParseJson(json)));
        EXPECT_NE(a, nullptr) << json;
        return a;
    }

    // Write adds the component as a member of an existing object, and a new Document is null, so
    // SetObject has to come first. The text returned includes the "ct_animation" wrapper.
    std::string Written(const std::shared_ptr<animation>& a)
    {
        rapidjson::Document d;
        d.SetObject();
        animationParser().Write(a, d);
        return Compact(d);
    }
};
} // namespace

TEST_F(AnimationFiles, SheetCellsInFileOrderAndTheSheetSize)
{
    Sheet("hero.json", SheetText(12));
    std::vector<animationFrame> frames;
    // Neither size can be -1 in the sheet, so the later checks prove that both outputs were really
    // stored.
    int32_t w = -1;
    int32_t h = -1;
    TraceCapture trace;
    EXPECT_TRUE(ParseAnimationJSONFile("hero.json", frames, w, h));
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(frames[0].x, 0);
    // Frame 9 is the second cell of the second row, which tells row and column apart: swapped
    // coordinates would give 32 and 64.
    EXPECT_EQ(frames[9].x, 64);
    EXPECT_EQ(frames[9].y, 32);
    EXPECT_EQ(frames[11].w, 64);
    EXPECT_EQ(frames[11].h, 32);
    // This has to be checked before the failing call below, which makes a report of its own.
    EXPECT_TRUE(trace.reports.empty());

    // The name is used as given: no extension is added.
    EXPECT_FALSE(ParseAnimationJSONFile("hero", frames, w, h));
    // The vector still held the 12 cells of the first call, so a failed read must clear it and not
    // just leave it alone.
    EXPECT_TRUE(frames.empty());
}

// Reading the same name repeatedly shows that no frames from an earlier read are served once the
// content differs.
TEST_F(AnimationFiles, ASheetIsReadAgainOnceItsFileChanges)
{
    std::vector<animationFrame> frames;
    int32_t w = 0;
    int32_t h = 0;
    Sheet("hero.json", SheetText(12));
    ASSERT_TRUE(ParseAnimationJSONFile("hero.json", frames, w, h));
    // Written again with the same length, then with another, then broken.
    std::string same = SheetText(12);
    // Both strings have 8 characters, so the file length stays the same and a comparison of sizes
    // alone would miss the change. The first match is cell 1; cell 9 also has x = 64 but comes
    // later and is left as it was.
    same.replace(same.find("\"x\": 64,"), 8, "\"x\": 65,");
    Sheet("hero.json", same);
    ASSERT_TRUE(ParseAnimationJSONFile("hero.json", frames, w, h));
    ASSERT_EQ(frames.size(), 12u);
    EXPECT_EQ(frames[1].x, 65);
    Sheet("hero.json", SheetText(3));
    ASSERT_TRUE(ParseAnimationJSONFile("hero.json", frames, w, h));
    EXPECT_EQ(frames.size(), 3u);

    // This is valid JSON with the wrong root. The frames of the last good version must not be kept
    // as a fallback.
    Sheet("hero.json", "[]");
    TraceCapture trace;
    EXPECT_FALSE(ParseAnimationJSONFile("hero.json", frames, w, h));
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(trace.reports.size(), 1u);

    // Under another working directory the same name is another file.
    testsupport::ScopedWorkingDir other;
    // The inner directory object is destroyed before the fixture's, so the two changes of
    // directory are undone in reverse order.
    Sheet("hero.json", SheetText(5));
    ASSERT_TRUE(ParseAnimationJSONFile("hero.json", frames, w, h));
    EXPECT_EQ(frames.size(), 5u);
}

TEST_F(AnimationFiles, AnUnusableSheetIsReportedAndGivesNoFrames)
{
    struct row
    {
        const char* what;
        const char* text; // null: no file
        const char* report;
    };
    // In the row with a fractional size, element 0 is good and element 1 is not. The report has to
    // name index 1, counted from zero, and the good cell is discarded with the rest of the sheet.
    const row rows[] = {
        {"missing file", nullptr, "Could not open file s.json in ParseAnimationJSONFile"},
        {"not JSON", "{\"frames\": [",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: it is not valid JSON"},
        {"root is an array", "[]",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: the root is not an object"},
        {"frames missing", R"({"meta": {"size": {"w": 1, "h": 1}}})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: \"frames\" is not an array"},
        {"frames as a hash",
         R"({"frames": {"a": {"frame": {"x": 0, "y": 0, "w": 1, "h": 1}}}, "meta": {"size": {"w": 1, "h": 1}}})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: \"frames\" is not an array"},
        {"a cell coordinate as text",
         R"({"frames": [{"frame": {"x": "0", "y": 0, "w": 1, "h": 1}}], "meta": {"size": {"w": 1, "h": 1}}})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: element 0 of \"frames\" has no "
         "\"frame\" with the integers x, y, w, h"},
        {"a fractional cell size",
         R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 1, "h": 1}}, {"frame": {"x": 0, "y": 0, "w": 1.5, "h": 1}}], "meta": {"size": {"w": 1, "h": 1}}})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: element 1 of \"frames\" has no "
         "\"frame\" with the integers x, y, w, h"},
        {"no meta", R"({"frames": []})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: \"meta\" has no \"size\" with the "
         "integers w and h"},
        {"size without h", R"({"frames": [], "meta": {"size": {"w": 4}}})",
         "The sheet file s.json cannot be used in ParseAnimationJSONFile: \"meta\" has no \"size\" with the "
         "integers w and h"},
    };
    for (const row& r : rows)
    {
        // Clears the tree that earlier rows wrote, so a row with null text finds no file. The path
        // is relative: the fixture's working directory is what keeps this away from real game
        // data.
        std::filesystem::remove_all("GameData");
        if (r.text)
            Sheet("s.json", r.text);
        // The outputs start with recognisable values because failure treats them differently: the
        // frames are emptied, while both sizes keep what the caller had. In the row whose size has
        // w = 4 but no h, w must still be 7, so neither may be stored until both are known.
        std::vector<animationFrame> frames{{1, 2, 3, 4}};
        int32_t w = 7;
        int32_t h = 9;
        TraceCapture trace;
        EXPECT_FALSE(ParseAnimationJSONFile("s.json", frames, w, h)) << r.what;
        EXPECT_TRUE(frames.empty()) << r.what;
        EXPECT_EQ(w, 7) << r.what;
        EXPECT_EQ(h, 9) << r.what;
        // A fatal check, because the lines below index the first report.
        ASSERT_EQ(trace.reports.size(), 1u) << r.what;
        EXPECT_EQ(trace.reports[0].text, r.report) << r.what;
        EXPECT_EQ(trace.reports[0].category, "AnimationParser") << r.what;
        EXPECT_EQ(trace.reports[0].level, 0) << r.what;
    }
}

TEST_F(AnimationFiles, ReadingBuildsThePlayingComponent)
{
    Sheet("hero.json", SheetText(12));
    TraceCapture trace;
    auto a = Read(R"({"animationJSONFile": "hero.json", "startingAnimation": "run",
        "set": [{"name": "run", "data": {"startingFrame": 4, "endFrame": 7, "isLooping": true, "frameDuration": 0.3}},
                {"name": "idle", "data": {"startingFrame": 0, "endFrame": 0, "isLooping": false, "frameDuration": 1}},
                {"name": "run", "data": {"startingFrame": 9, "endFrame": 11, "isLooping": false, "frameDuration": 2}}]})");
    // Read records a null result without stopping the test, so the test has to stop here itself.
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(trace.reports.empty());
    EXPECT_EQ(a->frames.size(), 12u);
    EXPECT_EQ(a->sheetWidth, 512);
    EXPECT_EQ(a->sheetHeight, 256);
    EXPECT_EQ(a->animationJSONFile, "hero.json");
    ASSERT_EQ(a->set.size(), 2u);
    EXPECT_EQ(a->set.at("run").startingFrame, 4u) << "of two entries with one name the first stays";
    EXPECT_TRUE(a->set.at("run").isLooping);
    // Reading also starts the run named by "startingAnimation", which puts the current frame at
    // that run's first frame, 4.
    EXPECT_EQ(a->currentFrame, 4u);
    // The value matches 0.3 divided by endFrame - startingFrame = 7 - 4 = 3. Dividing by the four
    // frames 4 to 7 would give 0.075.
    EXPECT_FLOAT_EQ(a->frameTimer, 0.1f);
    EXPECT_TRUE(a->playing);
    EXPECT_FALSE(a->finished);
    EXPECT_EQ(a->currentAnimation, "run");
}

TEST_F(AnimationFiles, ReadingReportsWhatItLeavesOut)
{
    struct row
    {
        const char* what;
        const char* json;
        size_t entries;
        std::string current;
        std::vector<std::string> reports;
    };
    // Being a std::string, this can be joined with the literal prefix in the rows below; two
    // literals cannot be added.
    const std::string entryFault =
        " of \"set\" needs \"name\" and \"data\" with \"isLooping\", \"frameDuration\", \"endFrame\" and "
        "\"startingFrame\"; it is left out";
    // A faulty part costs only itself: with element 0 broken, the entry "b" after it still gets
    // in, hence one entry. A starting name that the set does not hold is reported but still
    // becomes the current name, as the row with "set" as an object shows.
    const row rows[] = {
        {"empty", "{}", 0, "", {}},
        {"missing sheet",
         R"({"animationJSONFile": "nothing.json"})",
         0,
         "",
         {"Could not open file nothing.json in ParseAnimationJSONFile"}},
        {"sheet name as a number",
         R"({"animationJSONFile": 3})",
         0,
         "",
         {"ct_animation: \"animationJSONFile\" is not a string; no sheet is read"}},
        {"set as an object",
         R"({"set": {"name": "a"}, "startingAnimation": "a"})",
         0,
         "a",
         {"ct_animation: \"set\" is not an array; the set is empty",
          "Error creating the animation set for a"}},
        {"an entry without data",
         R"({"set": [{"name": "a"}, {"name": "b", "data": {"startingFrame": 0, "endFrame": 1, "isLooping": true, "frameDuration": 1}}]})",
         1,
         "",
         {"ct_animation: element 0" + entryFault}},
        {"an entry with a fractional frame",
         R"({"set": [{"name": "a", "data": {"startingFrame": 0.5, "endFrame": 1, "isLooping": true, "frameDuration": 1}}]})",
         0,
         "",
         {"ct_animation: element 0" + entryFault}},
        {"an entry with a string duration",
         R"({"set": [{"name": "a", "data": {"startingFrame": 0, "endFrame": 1, "isLooping": true, "frameDuration": "1"}}]})",
         0,
         "",
         {"ct_animation: element 0" + entryFault}},
        {"an entry without a name",
         R"({"set": [{"data": {"startingFrame": 0, "endFrame": 1, "isLooping": true, "frameDuration": 1}}]})",
         0,
         "",
         {"ct_animation: element 0" + entryFault}},
        {"an entry that is a number", R"({"set": [4]})", 0, "", {"ct_animation: element 0" + entryFault}},
        {"starting name as a number",
         R"({"startingAnimation": 2})",
         0,
         "",
         {"ct_animation: \"startingAnimation\" is not a string; nothing is started"}},
        {"not an object", "[1]", 0, "", {"ct_animation: the value is not an object; the animation is empty"}},
    };
    for (const row& r : rows)
    {
        // Each row gets its own capture, so reports of one row cannot be counted for another.
        TraceCapture trace;
        auto a = Read(r.json);
        // Read has already recorded the failure, so the remaining rows can still run.
        if (!a)
            continue;
        EXPECT_EQ(a->set.size(), r.entries) << r.what;
        EXPECT_EQ(a->currentAnimation, r.current) << r.what;
        EXPECT_TRUE(a->frames.empty()) << r.what;
        // Comparing the whole vectors pins the order and number of the reports as well as their
        // text.
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
    }
}

TEST_F(AnimationFiles, WritingStoresTheStartingRunAndTheSetInNameOrder)
{
    // The braces list first frame, last frame, duration and looping, whereas the file puts
    // "isLooping" before "frameDuration".
    animationSet set{{"walk", {2, 5, 0.1f, true}}, {"Jump", {0, 1, 0.3f, false}}};
    auto a = std::make_shared<animation>("walk", std::vector<animationFrame>{{0, 0, 1, 1}}, 4, 4, "hero.json",
                                         set);
    a->SetAnimation("Jump"); // the current run is not what is stored
    // The durations are the floats widened to double (0.3f is 0.300000011920928955...).
    EXPECT_EQ(
        Written(a),
        R"({"ct_animation":{"animationJSONFile":"hero.json","startingAnimation":"walk","set":[)"
        R"({"name":"Jump","data":{"startingFrame":0,"endFrame":1,"isLooping":false,"frameDuration":0.30000001192092898}},)"
        R"({"name":"walk","data":{"startingFrame":2,"endFrame":5,"isLooping":true,"frameDuration":0.10000000149011612}}]}})");

    // A default component still writes its three members, with empty values, and leaves none out.
    EXPECT_EQ(Written(std::make_shared<animation>()),
              R"({"ct_animation":{"animationJSONFile":"","startingAnimation":"","set":[]}})");
}

TEST_F(AnimationFiles, WrittenComponentsReadBackTheSame)
{
    Sheet("hero.json", SheetText(12));
    // Fractions without an exact binary form, a very small value and a large one: the double
    // written for each must narrow back to the identical float.
    const float durations[] = {0.1f, 1.0f / 3.0f, 0.016666666f, 1e-7f, 123456.789f};
    for (float duration : durations)
    {
        // 0xFFFFFFFF is what -1 becomes in an unsigned frame number. It is written as 4294967295,
        // beyond the signed 32-bit range, so the reader must accept the full unsigned range or
        // entry "b" would be lost.
        animationSet set{{"a", {3, 11, duration, true}}, {"b", {0xFFFFFFFFu, 2, duration * 2, false}}};
        // Built with no frames and zero sizes, so the 12 frames found after reading can have come
        // only from the sheet.
        auto a = std::make_shared<animation>("a", std::vector<animationFrame>{}, 0, 0, "hero.json", set);
        rapidjson::Document d;
        d.SetObject();
        animationParser().Write(a, d);
        // Parse takes the member's value and not the object around it, so the wrapper that Write
        // added is removed here.
        auto back = std::dynamic_pointer_cast<animation>(animationParser().Parse(d[ct::animation]));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->set.size(), 2u) << "a negative frame written as read stays readable";
        EXPECT_EQ(back->set["a"].frameDuration, duration) << "the float survives exactly";
        EXPECT_EQ(back->set["b"].frameDuration, duration * 2);
        EXPECT_EQ(back->set["b"].startingFrame, 0xFFFFFFFFu);
        EXPECT_EQ(back->startingAnimation, "a");
        EXPECT_EQ(back->frames.size(), 12u) << "the frames come back from the sheet file";
        EXPECT_TRUE(AnimationSetsEqual(back->set, a->set));
        EXPECT_EQ(back->currentFrame, 3u);
    }
}
