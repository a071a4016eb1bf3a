// The screen behaviours on the headless game: the level timer's text, progress, warnings
// and end; the tutorial picture that follows the pad; the credits timeline.
#include "engine/behaviors/behaviorTimer.h"

#include "engine/component/animation/animation.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/graphics/text.h"
#include "tests/engine/behaviors/armlevel.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

namespace
{

using armlevel::Entity;
using armlevel::Place;
using gameharness::gameHarness;

TEST(LevelTimer, TextIsMinutesAndSecondsTruncatedTowardZero)
{
    const std::pair<float, const char*> rows[] = {
        {754.7f, "12 34"}, {65.0f, "01 05"}, {600.0f, "10 00"}, {59.99f, "00 59"},
        {0.0f, "00 00"},   {-0.5f, "00 00"}, {-5.5f, "00 0-5"}, {-65.0f, "0-1 0-5"},
    };
    for (const auto& [seconds, shown] : rows)
        EXPECT_EQ(behaviorTimer::FormatTime(seconds), shown) << seconds;
}

// A HUD timer of `min`:`sec` with a text pass, a five-cell progress animation and its two
// sounds; `withAnimation` false leaves the animation out.
void WriteTimer(gameHarness& game, int min, int sec, bool withAnimation = true)
{
    game.Write("GameData/Assets/Art/AnimationJSON/timerBar.json", R"({"frames": [
        {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}, {"frame": {"x": 8, "y": 0, "w": 8, "h": 8}},
        {"frame": {"x": 16, "y": 0, "w": 8, "h": 8}}, {"frame": {"x": 24, "y": 0, "w": 8, "h": 8}},
        {"frame": {"x": 32, "y": 0, "w": 8, "h": 8}}], "meta": {"size": {"w": 40, "h": 8}}})");
    // The text starts with a comma because it is appended after the other components. An empty
    // string therefore leaves valid JSON without the animation.
    const std::string progress =
        withAnimation
            ? R"(, "ct_animation": {"animationJSONFile": "timerBar.json", "startingAnimation": "bar",
                            "set": [{"name": "bar", "data": {"startingFrame": 0, "endFrame": 4, "isLooping": false,
                                                             "frameDuration": 1000.0}}]})"
            : "";
    game.Write("GameData/Levels/Level/timer.json",
               Entity("clock", "timer",
                      Place(0.8f, 0.9f, 0.05f, 0.05f) +
                          R"(, "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0,
                                "shaderList": [{"shadingType": 5}],
                                "TextShaderData": {"text": "", "color": {"x": 1, "y": 1, "z": 1, "w": 1}}},
                              "ct_sound": {"soundsList": [
                                {"isPlaying": false, "eventName": "event:/sfx/UI&HUD/warning", "soundVolume": 1.0},
                                {"isPlaying": false, "eventName": "event:/sfx/UI&HUD/countdown", "soundVolume": 1.0}]},
                              "ct_behavior_bundle": {"bt_timer": {"min": )" +
                          std::to_string(min) + R"(, "sec": )" + std::to_string(sec) +
                          R"(, "bonus": 10}, "initialBehavior": "bt_timer"})" + progress));
}

const text* Label(const gameHarness& game)
{
    // The result is null without a renderer or if the text pass has another type. The tests use it
    // unchecked, so it suits only levels made by WriteTimer.
    const auto* r = game.Get<renderer>("clock", ct::renderer);
    return r ? dynamic_cast<const text*>(r->shaders.at(ShadingType::Text).get()) : nullptr;
}

bool Wanted(const gameHarness& game, const char* event)
{
    return game.Get<sound>("clock", ct::sound)->IsPlaying(event);
}

