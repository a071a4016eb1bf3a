/*
 * Checks what WriteJsonFile leaves on disk and which JsonFileStatus ReadJsonFile returns, using
 * real files in a temporary working directory. Write tests build a rapidjson document, save it
 * under a relative path and compare the file's exact text; read tests put raw text or a special
 * file in place and compare the status. The fixture routes message boxes into reports, so each
 * test can also tell whether a failure was shown to the user or only returned.
 */
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "platform/fs/datapath.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::ReadText;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{
class JsonFileTest : public ::testing::Test
{
protected:
    // The presenter captures this, so TearDown has to clear it before the fixture is destroyed;
    // otherwise a later message box would write into a dead vector.
    void SetUp() override
    {
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { reports.push_back(text); });
    }
    void TearDown() override { platform::SetMessageBoxPresenter(nullptr); }

    // GoogleTest builds a new fixture object for each test, so files from one test can't upset the
    // directory counts in another.
    ScopedWorkingDir dir;
    std::vector<std::string> reports;
};
} // namespace

TEST_F(JsonFileTest, WritesPrettyWithFourSpacesAndWidenedFloats)
{
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    jsonwrite::AddString(doc, "name", "box", a);
    // 0.8f has no exact binary form. Widened to double, it prints as 0.800000011920929, which is
    // the text expected below.
    jsonwrite::AddFloat(doc, "f", 0.8f, a);
    jsonwrite::AddInt(doc, "i", 3, a);
    rapidjson::Value list(rapidjson::kArrayType);
    list.PushBack(rapidjson::Value("A", a), a);
    jsonwrite::AddValue(doc, "levels", list, a);

    ASSERT_TRUE(WriteJsonFile("out.json", doc));
    EXPECT_EQ(ReadText("out.json"), "{\n"
                                    "    \"name\": \"box\",\n"
                                    "    \"f\": 0.800000011920929,\n"
                                    "    \"i\": 3,\n"
                                    "    \"levels\": [\n"
                                    "        \"A\"\n"
                                    "    ]\n"
                                    "}");
    EXPECT_TRUE(reports.empty());
}

