// The level summary and the options' volume texts, on fixture screens: the percentages
// and their rounding, the texts following the buses on the options screen (as overlay and
// as level) and nowhere else, and the summary's time and collectibles kept from the level
// just left.
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/renderer/renderer.h"
#include "engine/globals.h"
#include "engine/graphics/text.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "engine/systems/leveltransitionsystem.h"
#include "engine/systems/soundsystem.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/behaviors/playerlevel.h"
#include "tests/engine/systems/menutestsupport.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

using gameharness::gameHarness;
namespace vk = platform::vk;

// Returns a marker instead of failing when the entity has no renderer or its renderer has no text
// pass, so a failed comparison tells which of the two was missing. Space 0 is the level itself,
// and the options test reads the overlay from space 3.
std::string TextOf(const gameHarness& game, const std::string& name, int space = 0)
{
    const renderer* r = game.Get<renderer>(name, ct::renderer, space);
    if (!r)
        return "<no renderer>";
    const auto found = r->shaders.find(ShadingType::Text);
    const auto* t = found == r->shaders.end() ? nullptr : dynamic_cast<const text*>(found->second.get());
    return t ? t->textString : "<no text>";
}

// The placeholder words are no percentages, so a test can see whether a text was rewritten or left
// alone.
void WriteVolumeTexts(const gameHarness& game, const std::string& screen)
{
    menutest::WriteText(game, screen, "CurrentSFXVol", "sfx");
    menutest::WriteText(game, screen, "CurrentMusVol", "music");
}

} // namespace

TEST(VolumeDisplay, PercentagesAreRightAlignedAndRoundedUpToTheStep)
{
    struct row
    {
        int n;
        const char* shown;
    };
    // Multiples of five stay and the values between them go up: 34 becomes 35, 35 stays and 99
    // becomes 100. The number is padded to three places before the percent sign, so 5 gets two
    // spaces, 50 one and 100 none, and the texts stay aligned on the right.
    const row rows[] = {
        {0, "  0%"},  {5, "  5%"},   {34, " 35%"}, {35, " 35%"}, {50, " 50%"},
        {99, "100%"}, {100, "100%"}, {-3, " -2%"}, {-5, " -5%"},
    };
    for (const row& r : rows)
        EXPECT_EQ(levelTransitionSystem::FormatPercent(r.n), r.shown) << r.n;
}

TEST(VolumeDisplay, TheOptionsLevelShowsTheBusVolumes)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    WriteVolumeTexts(game, "OptionsMenu");
    menutest::WriteButtons(game, "OptionsMenu", {{"quieter", "sfxDecreaseVol", 0, 0}});
    game.LoadLevel("OptionsMenu", 1);
    // Even if 0.35f times 100 were cut to 34, rounding up to the step would bring it back to 35.
    game.Sound().SetSfxVolume(0.35f); // a float just below 0.35
    game.Sound().SetMusicVolume(1.0f);
    game.Tick();
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), " 35%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol"), "100%");

    // Both volumes change while the screen stays loaded, so the texts must follow the buses and
    // not just be filled in at load.
    game.Sound().SetSfxVolume(0.05f);
    game.Sound().SetMusicVolume(0.0f);
    game.Tick();
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "  5%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol"), "  0%");

    // Return works the screen's only button, which lowers the effects volume from 5% to 0%, and
    // the text has to follow.
    menutest::Press(game, vk::Return);
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "  0%");
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(VolumeDisplay, TheOptionsOverlayOverAPausedLevelShowsThemToo)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    WriteVolumeTexts(game, "OptionsMenu");
    // The same names on the level itself are left alone until the options are in front.
    WriteVolumeTexts(game, "Level");
    menutest::WriteButtons(game, "Pause", {{"options", "optionsFunctor", 0, 0}});
    game.LoadLevel("Level", 1);
    game.Sound().SetSfxVolume(0.5f);
    game.Sound().SetMusicVolume(0.75f);
    game.Tick(3);
    // Three ticks with the volumes already set leave the level's own text at its placeholder,
    // because the options are not the screen in front.
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "sfx");

    menutest::Press(game, vk::Escape);
    ASSERT_TRUE(isPaused);
    // The overlay's text can already be read while the pause screen is in front, but it keeps its
    // placeholder until the options are opened.
    EXPECT_EQ(TextOf(game, "CurrentSFXVol", 3), "sfx");
    // Return works the pause screen's only button, which opens the options.
    menutest::Press(game, vk::Return);
    ASSERT_EQ(game.CurrentScreen(), "OptionsMenu");
    EXPECT_EQ(TextOf(game, "CurrentSFXVol", 3), " 50%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol", 3), " 75%");
}

TEST(LevelSummary, BeforeAnyTimedLevelTheTimeIsZero)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteText(game, "LevelTransition", "TimeText", "--");
    // This level has no timer entity, so leaving it gives the summary no time to keep.
    game.LoadLevel("Level", 1);
    game.LoadLevel("LevelTransition", 1);
    EXPECT_EQ(TextOf(game, "TimeText"), "00:00 / 00:00");
}

