// The warp pass's parameter file, read at start-up and written by the editor's save.
#include "engine/graphics/postprocesspasses.h"
#include "engine/graphics/shader.h"

#include "tests/engine/graphics/reportcapture.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

const char* const cFolder = "Gamedata//ShaderData//";

// The warp shader's file operations work on the global block and need no device.
void LoadWarpParameters(const std::string& folder, warpParameterBlock& block)
{
    warpParameters = block;
    warpShader(std::string(), std::string(), nullptr, 0, "nonWarpEntityTextureRT").LoadParameters(folder);
    block = warpParameters;
}

void SaveWarpParameters(const std::string& folder, const warpParameterBlock& block)
{
    warpParameters = block;
    warpShader(std::string(), std::string(), nullptr, 0, "nonWarpEntityTextureRT").SaveParameters(folder);
}

// The block as it stands once the warp pass is registered and before any file is read.
warpParameterBlock Registered()
{
    warpParameterBlock block;
    block.warpThickness = 1.0f;
    return block;
}

struct values
{
    float thickness, distance, colorStrength, minColor, maxColor;
};

void ExpectBlock(const warpParameterBlock& block, const values& v)
{
    EXPECT_FLOAT_EQ(block.warpThickness, v.thickness);
    EXPECT_FLOAT_EQ(block.warpDistance, v.distance);
    EXPECT_FLOAT_EQ(block.warpColorStrength, v.colorStrength);
    EXPECT_FLOAT_EQ(block.minColorValue, v.minColor);
    EXPECT_FLOAT_EQ(block.maxColorValue, v.maxColor);
    EXPECT_EQ(block.padding[0], 0.0f);
    EXPECT_EQ(block.padding[1], 0.0f);
    EXPECT_EQ(block.padding[2], 0.0f);
}

class WarpParameterFile : public ::testing::Test
{
protected:
    void Write(const std::string& text) { testsupport::WriteText("GameData/ShaderData/warpShader", text); }

    testsupport::ScopedWorkingDir dir;
    graphicstest::ReportCapture reports;
};

TEST_F(WarpParameterFile, AbsentFileLeavesTheRegisteredValuesWithoutAReport)
{
    std::filesystem::create_directories("GameData/ShaderData");
    warpParameterBlock block = Registered();
    LoadWarpParameters(cFolder, block);
    ExpectBlock(block, {1, 0, 0, 0, 0});
    EXPECT_TRUE(reports.messages.empty());

    // No data folder at all is just as quiet.
    std::filesystem::remove_all("GameData");
    LoadWarpParameters(cFolder, block);
    ExpectBlock(block, {1, 0, 0, 0, 0});
    EXPECT_TRUE(reports.messages.empty());
}

struct loadCase
{
    const char* name;
    const char* text;
    values expected;
    size_t reportCount;
};

// Every case starts from the registered block (1, 0, 0, 0, 0).
const loadCase cLoadCases[] = {
    {"partial", R"({"warpDistance": 2})", {1, 2, 0, 0, 0}, 0},
    {"all five, integers and reals",
     R"({"warpDistance": 3, "warpThickness": 0.5, "warpColorStrength": -2, "minColorValue": 0.125, "maxColorValue": 4294967296})",
     {0.5f, 3, -2, 0.125f, 4294967296.0f},
     0},
    {"other members ignored",
     R"({"ghost": true, "maxColorValue": 0.75, "extra": {"x": 1}})",
     {1, 0, 0, 0, 0.75f},
     0},
    {"first of duplicate names", R"({"warpDistance": 5, "warpDistance": 9})", {1, 5, 0, 0, 0}, 0},
    {"not an object", R"([1, 2, 3])", {1, 0, 0, 0, 0}, 1},
    {"a bare number", R"(7)", {1, 0, 0, 0, 0}, 1},
    {"not JSON", R"({"warpDistance": 2,)", {1, 0, 0, 0, 0}, 1},
    {"empty file", "", {1, 0, 0, 0, 0}, 1},
    {"a member that is no number is skipped, the rest apply",
     R"({"warpDistance": "far", "warpThickness": 2, "minColorValue": null, "maxColorValue": [1]})",
     {2, 0, 0, 0, 0},
     3},
    // Infinity would make every later save of the file fail.
    {"a number past the float range is skipped", R"({"warpDistance": 1e39, "warpThickness": 2})", {2, 0, 0, 0, 0}, 1},
};

