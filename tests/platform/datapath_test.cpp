/*
 * Builds small file trees in a scratch directory and checks how ResolveDataPath maps a loosely
 * written path to the spelling on disk, and what ListDirectory returns for a folder. A
 * ScopedWorkingDir comes first in each test, because the paths are relative and both the files and
 * the lookups must land in the same place.
 */
#include "platform/fs/datapath.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

TEST(ResolveDataPath, MatchesFoldersCaseInsensitivelyAndCollapsesSeparators)
{
    ScopedWorkingDir dir;
    WriteText("GameData/ShaderData/warpShader", "{}");
    WriteText("GameData/Levels/Pause/a.json", "{}");

    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"Gamedata//ShaderData//warpShader", "GameData/ShaderData/warpShader"},
        {"GAMEDATA/shaderdata/WARPSHADER", "GameData/ShaderData/warpShader"},
        {"GameData/Levels/Pause/a.json", "GameData/Levels/Pause/a.json"},
        // Missing parts keep their spelling, so new files land where they are named.
        {"gamedata/Levels/NewLevel/b.json", "GameData/Levels/NewLevel/b.json"},
        {"GameData\\Levels\\pause", "GameData/Levels/Pause"},
        // A path that names an existing file exactly comes back in the walk's form too.
        {"GameData/Levels/Pause/", "GameData/Levels/Pause"},
        {"./GameData/Levels/Pause/a.json", "./GameData/Levels/Pause/a.json"},
        {"GameData/Levels//Pause", "GameData/Levels/Pause"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ResolveDataPath(c.in), c.out) << c.in;
}

TEST(ResolveDataPath, PrefersTheExactNameWhenSeveralMatch)
{
    ScopedWorkingDir dir;
    // The two names differ only in case, so a walk that took the first match ignoring case would
    // fail one of the two checks below.
    WriteText("data/Level", "x");
    WriteText("data/level", "y");
    EXPECT_EQ(platform::ResolveDataPath("data/level"), "data/level");
    EXPECT_EQ(platform::ResolveDataPath("data/Level"), "data/Level");
}

TEST(ListDirectory, SkipsDotEntriesAndSortsCaseInsensitively)
{
    ScopedWorkingDir dir;
    for (const char* name : {"b.json", "A.json", "a.json", "C", "player.json", "player_old.json", "playerB.json"})
        WriteText(std::string("Ents/") + name, "{}");
    std::filesystem::create_directories("Ents/sub");

    // The folder was made as Ents, so the listing has to resolve case before it reads.
    const auto names = platform::ListDirectory("ents");
    ASSERT_TRUE(names.has_value());
    // A.json and a.json tie when case is ignored, and the capital comes first. playerB.json
    // precedes player_old.json, which holds when letters compare as capitals: B sorts before the
    // underscore, a small b after it.
    EXPECT_EQ(*names, (std::vector<std::string>{"A.json", "a.json", "b.json", "C", "player.json", "playerB.json",
                                                "player_old.json", "sub"}));
}

TEST(ListDirectory, MissingFolderGivesNothing)
{
    ScopedWorkingDir dir;
    EXPECT_FALSE(platform::ListDirectory("NoSuchFolder").has_value());
    // An existing folder without entries gives an engaged optional with an empty list, which keeps
    // it distinct from a missing one.
    std::filesystem::create_directories("Empty");
    ASSERT_TRUE(platform::ListDirectory("Empty").has_value());
    EXPECT_TRUE(platform::ListDirectory("Empty")->empty());
}