TEST(LevelTimer, CountsDownWithProgressWarningsAndTheRedCountdown)
{
    gameHarness game;
    WriteTimer(game, 0, 40);
    game.LoadLevel("Level", 1);
    // One tick has already been taken from the 40 seconds, and the remaining 39.99 is cut to 39.
    EXPECT_EQ(Label(game)->textString, "00 39");
    EXPECT_EQ(game.Get<animation>("clock", ct::animation)->currentFrame, 0u);

    // With the tick from loading, 1206 steps or 10.05 seconds have passed. That leaves 29.95,
    // shown as 29, and a share of 0.251, just enough for frame 1. The five extra ticks keep the
    // checks off the exact boundary.
    game.Tick(120 * 10 + 5); // 10 s gone: a quarter of the time, past the warning
    EXPECT_EQ(Label(game)->textString, "00 29");
    EXPECT_TRUE(Wanted(game, "event:/sfx/UI&HUD/warning"));
    EXPECT_FALSE(Wanted(game, "event:/sfx/UI&HUD/countdown"));
    EXPECT_EQ(game.Get<animation>("clock", ct::animation)->currentFrame, 1u);
    EXPECT_FLOAT_EQ(Label(game)->color.y, 1.0f);

    // Now 31.05 of the 40 seconds are gone: 8.95 are left, shown as 08, and the share of 0.776
    // gives frame 3. Green and blue drop to zero while red stays, which makes the label red.
    game.Tick(120 * 21); // under 10 s left
    EXPECT_EQ(Label(game)->textString, "00 08");
    EXPECT_TRUE(Wanted(game, "event:/sfx/UI&HUD/countdown"));
    EXPECT_EQ(Label(game)->color.x, 1.0f);
    EXPECT_EQ(Label(game)->color.y, 0.0f);
    EXPECT_EQ(Label(game)->color.z, 0.0f);
    EXPECT_EQ(game.Get<animation>("clock", ct::animation)->currentFrame, 3u);
    EXPECT_TRUE(game.ErrorTexts().empty());
}

TEST(LevelTimer, TheEndOfTheTimeAsksForGameOver)
{
    gameHarness game({.levels = {"SplashScreen", "Level", "GameOver"}});
    WriteTimer(game, 0, 1);
    // The one second lasts 120 ticks. After 100 the level must still be running, and the 40 that
    // follow carry the timer past its end.
    game.LoadLevel("Level", 100);
    EXPECT_EQ(game.Manager().currentLevel, "Level");
    game.Tick(40);
    EXPECT_EQ(game.Manager().currentLevel, "GameOver");
}

TEST(LevelTimer, ALevelWithoutTimeEndsAtOnceWithoutAProgressFrame)
{
    // No share of no time: the bar is left alone instead of being given 0/0.
    gameHarness game({.levels = {"SplashScreen", "Level", "GameOver"}});
    WriteTimer(game, 0, 0);
    game.LoadLevel("Level", 3);
    EXPECT_EQ(game.Manager().currentLevel, "GameOver");
}

TEST(LevelTimer, WithoutAnAnimationTheTextRunsButNeitherSoundsNorTurnsRed)
{
    gameHarness game;
    WriteTimer(game, 0, 5, false);
    // The 130 ticks leave about 3.9 of the 5 seconds. That is below the ten at which the timer
    // with an animation turns red, so the unchanged colour is due to the missing animation and not
    // to the time.
    game.LoadLevel("Level", 130);
    EXPECT_EQ(Label(game)->textString, "00 03");
    EXPECT_FALSE(Wanted(game, "event:/sfx/UI&HUD/warning"));
    EXPECT_FLOAT_EQ(Label(game)->color.y, 1.0f);
}

// A picture whose texture follows the pad's connection.
void WriteTutorial(gameHarness& game, const std::string& pad, const std::string& keys)
{
    // The picture starts with a texture that is neither of the two names, so seeing one of them
    // later proves that the behaviour set it. Both names go into the JSON as they are, without
    // escaping.
    game.Write("GameData/Levels/Level/tutorial.json",
               Entity("howTo", "tutorial",
                      Place(0, 0) + R"(, "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0,
                                "shaderList": [{"shadingType": 1}], "TextureShaderData": {"textureID": "start"}},
                              "ct_behavior_bundle": {"bt_tutorialimage": {"game-pad": ")" +
                          pad + R"(", "key_mouse": ")" + keys +
                          R"("}, "initialBehavior": "bt_tutorialimage"})"));
}

std::string Picture(const gameHarness& game)
{
    const auto* r = game.Get<renderer>("howTo", ct::renderer);
    // The cast is used without a check, so the entity must have a texture pass of this type, as
    // WriteTutorial gives it.
    return dynamic_cast<const textureShaderHandler*>(r->shaders.at(ShadingType::Texture).get())->textureID;
}

// The picture must follow the connection both ways. A pad with default values and nothing pressed
// is enough to count as connected, and unplugging it brings the keyboard picture back.
TEST(TutorialImage, FollowsThePadsConnection)
{
    gameHarness game;
    WriteTutorial(game, "padPicture", "keysPicture");
    game.LoadLevel("Level", 2);
    EXPECT_EQ(Picture(game), "keysPicture");
    game.SetPad({});
    game.Tick(3);
    EXPECT_EQ(Picture(game), "padPicture");
    game.UnplugPad();
    game.Tick(3);
    EXPECT_EQ(Picture(game), "keysPicture");
}

