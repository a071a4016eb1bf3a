/*
 * Covers how the level list is read from GameData/levels.json, how entering a level shifts the
 * current and previous names and the index, and how a system manager drives both while it loads.
 * The first three tests work on the LvlMngr singleton directly, two of them row by row from
 * tables. The fourth runs a whole manager over the fixture's data tree and compares the entity
 * names in each space. The last uses the real GameData, so it sets up and undoes the shared state
 * by itself. The singleton, isPaused and the display and message-box hooks outlive a single check,
 * which is why tests set or restore them explicitly.
 */
#include "engine/globals.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "leveltestsupport.h"

#include <gtest/gtest.h>

using leveltest::NamesOf;

namespace
{

class LvlMngrTest : public ::testing::Test
{
protected:
    // Built anew for each test; it holds the data folder the list is read from and collects the
    // message boxes shown.
    leveltest::gameDataTree tree;
};

} // namespace

TEST_F(LvlMngrTest, TheLevelListIsReadOnceAndMalformedListsAreReported)
{
    struct row
    {
        const char* what;
        const char* file; // null: no file
        std::vector<std::string> levels;
        const char* report; // null: none
    };
    const row rows[] = {
        {"a good list",
         R"({"levels": ["SplashScreen", "TeamName"], "other": 1})",
         {"SplashScreen", "TeamName"},
         nullptr},
        {"no file",
         nullptr,
         {},
         "Failed to find 'Start_Lvl.loc' in your 'GameData' folder, please check your install."},
        {"not JSON", R"({"levels": [)", {}, "\"GameData/levels.json\" is not valid JSON; no level is listed"},
        {"no levels member",
         R"({"level": ["A"]})",
         {},
         "\"GameData/levels.json\" has no \"levels\" array; no level is listed"},
        {"levels not an array",
         R"({"levels": {"A": 1}})",
         {},
         "\"GameData/levels.json\" has no \"levels\" array; no level is listed"},
        {"root an array",
         R"(["A"])",
         {},
         "\"GameData/levels.json\" has no \"levels\" array; no level is listed"},
        {"entries not strings",
         R"({"levels": ["A", 2, null, "B"]})",
         {"A", "B"},
         "\"GameData/levels.json\": an entry of \"levels\" is not a string and is skipped"},
    };
    for (const row& r : rows)
    {
        // The file is read when the instance is created, so without this the row would get the
        // previous row's object and levels.
        LvlMngr::DeleteInstance();
        // The check below looks at the first box, which must come from this row.
        tree.boxes.clear();
        ForgetShownReports(); // rows that share a text each show it
        // The previous row ended by writing a "Changed" list, which the "no file" row must not
        // find. Removing a file that does not exist is no error here.
        std::filesystem::remove(tree.dir.Root() / "GameData/levels.json");
        if (r.file)
            tree.Write("GameData/levels.json", r.file);
        LvlMngr& list = LvlMngr::GetInstance();
        EXPECT_EQ(list.levels, r.levels) << r.what;
        if (r.report)
            EXPECT_EQ(tree.BoxTexts().at(0), r.report) << r.what;
        else
            EXPECT_TRUE(tree.boxes.empty()) << r.what;
        // These starting values do not depend on the file: the index is 0 even when the list is
        // empty, so 0 alone does not mean that an entry exists.
        EXPECT_EQ(list.currentIndex, 0) << r.what;
        EXPECT_EQ(list.currentOverlay, "Pause") << r.what;
        EXPECT_TRUE(list.currentLevel.empty() && list.previousLevel.empty() && list.previousOverlay.empty());

        // Later calls keep the same object and never read the file again.
        tree.Write("GameData/levels.json", R"({"levels": ["Changed"]})");
        // The file now lists "Changed", so a second read would show in the levels even if the
        // address stayed the same.
        EXPECT_EQ(&LvlMngr::GetInstance(), &list) << r.what;
        EXPECT_EQ(LvlMngr::GetInstance().levels, r.levels) << r.what;
    }
}