namespace
{

// The alpha of a collectible that was missed, about 0.24. It differs from the 0.3 in the files, so
// a dimmed picture can be told from an untouched one.
constexpr float faint = 61.0f / 255.0f;

// A timed level "Level" with a timer of `minutes` minutes and a player, and the summary
// screen "LevelTransition" with the time text and the three collectibles (drawn at
// alpha 0.3 by their files). Most tests give the timer and the player the state they
// would have when the level ends; the last one plays the level to its end.
void WriteSummaryLevels(const gameHarness& game, int minutes = 3)
{
    menutest::WriteButtonArchetype(game);
    // The minutes are spliced in between two raw strings. With seconds at 0, the default of 3
    // gives a total of 180 s.
    game.Write("GameData/Levels/Level/timer.json",
               R"({"name": "timer", "archetype": "timer", "ct_behavior_bundle": {"bt_timer": {"min": )" +
                   std::to_string(minutes) + R"(, "sec": 0, "bonus": 10}, "initialBehavior": "bt_timer"}})");
    game.Write("GameData/Levels/Level/player.json", R"({"name": "player", "archetype": "player",
        "ct_behavior_bundle": {"bt_player": {}, "initialBehavior": "bt_player"}})");
    menutest::WriteText(game, "LevelTransition", "TimeText", "--");
    // The three colour channels differ from each other, so a test can see that the summary changes
    // the alpha alone.
    for (const char* name : {"collectible1", "collectible2", "collectible3"})
        game.Write(std::string("GameData/Levels/LevelTransition/") + name + ".json",
                   std::string(R"({"name": ")") + name + R"(", "archetype": "Label",
            "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}},
            "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [{"shadingType": 1}],
                "TextureShaderData": {"textureID": "splashMagnet",
                                      "color": {"x": 0.5, "y": 0.6, "z": 0.7, "w": 0.3}}}})");
}

// Dereferences without a check, so the level with the timer must be loaded. The reference must not
// be kept across a level change, which destroys the behavior behind it.
behaviorTimer& TimerOf(const gameHarness& game)
{
    return *static_cast<behaviorTimer*>(
        game.Get<behaviorBundle>("timer", ct::behaviorBundle)->GetBehavior(bt_timer).get());
}

// The same conditions hold as for TimerOf: a player in the current level, and no use after that
// level is left.
behaviorPlayer& PlayerOf(const gameHarness& game)
{
    return *static_cast<behaviorPlayer*>(
        game.Get<behaviorBundle>("player", ct::behaviorBundle)->GetBehavior(bt_player).get());
}

// An entity without a renderer gives -1 in every channel, which no expected colour matches. A
// renderer without a texture pass makes at() throw, and the test fails.
vector4 ColourOf(const gameHarness& game, const std::string& name)
{
    const renderer* r = game.Get<renderer>(name, ct::renderer);
    return r ? r->shaders.at(ShadingType::Texture)->color : vector4{-1, -1, -1, -1};
}

} // namespace

