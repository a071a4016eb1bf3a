/*
 * Checks what ReadDataFile and DataFolder::Read return, put in the output string and report for
 * regular files, links, missing files and things that must not be read. The fixture gives each
 * test its own working directory and collects the reports, so a test can check both the status and
 * whether anything was logged. The last test uses ReadDataFile as the reference and holds
 * DataFolder to the same results.
 */
#include "platform/fs/datafile.h"
#include "platform/report/report.h"
#include "tests/support/tempdir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::DataFileStatus;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{
class DataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink captures this, so reports land in the running test's own list as the category,
        // a colon and the message.
        platform::SetReportSink([this](int, const std::string& message, const std::string& category)
                                { reports.push_back(category + ": " + message); });
    }
    // The sink points into the fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { platform::SetReportSink(nullptr); }

    ScopedWorkingDir dir;
    std::vector<std::string> reports;
};

// The 16 is the byte limit quoted in the refusal text, and "tests" is the category in front of
// each report.
constexpr platform::DataFileKind kSmall{"small file", 16, 1, "tests"};
} // namespace

TEST_F(DataFileTest, ReadsRegularFilesAndLinksToThemWhole)
{
    // The length is given because the zero byte would otherwise end the string after one
    // character; all three bytes must come back.
    WriteText("Data/file.bin", std::string("a\0b", 3));
    // A link's target is relative to the folder that holds the link, so file.bin here means
    // Data/file.bin.
    std::filesystem::create_symlink("file.bin", "Data/link.bin");
    for (const char* path : {"Data/file.bin", "data//FILE.bin", "Data/link.bin"})
    {
        // Old text in the output shows a read that appends to it or leaves it alone.
        std::string contents = "stale";
        EXPECT_EQ(platform::ReadDataFile(path, kSmall, contents), DataFileStatus::Ok) << path;
        EXPECT_EQ(contents, std::string("a\0b", 3)) << path;
    }
    EXPECT_TRUE(reports.empty());
}

// A backslash separates folders in a data path, even where a file's own name holds one.
TEST_F(DataFileTest, ABackslashIsASeparatorEvenBesideAFileOfThatName)
{
    WriteText("Data/file.bin", "in the folder");
    // To the file system a backslash is an ordinary character, so this creates one file in the
    // working directory, not one inside Data.
    WriteText("Data\\file.bin", "beside it");
    std::string contents;
    EXPECT_EQ(platform::ReadDataFile("Data\\file.bin", kSmall, contents), DataFileStatus::Ok);
    EXPECT_EQ(contents, "in the folder");
}

TEST_F(DataFileTest, AMissingFileIsNotReported)
{
    std::string contents;
    std::string reason;
    EXPECT_EQ(platform::ReadDataFile("absent.bin", kSmall, contents, &reason), DataFileStatus::Missing);
    // A missing parent folder counts as Missing just like a missing file, and the reason argument
    // may be left out.
    EXPECT_EQ(platform::ReadDataFile("absent/under.bin", kSmall, contents), DataFileStatus::Missing);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(reports.empty());
}

// Each is refused on the opened descriptor, before a byte is read: a FIFO would block the
// open and a link to /dev/zero would never end.
TEST_F(DataFileTest, WhatIsNoRegularFileOrTooLargeIsRefusedUnreadAndReportedByName)
{
    std::filesystem::create_directories("folder.bin");
    ASSERT_EQ(::mkfifo("fifo.bin", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.bin");
    // One byte past the limit and exactly on it: 17 is refused and 16 is read, so the limit itself
    // is allowed.
    WriteText("large.bin", std::string(17, 'x'));
    WriteText("limit.bin", std::string(16, 'x'));
    struct Case
    {
        const char* path;
        DataFileStatus status;
        const char* reason;
    } cases[] = {
        {"folder.bin", DataFileStatus::Refused, "folder"},
        {"fifo.bin", DataFileStatus::Refused, "FIFO"},
        {"zero.bin", DataFileStatus::Refused, "device"},
        {"large.bin", DataFileStatus::Refused, "17 bytes, more than the 16 a small file may"},
        {"limit.bin", DataFileStatus::Ok, ""},
    };
    for (const Case& c : cases)
    {
        // The reports belong to the fixture and would otherwise pile up from case to case,
        // breaking the count of one below.
        reports.clear();
        std::string contents;
        std::string reason;
        EXPECT_EQ(platform::ReadDataFile(c.path, kSmall, contents, &reason), c.status) << c.path;
        if (c.status == DataFileStatus::Ok)
        {
            EXPECT_TRUE(reports.empty()) << c.path;
            continue;
        }
        EXPECT_TRUE(contents.empty()) << c.path;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // One refusal makes one report. The assertion also guards the index into reports that
        // follows.
        ASSERT_EQ(reports.size(), 1u) << c.path;
        EXPECT_NE(reports[0].find(std::string("tests: The small file \"") + c.path + "\" was not read"),
                  std::string::npos)
            << reports[0];
    }
}

// A folder's files read by name give what a read of the folder's path and the name gives,
// reports naming that path, whatever case the folder or the name is written in.
TEST_F(DataFileTest, AFolderReadsItsFilesByNameAsTheirPathsRead)
{
    WriteText("Data/Level/file.bin", "file");
    WriteText("Data/Level/Other.bin", "other");
    WriteText("Data/Level/Under/deep.bin", "deep");
    WriteText("Data/Level/big.bin", std::string(17, 'x'));
    ASSERT_EQ(::mkfifo("Data/Level/fifo.bin", 0600), 0);
    // The status and contents hold for the two spellings of the folder that exists; the absent
    // folder is compared with the path read alone.
    struct Case
    {
        const char* name;
        DataFileStatus status;
        const char* contents;
    } cases[] = {
        {"file.bin", DataFileStatus::Ok, "file"},
        {"OTHER.bin", DataFileStatus::Ok, "other"}, // resolved as a path is
        {"Under/deep.bin", DataFileStatus::Ok, "deep"},
        {"absent.bin", DataFileStatus::Missing, ""},
        {"Under", DataFileStatus::Refused, ""},
        {"fifo.bin", DataFileStatus::Refused, ""},
        {"big.bin", DataFileStatus::Refused, ""},
    };
    for (const char* folderPath : {"Data/Level", "data/LEVEL", "Data/Absent"})
    {
        const platform::DataFolder folder(folderPath);
        // Path() gives back the spelling it was built with, not the resolved one, which lets
        // reports name the path as the caller wrote it.
        EXPECT_EQ(folder.Path(), folderPath);
        for (const Case& c : cases)
        {
            const std::string path = std::string(folderPath) + "/" + c.name;
            std::string byPath = "stale";
            std::string byName = "stale";
            std::string reasonByPath;
            std::string reasonByName;
            reports.clear();
            const DataFileStatus expected = platform::ReadDataFile(path, kSmall, byPath, &reasonByPath);
            // Copied before the list is cleared, so the reports of the second read can be compared
            // with those of the first.
            const std::vector<std::string> reportsByPath = reports;
            reports.clear();
            EXPECT_EQ(folder.Read(c.name, kSmall, byName, &reasonByName), expected) << path;
            EXPECT_EQ(byName, byPath) << path;
            EXPECT_EQ(reasonByName, reasonByPath) << path;
            EXPECT_EQ(reports, reportsByPath) << path;
            // Under Data/Absent the table does not apply, since names such as file.bin do not
            // exist there; the agreement checked above is the whole test.
            if (std::string(folderPath) != "Data/Absent")
            {
                EXPECT_EQ(expected, c.status) << path;
                EXPECT_EQ(byName, c.contents) << path;
            }
        }
    }
}