TEST_F(LvlMngrTest, EnteringALevelMovesTheNames)
{
    struct row
    {
        const char* what;
        std::vector<std::string> levels;
        int32_t index;
        std::string current;
        std::string name;
        std::string previous; // expected
        int32_t newIndex;
        std::string newCurrent;
    };
    // "TeamName" stands at 1 and 2, so a search that took the last match would give 2 where the
    // rows expect 1.
    const std::vector<std::string> list = {"SplashScreen", "TeamName", "TeamName", "MainMenuWS"};
    // The previous name is taken from the list at the old index, not from the current name: with
    // index 3 and current "SplashScreen", entering "TeamName" gives previous "MainMenuWS" and
    // index 1. Only when the index is outside the list (9, -2, or 0 in an empty list) does the
    // current name move to previous. A name that is not found leaves the index as it was, even at
    // -2.
    const row rows[] = {
        {"the first load takes the first listed level as previous", list, 0, "", "SplashScreen",
         "SplashScreen", 0, "SplashScreen"},
        {"previous is the name now at the old index", list, 3, "SplashScreen", "TeamName", "MainMenuWS", 1,
         "TeamName"},
        {"the first of two equal entries", list, 0, "SplashScreen", "TeamName", "SplashScreen", 1,
         "TeamName"},
        {"a name not listed keeps the index", list, 1, "TeamName", "Secret", "TeamName", 1, "Secret"},
        {"an empty list", {}, 0, "Old", "SplashScreen", "Old", 0, "SplashScreen"},
        {"an index past the list", list, 9, "Edited", "MainMenuWS", "Edited", 3, "MainMenuWS"},
        {"a negative index", list, -2, "Edited", "Secret", "Edited", -2, "Secret"},
    };
    LvlMngr& lm = LvlMngr::GetInstance();
    for (const row& r : rows)
    {
        // One object serves all rows, so the three values that EnterLevel starts from are set each
        // time.
        lm.levels = r.levels;
        lm.currentIndex = r.index;
        lm.currentLevel = r.current;
        lm.EnterLevel(r.name);
        EXPECT_EQ(lm.previousLevel, r.previous) << r.what;
        EXPECT_EQ(lm.currentIndex, r.newIndex) << r.what;
        EXPECT_EQ(lm.currentLevel, r.newCurrent) << r.what;
    }
}

TEST_F(LvlMngrTest, WhilePausedANameIsTheOverlayElseTheLevel)
{
    LvlMngr& lm = LvlMngr::GetInstance();
    lm.currentLevel = "MainMenuWS";
    lm.previousLevel = "GameTitle";
    // This global decides which pair of names SetCurrentLevelName moves. The level names set above
    // must come through the paused call unchanged.
    isPaused = true;
    lm.SetCurrentLevelName("OptionsMenu");
    // "Pause" is the overlay name a new instance starts with, now moved to previous.
    EXPECT_EQ(lm.previousOverlay, "Pause");
    EXPECT_EQ(lm.currentOverlay, "OptionsMenu");
    EXPECT_EQ(lm.currentLevel, "MainMenuWS");
    EXPECT_EQ(lm.previousLevel, "GameTitle");

    isPaused = false;
    lm.SetCurrentLevelName("New_Vexo_Level1");
    EXPECT_EQ(lm.previousLevel, "MainMenuWS");
    EXPECT_EQ(lm.currentLevel, "New_Vexo_Level1");
    // The unpaused call leaves the overlay pair alone, so the name from the paused call is still
    // there.
    EXPECT_EQ(lm.currentOverlay, "OptionsMenu");
}

