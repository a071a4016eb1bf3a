// The line rule of the event and bus list file.
#include "engine/audio/guidslist.h"
#include "engine/trace.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
using paths = std::vector<std::string>;

TEST(GuidsList, LinesGiveTheTextAfterTheFirstBlankUntilALineWithoutOne)
{
    struct row
    {
        const char* name;
        std::string text;
        paths expected;
    };
    // Taken together, the rows say that a line yields what follows its first blank, less one CR at
    // its end, and that the first line without a blank stops the reading even if good lines
    // follow.
    const row rows[] = {
        {"plain lines", "{a} event:/x\n{b} bus:/y\n", {"event:/x", "bus:/y"}},
        {"no line feed at the end", "{a} event:/x\n{b} bus:/y", {"event:/x", "bus:/y"}},
        {"an empty third line ends the list",
         "{a} event:/x\n{b} bus:/y\n\n{c} event:/z\n",
         {"event:/x", "bus:/y"}},
        {"a line without a blank ends it too", "{a} event:/x\n{b}event:/y\n{c} event:/z\n", {"event:/x"}},
        {"a second blank stays in the path", "{a} event:/two words\n", {"event:/two words"}},
        {"a blank right at the start", " event:/x\n", {"event:/x"}},
        {"nothing after the blank", "{a} \n{b} event:/x\n", {"", "event:/x"}},
        {"CR LF line ends", "{a} event:/x\r\n{b} bus:/y\r\n", {"event:/x", "bus:/y"}},
        {"only one CR is dropped", "{a} event:/x\r\r\n", {"event:/x\r"}},
        {"a CR elsewhere stays", "{a} event:/x\ry\n", {"event:/x\ry"}},
        {"a lone CR line ends the list", "{a} event:/x\r\n\r\n{b} event:/y\r\n", {"event:/x"}},
        {"an empty file", "", {}},
    };
    for (const row& r : rows)
    {
        testsupport::ScopedWorkingDir dir;
        testsupport::WriteText("GameData/Sound/GUIDs.txt", r.text);
        // Comparing whole lists checks both the order and the stopping point. EXPECT lets the loop
        // go on, so the row's name is needed to tell failures apart.
        EXPECT_EQ(ReadGuidsPaths("GameData/Sound/GUIDs.txt"), r.expected) << r.name;
    }
}

TEST(GuidsList, AMissingFileGivesNothingAndTheFolderIsFoundWhateverItsCase)
{
    testsupport::ScopedWorkingDir dir;
    EXPECT_TRUE(ReadGuidsPaths("GameData/Sound/GUIDs.txt").empty());
    // Only the folders differ in case from the path asked for; the file's own name matches
    // exactly.
    testsupport::WriteText("gamedata/sound/GUIDs.txt", "{a} event:/x\n");
    EXPECT_EQ(ReadGuidsPaths("GameData/Sound/GUIDs.txt"), paths{"event:/x"});
}

// A FIFO would block the start in its opening, a link to a device would never end.
TEST(GuidsList, WhatIsNoFileGivesNothingAtOnceAndIsReported)
{
    testsupport::ScopedWorkingDir dir;
    std::filesystem::create_directories("GameData/Sound");
    // Without the FIFO the loop would be testing a missing file, so the test stops if it cannot be
    // made.
    ASSERT_EQ(::mkfifo("GameData/Sound/fifo.txt", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "GameData/Sound/zero.txt");
    std::filesystem::create_directories("GameData/Sound/folder.txt");
    for (const char* file :
         {"GameData/Sound/fifo.txt", "GameData/Sound/zero.txt", "GameData/Sound/folder.txt"})
    {
        std::vector<std::string> reports;
        SetThreadTraceDiverter([&reports](int, const std::string& message, const std::string& category)
                               { reports.push_back(category + ": " + message); });
        EXPECT_TRUE(ReadGuidsPaths(file).empty()) << file;
        // The diverter holds a reference to this round's vector, so it must go before the vector
        // does. It is removed ahead of the ASSERT because a failing one leaves the test at once.
        SetThreadTraceDiverter(nullptr);
        // An ASSERT here keeps reports[0] from being read when nothing was reported.
        ASSERT_EQ(reports.size(), 1u) << file;
        // Searching for a part leaves the message free to go on, for instance with a reason.
        EXPECT_NE(reports[0].find(std::string("sound: The sound list \"") + file + "\" was not read"),
                  std::string::npos)
            << reports[0];
    }
}
} // namespace