// The keyboard picture is set first. When the pad then connects, its empty name must not replace
// the texture.
TEST(TutorialImage, AnEmptyNameKeepsThePictureShown)
{
    gameHarness game;
    WriteTutorial(game, "", "keysPicture");
    game.LoadLevel("Level", 2);
    game.SetPad({});
    game.Tick(3);
    EXPECT_EQ(Picture(game), "keysPicture");
}

// The credits screen: its own faint colour and a button with a sprite and a label.
void WriteCredits(gameHarness& game)
{
    // The own colour starts at 0.2 here and the button's two at 1. The zeros expected after the
    // first tick therefore come from the credits behaviour and not from the level.
    game.Write("GameData/Levels/Level/a_roll.json",
               Entity("roll", "creditsRoll",
                      Place(0, 0) + R"(, "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0,
                                "shaderList": [{"shadingType": 0}],
                                "ColorShaderData": {"color": {"x": 1, "y": 1, "z": 1, "w": 0.2}}},
                              "ct_behavior_bundle": {"bt_credits": {}, "initialBehavior": "bt_credits"})"));
    game.Write("GameData/Levels/Level/b_back.json",
               Entity("back", "button",
                      Place(0, -0.8f) + R"(, "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0,
                                "shaderList": [{"shadingType": 1}, {"shadingType": 5}],
                                "TextureShaderData": {"textureID": "error", "color": {"x": 1, "y": 1, "z": 1, "w": 1}},
                                "TextShaderData": {"text": "Back", "color": {"x": 1, "y": 1, "z": 1, "w": 1}}})"));
}

struct alphas
{
    float sprite;
    float label;
    float own;
};

alphas AlphasNow(const gameHarness& game)
{
    const auto* button = game.Get<renderer>("back", ct::renderer);
    const auto* own = game.Get<renderer>("roll", ct::renderer);
    return {button->shaders.at(ShadingType::Texture)->color.w, button->shaders.at(ShadingType::Text)->color.w,
            own->shaders.at(ShadingType::Color)->color.w};
}

// The test walks along one timeline, so each tick count adds to those before it. The button's
// sprite and label fade in together and stay, while the screen's own colour stops halfway and is
// the one that fades out.
TEST(Credits, WaitFadeInHoldAndFadeOut)
{
    gameHarness game;
    WriteCredits(game);
    game.LoadLevel("Level", 1);
    ASSERT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    ASSERT_NE(game.Find("back"), nullptr);
    alphas a = AlphasNow(game);
    EXPECT_EQ(a.sprite, 0.0f);
    EXPECT_EQ(a.label, 0.0f);
    EXPECT_EQ(a.own, 0.0f);

    // This makes 351 ticks in total, just short of the 360 that three seconds take.
    game.Tick(350); // still the first three seconds
    EXPECT_EQ(AlphasNow(game).sprite, 0.0f);

    // At 471 ticks the fade-in has run for about 0.93 seconds. The bounds fit a rise of about 0.6
    // a second, which gives 0.56 here and about 1.2 after two seconds, the value held below.
    game.Tick(120); // one second into the fade-in
    a = AlphasNow(game);
    EXPECT_GT(a.sprite, 0.5f);
    EXPECT_LT(a.sprite, 0.65f);
    EXPECT_EQ(a.label, a.sprite);

    game.Tick(240); // past the fade-in: it is held, not clamped
    a = AlphasNow(game);
    const float held = a.sprite;
    EXPECT_GT(held, 1.15f);
    EXPECT_LT(held, 1.25f);
    // The screen's own colour followed the button until it was half seen.
    EXPECT_GE(a.own, 0.5f);
    // The narrow range shows that the own colour stops in the first step that reaches 0.5,
    // overshooting by less than 0.01.
    EXPECT_LT(a.own, 0.51f);
    const float ownHeld = a.own;

    // The total is now 8631 ticks, almost 72 seconds, and neither value may have drifted. Exact
    // equality is right because nothing is added to them during the hold.
    game.Tick(120 * 66);
    EXPECT_EQ(AlphasNow(game).sprite, held);
    EXPECT_EQ(AlphasNow(game).own, ownHeld);

    game.Tick(120 * 2); // into the fade-out
    EXPECT_LT(AlphasNow(game).own, ownHeld);
    game.Tick(120 * 2);
    EXPECT_LE(AlphasNow(game).own, 0.0f);
    // The fade-out ends in the first step at or below zero and is not clamped, so a small negative
    // alpha may remain, less than 0.006 in size.
    EXPECT_GT(AlphasNow(game).own, -0.006f);
    EXPECT_EQ(AlphasNow(game).sprite, held);
}

} // namespace