TEST_F(WarpParameterFile, LoadTable)
{
    for (const loadCase& c : cLoadCases)
    {
        SCOPED_TRACE(c.name);
        reports.messages.clear();
        Write(c.text);
        warpParameterBlock block = Registered();
        LoadWarpParameters(cFolder, block);
        ExpectBlock(block, c.expected);
        EXPECT_EQ(reports.messages.size(), c.reportCount);
    }
}

TEST_F(WarpParameterFile, LowerCaseSpellingFindsTheDataFolderForLoadAndSave)
{
    Write(R"({"warpDistance": 2})");
    warpParameterBlock block = Registered();
    LoadWarpParameters("Gamedata//ShaderData//", block);
    ExpectBlock(block, {1, 2, 0, 0, 0});

    block.maxColorValue = 0.5f;
    SaveWarpParameters("Gamedata//ShaderData//", block);
    // The save replaced the real file and made no second folder beside it.
    EXPECT_FALSE(std::filesystem::exists("Gamedata"));
    warpParameterBlock reread = Registered();
    LoadWarpParameters(cFolder, reread);
    ExpectBlock(reread, {1, 2, 0, 0, 0.5f});
    EXPECT_TRUE(reports.messages.empty());
}

TEST_F(WarpParameterFile, SaveWritesAllFiveInFileOrderWithWidenedDigits)
{
    Write(R"({"warpDistance": 2})");
    warpParameterBlock block = Registered();
    LoadWarpParameters(cFolder, block);
    block.warpColorStrength = 0.1f;
    block.minColorValue = -0.8f;
    SaveWarpParameters(cFolder, block);
    EXPECT_EQ(testsupport::ReadText("GameData/ShaderData/warpShader"),
              "{\n"
              "    \"warpDistance\": 2.0,\n"
              "    \"warpThickness\": 1.0,\n"
              "    \"warpColorStrength\": 0.10000000149011612,\n"
              "    \"minColorValue\": -0.800000011920929,\n"
              "    \"maxColorValue\": 0.0\n"
              "}");

    // What was saved reads back to the same floats.
    warpParameterBlock reread;
    LoadWarpParameters(cFolder, reread);
    ExpectBlock(reread, {1, 2, 0.1f, -0.8f, 0});
}

TEST_F(WarpParameterFile, SaveIntoAMissingFolderIsReported)
{
    SaveWarpParameters(cFolder, Registered());
    EXPECT_FALSE(std::filesystem::exists("GameData/ShaderData/warpShader"));
    EXPECT_EQ(reports.messages.size(), 1u);
}

} // namespace

// The shipped file, read from the repository root where the tests run: a visible warp,
// and byte for byte what the editor's save would write for it.
TEST(ShippedWarpParameterFile, HoldsTheGamesWarpAndIsWhatASaveWrites)
{
    graphicstest::ReportCapture reports;
    const std::string shipped = testsupport::ReadText("GameData/ShaderData/warpShader");
    ASSERT_FALSE(shipped.empty());
    warpParameterBlock block;
    block.warpThickness = 7.0f;
    block.warpDistance = 7.0f;
    LoadWarpParameters(cFolder, block);
    ExpectBlock(block, {1, 0.0234375f, 1, 0, 1});

    testsupport::ScopedWorkingDir dir;
    std::filesystem::create_directories("GameData/ShaderData");
    SaveWarpParameters(cFolder, block);
    EXPECT_EQ(testsupport::ReadText("GameData/ShaderData/warpShader"), shipped);
    EXPECT_TRUE(reports.messages.empty());
}
