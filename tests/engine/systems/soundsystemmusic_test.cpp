// The main-menu music across screens: it starts on the main menu, keeps playing on the
// options and confirmation screens, fades out anywhere else and starts from the beginning
// on the next return to the main menu. While paused the overlay in front is the screen.
#include "engine/globals.h"
#include "engine/systems/soundsystem.h"
#include "tests/engine/audio/soundfixture.h"
#include "tests/platform/audio/audiotestsupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace soundtest;
using platform::audio::PlaybackState;

struct screenStep
{
    const char* level;
    const char* overlay;
    bool paused;
    // After the step and its mix:
    bool menuMusicPlaying;
    PlaybackState state;
    int64_t timeline; // frames since the last start; -1: not checked
};

struct sequence
{
    const char* name;
    std::vector<screenStep> steps;
};

constexpr PlaybackState Playing = PlaybackState::Playing;
constexpr PlaybackState Stopping = PlaybackState::Stopping;
constexpr PlaybackState Stopped = PlaybackState::Stopped;
constexpr int64_t S = stepFrames;

TEST(MenuMusic, FollowsTheScreens)
{
    const sequence sequences[] = {
        {"through the menu screens on one timeline",
         {{"MainMenuWS", "Pause", false, true, Playing, S},
          {"MainMenuWS", "Pause", false, true, Playing, 2 * S},
          {"OptionsMenu", "Pause", false, true, Playing, 3 * S},
          {"ConfirmDA", "Pause", false, true, Playing, 4 * S},
          {"MainMenuWS", "Pause", false, true, Playing, 5 * S}}},
        // A fade of 0.05 s is three steps; stopping it again on every step does not
        // make it longer.
        {"into a level: one fade",
         {{"MainMenuWS", "Pause", false, true, Playing, S},
          {"Level1", "Pause", false, false, Stopping, 2 * S},
          {"Level1", "Pause", false, false, Stopping, 3 * S},
          {"Level1", "Pause", false, false, Stopped, -1},
          {"Level1", "Pause", false, false, Stopped, -1}}},
        {"back to the main menu: from the beginning",
         {{"MainMenuWS", "Pause", false, true, Playing, S},
          {"MainMenuWS", "Pause", false, true, Playing, 2 * S},
          {"Level1", "Pause", false, false, Stopping, -1},
          {"MainMenuWS", "Pause", false, true, Playing, S}}},
        {"the other menu screens never start it",
         {{"OptionsMenu", "Pause", false, false, Stopped, -1},
          {"ConfirmDA", "Pause", false, false, Stopped, -1},
          {"SplashScreen", "Pause", false, false, Stopped, -1}}},
        {"while paused the overlay counts",
         {{"Level1", "OptionsMenu", true, false, Stopped, -1},
          {"MainMenuWS", "OptionsMenu", false, true, Playing, S},
          {"Level1", "ConfirmDA", true, true, Playing, 2 * S},
          {"MainMenuWS", "Pause", true, false, Stopping, -1},
          {"MainMenuWS", "MainMenuWS", true, true, Playing, S}}},
    };
    for (const sequence& q : sequences)
    {
        soundWorld world;
        const soundEventInstance music = world.system->menuMusic;
        ASSERT_TRUE(music.isValid());
        for (size_t i = 0; i < q.steps.size(); ++i)
        {
            const screenStep& step = q.steps[i];
            world.screen->level = step.level;
            world.screen->overlay = step.overlay;
            isPaused = step.paused;
            world.Step();
            const std::string where = std::string(q.name) + ", step " + std::to_string(i + 1);
            EXPECT_EQ(world.system->menuMusicPlaying, step.menuMusicPlaying) << where;
            PlaybackState state = Stopped;
            music.getPlaybackState(&state);
            EXPECT_EQ(state, step.state) << where;
            if (step.timeline >= 0)
            {
                int64_t timeline = -1;
                music.getTimelinePosition(&timeline);
                EXPECT_EQ(timeline, step.timeline) << where;
            }
            const int64_t end = static_cast<int64_t>(world.mixed.size() / 2);
            if (step.state == Playing)
            {
                EXPECT_GT(world.Tone(menuHz, S), 0.4) << where;
            }
            // Silent once a whole step went by stopped.
            if (step.state == Stopped && (i == 0 || q.steps[i - 1].state == Stopped))
            {
                EXPECT_TRUE(audiotest::AllZero(world.mixed, end - S, end)) << where;
            }
        }
    }
}

TEST(MenuMusic, SurvivesAMissingEvent)
{
    soundWorld world(std::string("{a} bus:/music\n"));
    EXPECT_FALSE(world.system->menuMusic.isValid());
    world.screen->level = "MainMenuWS";
    world.Step();
    EXPECT_TRUE(world.system->menuMusicPlaying);
    world.screen->level = "Level1";
    world.Step();
    EXPECT_FALSE(world.system->menuMusicPlaying);
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 0, 2 * S));
}

} // namespace