TEST_F(JsonFileTest, AFailedWriteKeepsTheOldFileAndIsReported)
{
    WriteText("keep.json", "{\"old\": true}");
    rapidjson::Document doc;
    doc.SetObject();
    // JSON has no NaN and RapidJSON's writer refuses it by default, so the failure comes while the
    // document is being serialised, not when the file is opened.
    jsonwrite::AddFloat(doc, "bad", std::nanf(""), doc.GetAllocator());

    EXPECT_FALSE(WriteJsonFile("keep.json", doc));
    EXPECT_EQ(ReadText("keep.json"), "{\"old\": true}");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("keep.json"), std::string::npos);
    // No temporary file is left beside it.
    size_t entries = 0;
    // The iterator skips "." and ".." but does return dot files, so a count of 1 means keep.json
    // is alone.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("."))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(JsonFileTest, AMissingFolderIsReportedAndNothingIsCreated)
{
    rapidjson::Document doc;
    doc.SetObject();
    EXPECT_FALSE(WriteJsonFile("NoFolder/out.json", doc));
    EXPECT_FALSE(std::filesystem::exists("NoFolder"));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(JsonFileTest, ReplacingAFileGoesThroughTheCaseInsensitivePath)
{
    WriteText("GameData/ShaderData/warpShader", "{}");
    rapidjson::Document doc;
    doc.SetObject();
    jsonwrite::AddInt(doc, "v", 1, doc.GetAllocator());
    // The path differs from the existing one in case and has doubled slashes. The save must land
    // in the existing file; the last check would catch a second folder created beside it on a
    // case-sensitive file system.
    ASSERT_TRUE(WriteJsonFile("Gamedata//ShaderData//warpShader", doc));
    EXPECT_EQ(ReadText("GameData/ShaderData/warpShader"), "{\n    \"v\": 1\n}");
    EXPECT_FALSE(std::filesystem::exists("Gamedata"));
}

TEST_F(JsonFileTest, ReadTellsMissingFromMalformed)
{
    WriteText("good.json", "{\"a\": [1, 2]}");
    // The trailing comma makes this invalid. The empty file opens but holds no value, so it counts
    // as Malformed rather than CannotOpen.
    WriteText("bad.json", "{\"a\": [1, 2,]}");
    WriteText("empty.json", "");
    struct Case
    {
        const char* path;
        JsonFileStatus status;
    } cases[] = {
        {"good.json", JsonFileStatus::Ok},
        {"bad.json", JsonFileStatus::Malformed},
        {"empty.json", JsonFileStatus::Malformed},
        {"absent.json", JsonFileStatus::CannotOpen},
    };
    for (const Case& c : cases)
    {
        rapidjson::Document doc;
        EXPECT_EQ(ReadJsonFile(c.path, doc), c.status) << c.path;
    }
    // Neither failure raises a box here; the caller learns of it from the status alone.
    EXPECT_TRUE(reports.empty());
}

TEST_F(JsonFileTest, WhatIsNoFileIsRefusedAndReportedByName)
{
    std::filesystem::create_directories("folder.json");
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so a reader that didn't check the file type first would hang here instead of failing.
    ASSERT_EQ(::mkfifo("fifo.json", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.json");
    for (const char* path : {"folder.json", "fifo.json", "zero.json"})
    {
        // Cleared on each pass so that the count of one applies to this path alone.
        reports.clear();
        rapidjson::Document doc;
        EXPECT_EQ(ReadJsonFile(path, doc), JsonFileStatus::CannotOpen) << path;
        ASSERT_EQ(reports.size(), 1u) << path;
        EXPECT_NE(reports[0].find(std::string("\"") + path + "\""), std::string::npos) << reports[0];
    }
}

TEST_F(JsonFileTest, DeepNestingIsMalformedNotAStackOverflow)
{
    // The limit is inclusive: cMaxJsonNesting levels parse, one more is Malformed. The last case
    // ends its string with an escaped quote, which must not be taken for the closing one.
    struct Case
    {
        std::string text;
        JsonFileStatus status;
    } cases[] = {
        {std::string(200000, '['), JsonFileStatus::Malformed},
        {std::string(200000, '[') + std::string(200000, ']'), JsonFileStatus::Malformed},
        {std::string(100000, '{'), JsonFileStatus::Malformed},
        {std::string(cMaxJsonNesting + 1, '[') + std::string(cMaxJsonNesting + 1, ']'),
         JsonFileStatus::Malformed},
        {std::string(cMaxJsonNesting, '[') + std::string(cMaxJsonNesting, ']'), JsonFileStatus::Ok},
        // Brackets inside strings are text, not nesting.
        {"{\"a\": \"" + std::string(100000, '[') + "\\\"\"}", JsonFileStatus::Ok},
    };
    for (const Case& c : cases)
    {
        WriteText("deep.json", c.text);
        rapidjson::Document doc;
        // Only the first 40 characters are printed, since some texts are hundreds of thousands
        // long.
        EXPECT_EQ(ReadJsonFile("deep.json", doc), c.status) << c.text.substr(0, 40);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(JsonFileTest, TheSaveTemporaryIsNeverListedAndAStaleOneGoesAtTheNextSave)
{
    // What a save cut short leaves beside the file.
    WriteText(".thing.json.saving", "{\"half\": ");
    WriteText("thing.json", "{}");
    const auto listed = platform::ListDirectory(".");
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, std::vector<std::string>{"thing.json"});

    rapidjson::Document doc;
    doc.SetObject();
    jsonwrite::AddInt(doc, "v", 2, doc.GetAllocator());
    ASSERT_TRUE(WriteJsonFile("thing.json", doc));
    EXPECT_EQ(ReadText("thing.json"), "{\n    \"v\": 2\n}");
    std::vector<std::string> entries;
    // Reads the directory directly because ListDirectory hides the temporary file and so couldn't
    // show that it is gone.
    for (auto& e : std::filesystem::directory_iterator("."))
        entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"thing.json"});
    EXPECT_TRUE(reports.empty());
}