TEST_F(LvlMngrTest, TheManagerLoadsTheOverlaysAndItsLevelsThroughTheList)
{
    tree.Standard({"SplashScreen", "TeamName", "GameTitle"});
    // Space 0 belongs to the level, so the overlays start at 1. Each item carries its space
    // number, which exposes an overlay loaded into the wrong space.
    for (int space = 1; space < spaceCount; ++space)
        tree.Write(std::string("GameData/Levels/") + overlayFolders[space] + "/item.json",
                   std::string(R"({"name": "item)") + std::to_string(space) + R"(", "archetype": "Readme"})");
    tree.Write("GameData/Levels/SplashScreen/logo.json", R"({"name": "logo", "archetype": "Readme"})");
    tree.Write("GameData/Levels/GameTitle/title.json", R"({"name": "title", "archetype": "Readme"})");
    tree.Write("GameData/Levels/Unlisted/secret.json", R"({"name": "secret", "archetype": "Readme"})");
    SetDisplayFrequencySource([] { return 60; });
    {
        systemManager manager(false);
        manager.Update();
        // The streamed text is evaluated only when the check fails, so indexing the first box is
        // valid then.
        EXPECT_TRUE(tree.boxes.empty()) << tree.BoxTexts()[0];
        for (int space = 1; space < spaceCount; ++space)
            EXPECT_EQ(NamesOf(space), std::vector<std::string>{"item" + std::to_string(space)}) << space;
        EXPECT_EQ(NamesOf(0), std::vector<std::string>{"logo"});
        const LvlMngr& lm = LvlMngr::GetInstance();
        // On the first load the index is 0 and the list has "SplashScreen" there, so previous and
        // current are equal.
        EXPECT_EQ(lm.previousLevel, "SplashScreen");
        EXPECT_EQ(lm.currentLevel, "SplashScreen");
        EXPECT_EQ(Levels().CurrentLevel(), "SplashScreen");

        manager.ChangeLevel("GameTitle");
        manager.Update();
        // The comparison is exact, so the splash screen's "logo" must be gone from space 0.
        EXPECT_EQ(NamesOf(0), std::vector<std::string>{"title"});
        EXPECT_EQ(lm.previousLevel, "SplashScreen");
        EXPECT_EQ(lm.currentLevel, "GameTitle");
        EXPECT_EQ(lm.currentIndex, 2);

        // A level the list lacks still loads its folder and leaves the index alone.
        manager.ChangeLevel("Unlisted");
        manager.Update();
        EXPECT_EQ(NamesOf(0), std::vector<std::string>{"secret"});
        // The index was 2, where the list has "GameTitle"; the unlisted name then leaves it at 2
        // for the next change.
        EXPECT_EQ(lm.previousLevel, "GameTitle");
        EXPECT_EQ(lm.currentLevel, "Unlisted");
        EXPECT_EQ(lm.currentIndex, 2);
        // The names of level entities add up over the changes in load order, and the overlays'
        // items are not among them.
        EXPECT_EQ(levelEntityNames, (std::vector<std::string>{"logo", "title", "secret"}));

        // While paused the change names the overlay.
        isPaused = true;
        manager.ChangeLevel("OptionsMenu");
        // The overlay name is checked with no Update in between: it changes within ChangeLevel
        // itself.
        EXPECT_EQ(Levels().CurrentOverlay(), "OptionsMenu");
        isPaused = false;
        manager.Shutdown();
    }
    SetDisplayFrequencySource({});
}

TEST(BundledGameData, TheProgramsOwnDataStartsWithoutReports)
{
    // Run in the repository root: the real GameData, read only.
    ASSERT_TRUE(std::filesystem::exists("GameData/levels.json"));
    // There is no fixture here, so the reset, the loader and both hooks are set by hand and undone
    // at the end.
    leveltest::gameDataTree::Reset();
    InstallLevelLoader();
    std::vector<std::string> boxes;
    platform::SetMessageBoxPresenter([&](const std::string& text, const std::string&)
                                     { boxes.push_back(text); });
    SetDisplayFrequencySource([] { return 60; });
    {
        systemManager manager(false);
        manager.Update();
        EXPECT_EQ(manager.state.load(), managerState::Running);
        EXPECT_EQ(LvlMngr::GetInstance().currentLevel, "SplashScreen");
        EXPECT_EQ(LvlMngr::GetInstance().levels.at(0), "SplashScreen");
        manager.Shutdown();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    SetDisplayFrequencySource({});
    // The presenter holds a reference to the local boxes, so it must be replaced before this test
    // returns.
    platform::SetMessageBoxPresenter({});
    leveltest::gameDataTree::Reset();
}