TEST(LevelSummary, TheTimeTakenAgainstTheTimeAllowed)
{
    struct row
    {
        int minutes;
        float left;
        const char* shown;
    };
    // The time taken is the total less the time left, cut to whole seconds. 180 - 115.6 = 64.4
    // shows as 01:04, and 1200 - 445.5 = 754.5 as 12:34, since 12 * 60 + 34 = 754. With 200 s left
    // the difference is -20, which is shown as zero.
    const row rows[] = {
        {3, 115.6f, "01:04 / 03:00"},
        {20, 445.5f, "12:34 / 20:00"},
        {3, 180.0f, "00:00 / 03:00"},
        // Checkpoint bonuses beyond the total: no time taken, never a negative one.
        {3, 200.0f, "00:00 / 03:00"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.shown);
        // A new harness for each row, so that no time kept from the row before can satisfy the
        // next one.
        gameHarness game;
        WriteSummaryLevels(game, r.minutes);
        game.LoadLevel("Level", 2);
        EXPECT_FLOAT_EQ(TimerOf(game).totalTime, r.minutes * 60.0f);
        // Set after the load, because loading starts the timer from the minutes in its file.
        TimerOf(game).timeLeft = r.left;
        game.LoadLevel("LevelTransition", 1);
        EXPECT_EQ(TextOf(game, "TimeText"), r.shown);
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

TEST(LevelSummary, MenusInBetweenKeepTheLastLevelsTime)
{
    gameHarness game;
    WriteSummaryLevels(game);
    game.LoadLevel("Level", 2);
    TimerOf(game).timeLeft = 115.6f;
    // A level without a timer must not replace the kept time with zero.
    game.LoadLevel("MainMenuWS", 2);
    game.LoadLevel("LevelTransition", 1);
    EXPECT_EQ(TextOf(game, "TimeText"), "01:04 / 03:00");
    game.LoadLevel("LevelTransition", 1); // the summary itself has no timer either
    EXPECT_EQ(TextOf(game, "TimeText"), "01:04 / 03:00");
}

TEST(LevelSummary, TheCollectiblesFoundInTheLevelJustLeftShowOpaque)
{
    struct row
    {
        const char* what;
        const char* key; // the level the flags are kept under
        std::vector<bool> flags;
        std::array<float, 3> alphas;
    };
    // The alphas tell three outcomes apart: 1 for a collectible found, faint for one missed, and
    // 0.3 where the summary left the file's colour alone. The last happens with four flags for
    // three pictures, and with flags kept under a level other than the one just left.
    const row rows[] = {
        {"found, missed, found", "Level", {true, false, true}, {1.0f, faint, 1.0f}},
        {"none found", "Level", {false, false, false}, {faint, faint, faint}},
        {"four flags leave the files' colours", "Level", {true, true, true, true}, {0.3f, 0.3f, 0.3f}},
        {"flags of another level leave them too", "MainMenuWS", {true, true, true}, {0.3f, 0.3f, 0.3f}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        gameHarness game;
        WriteSummaryLevels(game);
        game.LoadLevel("Level", 2);
        // Set before the level is left, since the player and its flags belong to that level.
        PlayerOf(game).collectiblesClaimed[r.key] = r.flags;
        game.LoadLevel("LevelTransition", 1);
        const char* names[] = {"collectible1", "collectible2", "collectible3"};
        for (int i = 0; i < 3; ++i)
        {
            const vector4 c = ColourOf(game, names[i]);
            EXPECT_FLOAT_EQ(c.w, r.alphas[i]) << names[i];
            // The other channels must still hold the file's values, whatever happened to the
            // alpha.
            EXPECT_FLOAT_EQ(c.x, 0.5f);
            EXPECT_FLOAT_EQ(c.y, 0.6f);
            EXPECT_FLOAT_EQ(c.z, 0.7f);
        }
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

TEST(LevelSummary, ALevelPlayedToItsTriggerShowsTheCollectiblesTakenOnTheWay)
{
    using namespace playerlevel;
    gameHarness game;
    WriteSummaryLevels(game);
    // The ids count from 0 and the pictures from 1, so pickup 0 lights collectible1 and pickup 2
    // lights collectible3.
    auto collectible = [](int id, float x)
    {
        return Entity("pickup" + std::to_string(id), "collectible",
                      {Transform(x, 0.5f, 0.5f, 0.5f), Physics(true, true), Table("collectible"),
                       Bundle("\"bt_pickup\": {\"pickupID\": " + std::to_string(id) + "}", "bt_pickup")});
    };
    // The first and the third lie on the way to the trigger, the second behind the start.
    WriteLevel(game, {{"player", Player(0, 0.5f)},
                      {"floor", Floor("floor", -200, 200, 0)},
                      {"pickup0", collectible(0, 1.5f)},
                      {"pickup1", collectible(1, -6.0f)},
                      {"pickup2", collectible(2, 3.0f)},
                      {"trigger", Entity("trigger", "levelTrigger",
                                         {Transform(5.0f, 0.5f), Physics(true, true),
                                          Table("level trigger", "LevelTransition")})}});
    game.LoadLevel("Level", 10);
    game.KeyDown('D');
    // The timer's time after the last step the level ran: the tick that touches the
    // trigger still counts the timer down before the level is left.
    float left = TimerOf(game).timeLeft;
    // The timer's entity disappears with the level, which ends the loop. The bound of 1200 ticks,
    // ten seconds of game time, keeps a player who never reaches the trigger from hanging the
    // test.
    for (int i = 0; i < 1200 && FindEntityByName("timer", 0); ++i)
    {
        game.Tick();
        // Asked again after the tick, because that tick may have left the level, and TimerOf would
        // then dereference a missing entity.
        if (FindEntityByName("timer", 0))
            left = TimerOf(game).timeLeft;
    }
    // Stops the test if the bound ran out, as the checks below make sense only on the summary
    // screen.
    ASSERT_EQ(LvlMngr::GetInstance().currentLevel, "LevelTransition");
    game.KeyUp('D');
    game.Tick(2);
    EXPECT_FLOAT_EQ(ColourOf(game, "collectible1").w, 1.0f);
    EXPECT_FLOAT_EQ(ColourOf(game, "collectible2").w, faint);
    EXPECT_FLOAT_EQ(ColourOf(game, "collectible3").w, 1.0f);
    // Cut to whole seconds just as the summary does it: with 177.4 s left, 2.6 s were taken and
    // the text reads 00:02.
    const int taken = static_cast<int>(180.0f - left);
    // The expected text has a fixed zero before the seconds, so it is right only for a single
    // digit.
    ASSERT_LT(taken, 10);
    EXPECT_EQ(TextOf(game, "TimeText"), "00:0" + std::to_string(taken) + " / 03:00");
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}
