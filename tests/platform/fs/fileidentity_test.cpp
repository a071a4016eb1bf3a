/*
 * Checks that IdentifyRegularFile gives equal values for an unchanged file, different ones after a
 * rewrite or for another file, and none for what is not a regular file.
 */
#include "platform/fs/fileidentity.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileIdentity, TheSameFileAnswersAlikeAndARewriteOrAnotherFileDoesNot)
{
    testsupport::ScopedWorkingDir dir;
    testsupport::WriteText("sheet.json", "{}");
    testsupport::WriteText("other.json", "{}");
    const auto first = platform::IdentifyRegularFile("sheet.json");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(platform::IdentifyRegularFile("sheet.json"), first);
    EXPECT_NE(platform::IdentifyRegularFile("other.json"), first);

    // The text grows from 2 to 14 bytes, so the change shows in the size even if both writes share
    // a timestamp.
    testsupport::WriteText("sheet.json", "{\"frames\": []}");
    EXPECT_NE(platform::IdentifyRegularFile("sheet.json"), first);
}

TEST(FileIdentity, OnlyARegularFileNamedExactlyHasOne)
{
    testsupport::ScopedWorkingDir dir;
    std::filesystem::create_directory("Sheets");
    testsupport::WriteText("Sheets/run.json", "{}");
    EXPECT_FALSE(platform::IdentifyRegularFile("Sheets").has_value());
    // Unlike a data path, the name is not matched across case: the folder is Sheets.
    EXPECT_FALSE(platform::IdentifyRegularFile("sheets/run.json").has_value());
    EXPECT_FALSE(platform::IdentifyRegularFile("Sheets/missing.json").has_value());
    EXPECT_TRUE(platform::IdentifyRegularFile("Sheets/run.json").has_value());
}
