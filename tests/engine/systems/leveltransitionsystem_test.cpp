// The level summary and the options' volume texts, on fixture screens: the percentages
// and their rounding, the texts following the buses on the options screen (as overlay and
// as level) and nowhere else, and the summary's time and collectibles kept from the level
// just left.
#include "engine/component/renderer/renderer.h"
#include "engine/globals.h"
#include "engine/graphics/text.h"
#include "engine/systems/leveltransitionsystem.h"
#include "engine/systems/soundsystem.h"
#include "tests/engine/systems/menutestsupport.h"

#include <gtest/gtest.h>

namespace
{

using gameharness::gameHarness;

constexpr int64_t vkEnter = 13;
constexpr int64_t vkEscape = 27;
constexpr int64_t vkDown = 40;

std::string TextOf(const gameHarness& game, const std::string& name, int space = 0)
{
    const renderer* r = game.Get<renderer>(name, ct::renderer, space);
    if (!r)
        return "<no renderer>";
    const auto found = r->shaders.find(ShadingType::Text);
    const auto* t = found == r->shaders.end() ? nullptr : dynamic_cast<const text*>(found->second.get());
    return t ? t->textString : "<no text>";
}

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
    game.Sound().SetSfxVolume(0.35f); // a float just below 0.35
    game.Sound().SetMusicVolume(1.0f);
    game.Tick();
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), " 35%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol"), "100%");

    game.Sound().SetSfxVolume(0.05f);
    game.Sound().SetMusicVolume(0.0f);
    game.Tick();
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "  5%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol"), "  0%");

    menutest::Press(game, vkEnter);
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "  0%");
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
    EXPECT_EQ(TextOf(game, "CurrentSFXVol"), "sfx");

    menutest::Press(game, vkEscape);
    ASSERT_TRUE(isPaused);
    EXPECT_EQ(TextOf(game, "CurrentSFXVol", 3), "sfx");
    menutest::Press(game, vkEnter);
    ASSERT_EQ(game.CurrentScreen(), "OptionsMenu");
    EXPECT_EQ(TextOf(game, "CurrentSFXVol", 3), " 50%");
    EXPECT_EQ(TextOf(game, "CurrentMusVol", 3), " 75%");
}

TEST(LevelSummary, BeforeAnyTimedLevelTheTimeIsZero)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteText(game, "LevelTransition", "TimeText", "--");
    game.LoadLevel("Level", 1);
    game.LoadLevel("LevelTransition", 1);
    EXPECT_EQ(TextOf(game, "TimeText"), "00:00 / 00:00");
}
