/*
 * Checks where a trace ends up: in a log file per category and level, in a message box for level
 * 0, or on one of two console streams. The fixture swaps the box presenter and both console
 * handles for captures, and each test calls Trace or TraceHResult and reads back files, boxes and
 * streams. Those hooks are process-wide state, so TearDown has to put them back. Trace doesn't
 * create a category's folder, so tests that expect a log make the folder first.
 */
#include "engine/trace.h"
#include "platform/status/statustext.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <thread>

using testsupport::ReadText;
using testsupport::ScopedWorkingDir;

namespace
{

struct shownBox
{
    std::string text, title;
};

// Captures boxes instead of showing them, and the two console streams.
class TraceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds `this`, so the presenter must be removed before the fixture goes away.
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string& title) {
            boxes.push_back({text, title});
        });
        traceConsoleHandles[0] = std::tmpfile();
        traceConsoleHandles[1] = std::tmpfile();
        // Kept because a test empties the list.
        savedChannels = traceConsoleChannels;
    }
    void TearDown() override
    {
        platform::SetMessageBoxPresenter(nullptr);
        for (std::FILE*& h : traceConsoleHandles)
        {
            std::fclose(h);
            h = nullptr;
        }
        traceConsoleChannels = savedChannels;
    }

    // Returns everything written to one stream since SetUp, not just what is new. Reading to the
    // end leaves the position there, so later traces append: the second stream reads "verbose"
    // first, then "verbose" and "all".
    static std::string Console(int index)
    {
        std::FILE* f = traceConsoleHandles[index];
        std::fflush(f);
        std::rewind(f);
        std::string out;
        for (int c; (c = std::fgetc(f)) != EOF;)
            out.push_back(static_cast<char>(c));
        return out;
    }

    ScopedWorkingDir dir;
    std::vector<shownBox> boxes;
    std::vector<std::string> savedChannels;
};

} // namespace

TEST_F(TraceTest, EachLevelAppendsToItsOwnFile)
{
    std::filesystem::create_directories("GameData/Logs/Engine");
    struct Case
    {
        int level;
        const char* file;
    } cases[] = {
        {0, "Trace_Error.log"}, {1, "Trace_Debug.log"}, {2, "Trace_Verbose.log"},
        {7, "Trace_Given_Incorect_Lvl.log"}, {-1, "Trace_Given_Incorect_Lvl.log"},
    };
    for (const Case& c : cases)
    {
        Trace(c.level, "first", "Engine");
        Trace(c.level, "second", "Engine");
        EXPECT_EQ(TraceLogPath(c.level, "Engine"), std::string("GameData/Logs/Engine/") + c.file);
    }
    EXPECT_EQ(ReadText("GameData/Logs/Engine/Trace_Error.log"), "first\nsecond\n");
    EXPECT_EQ(ReadText("GameData/Logs/Engine/Trace_Debug.log"), "first\nsecond\n");
    EXPECT_EQ(ReadText("GameData/Logs/Engine/Trace_Verbose.log"), "first\nsecond\n");
    // Levels 7 and -1 share the file for unknown levels, hence both pairs of lines.
    EXPECT_EQ(ReadText("GameData/Logs/Engine/Trace_Given_Incorect_Lvl.log"), "first\nsecond\nfirst\nsecond\n");
    // Only errors show a box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "first\n");
    EXPECT_EQ(boxes[0].title, "ERROR");
}

TEST_F(TraceTest, AMissingFolderWritesNothingButTheBoxStillShows)
{
    Trace(0, "x", "Engine");
    EXPECT_FALSE(std::filesystem::exists("GameData/Logs/Engine"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "x\n");
}

// A report raised every step must not raise a box every step: a text shows its box once
// in a run, whatever its category, and every repeat still reaches the log.
TEST_F(TraceTest, ATextAlreadyShownIsLoggedWithoutASecondBox)
{
    std::filesystem::create_directories("GameData/Logs/Engine");
    std::filesystem::create_directories("GameData/Logs/Animation");
    // The steps write "step 0", "step 1" and "step 0" again. Together with the repeated animation
    // text that makes six log lines but only three different texts, so three boxes.
    for (int step = 0; step < 3; ++step)
    {
        Trace(0, "no animation \"run\"", "Engine");
        Trace(0, "step " + std::to_string(step % 2), "Engine");
    }
    // Another category gets its own log line, but the text was already shown, so the box count
    // stays at three.
    Trace(0, "no animation \"run\"", "Animation");
    EXPECT_EQ(ReadText("GameData/Logs/Engine/Trace_Error.log"),
              "no animation \"run\"\nstep 0\nno animation \"run\"\nstep 1\nno animation \"run\"\nstep 0\n");
    EXPECT_EQ(ReadText("GameData/Logs/Animation/Trace_Error.log"), "no animation \"run\"\n");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "no animation \"run\"\n");
    EXPECT_EQ(boxes[1].text, "step 0\n");
    EXPECT_EQ(boxes[2].text, "step 1\n");

    // Only the box is held back: other levels echo as before, and a forgotten text shows again.
    Trace(1, "no animation \"run\"", "sound");
    EXPECT_EQ(Console(0), "no animation \"run\"\n");
    ForgetShownReports();
    Trace(0, "step 0", "Engine");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].text, "step 0\n");
}

TEST_F(TraceTest, ConsoleEchoFollowsTheChannels)
{
    Trace(1, "snd", "sound");
    Trace(1, "eng", "Engine");
    Trace(2, "verbose", "sound");
    Trace(9, "odd", "sound");
    // "eng" is missing because Engine is not among the default channels. Level 9 puts a fixed
    // notice on the first stream in place of its own text, with no line break.
    EXPECT_EQ(Console(0), "snd\nTrace Given Incorrect Lvl");
    EXPECT_EQ(Console(1), "verbose\n");

    traceConsoleChannels.clear(); // an empty channel list echoes every category
    Trace(2, "all", "Engine");
    EXPECT_EQ(Console(1), "verbose\nall\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TraceTest, TraceHResultAddsTheStatusTextAndReportsOnlyErrors)
{
    // With the folder in place, the missing debug log at the end proves that level 1 wrote
    // nothing, rather than that it had nowhere to write.
    std::filesystem::create_directories("GameData/Logs/gpu");
    platform::RegisterStatusText(-7, "The shader did not compile.");
    // Status 0 adds no text, yet the message is still logged and boxed.
    TraceHResult(0, "m", "gpu", 0);
    TraceHResult(0, "m", "gpu", -7);
    TraceHResult(1, "quiet", "gpu", -7);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "m\n");
    EXPECT_EQ(boxes[1].text, "m\n\nError: The shader did not compile.\n");
    EXPECT_EQ(ReadText("GameData/Logs/gpu/Trace_Error.log"), "m\nm\n\nError: The shader did not compile.\n");
    EXPECT_FALSE(std::filesystem::exists("GameData/Logs/gpu/Trace_Debug.log"));
}

TEST_F(TraceTest, ADiverterTakesTheReportsOfItsThreadOnly)
{
    std::vector<std::string> diverted;
    std::thread worker([&] {
        // Set inside the worker, because a diverter belongs to the thread that installs it.
        SetThreadTraceDiverter([&](int, const std::string& m, const std::string&) { diverted.push_back(m); });
        Trace(0, "from worker", "LvlMngr");
    });
    // Joined before `diverted` is read, so the vector needs no lock.
    worker.join();
    Trace(0, "from main", "LvlMngr");
    // The worker's report went to the diverter alone; the single box below is the main thread's.
    EXPECT_EQ(diverted, std::vector<std::string>{"from worker"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "from main\n");
}
