// The menu grid on fixture screens, driven by keys through the window's queue: rows by
// y (top first, buttons within 0.01 of a row's first one join it), buttons left to right,
// wrapping both ways; Enter once per press; the selection back to the first button at a
// level load and kept from one overlay to the next.
#include "engine/globals.h"
#include "engine/systems/buttonsystem.h"
#include "engine/systems/soundsystem.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/systems/menutestsupport.h"

#include <gtest/gtest.h>

namespace
{

using gameharness::gameHarness;
namespace vk = platform::vk;
using menutest::buttonAt;
using menutest::Hovered;
using menutest::Press;

std::vector<std::string> Names(const std::vector<buttonAt>& buttons)
{
    std::vector<std::string> names;
    for (const auto& b : buttons)
        names.push_back(b.name);
    return names;
}

} // namespace

TEST(ButtonGrid, ArrowKeysWalkTheGridAndWrap)
{
    struct step
    {
        int64_t key;
        const char* hovered; // after the key
    };
    struct row
    {
        const char* what;
        std::vector<buttonAt> buttons; // in file order
        const char* first;             // hovered before any key
        std::vector<step> steps;
    };
    const row rows[] = {
        {"three rows, listed out of order",
         {{"middle", "debugFunctor", 0, 0}, {"top", "debugFunctor", 0, 1}, {"bottom", "debugFunctor", 0, -1}},
         "top",
         {{vk::Down, "middle"}, {vk::Down, "bottom"}, {vk::Down, "top"}, {vk::Up, "bottom"}}},
        {"up five times on three rows is row -5 mod 3 = 1",
         {{"top", "debugFunctor", 0, 1}, {"middle", "debugFunctor", 0, 0}, {"bottom", "debugFunctor", 0, -1}},
         "top",
         {{vk::Up, "bottom"}, {vk::Up, "middle"}, {vk::Up, "top"}, {vk::Up, "bottom"}, {vk::Up, "middle"}}},
        {"0.005 apart is one row, left to right",
         {{"right", "debugFunctor", 1, 0}, {"left", "debugFunctor", -1, 0.005f}},
         "left",
         {{vk::Right, "right"}, {vk::Right, "left"}, {vk::Left, "right"}, {vk::Down, "right"}}},
        // 0.015 is outside 0.01 of 0: two rows. "both" at 0.008, listed last, joins each.
        {"a button between two rows joins both",
         {{"low", "debugFunctor", 0, 0},
          {"high", "debugFunctor", 0, 0.015f},
          {"both", "debugFunctor", 1, 0.008f}},
         "high",
         {{vk::Right, "both"}, {vk::Down, "both"}, {vk::Left, "low"}, {vk::Up, "high"}, {vk::Left, "both"}}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        gameHarness game;
        menutest::WriteButtonArchetype(game);
        menutest::WriteButtons(game, "MainMenuWS", r.buttons);
        game.LoadLevel("MainMenuWS", 2);
        const auto names = Names(r.buttons);
        EXPECT_EQ(Hovered(game, names), std::vector<std::string>{r.first});
        for (const step& s : r.steps)
        {
            Press(game, s.key);
            EXPECT_EQ(Hovered(game, names), std::vector<std::string>{s.hovered}) << "after key " << s.key;
        }
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

TEST(ButtonGrid, TheHoverSoundIsWantedOnTheSelectedButtonOnly)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteButtons(game, "MainMenuWS", {{"a", "debugFunctor", 0, 1}, {"b", "debugFunctor", 0, 0}});
    game.LoadLevel("MainMenuWS", 2);
    auto wanted = [&](const char* name)
    { return game.Get<sound>(name, ct::sound)->IsPlaying(menutest::hoverEvent); };
    EXPECT_TRUE(wanted("a"));
    EXPECT_FALSE(wanted("b"));
    Press(game, vk::Down);
    EXPECT_FALSE(wanted("a"));
    EXPECT_TRUE(wanted("b"));
}

TEST(ButtonGrid, TheHoverAnimationPlaysOnInsteadOfRestartingEveryIteration)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteButtons(game, "MainMenuWS", {{"a", "debugFunctor", 0, 1}, {"b", "debugFunctor", 0, 0}});
    game.LoadLevel("MainMenuWS", 1);
    // Cell 1 for 0.1 s, then cell 2: a hover restarted every iteration would never leave cell 1.
    bool reachedSecondCell = false;
    for (int i = 0; i < 60 && !reachedSecondCell; ++i)
    {
        game.Tick();
        reachedSecondCell = game.Get<animation>("a", ct::animation)->currentFrame == 2;
    }
    EXPECT_TRUE(reachedSecondCell);
    EXPECT_EQ(game.Get<animation>("b", ct::animation)->currentFrame, 0u);
}

TEST(ButtonGrid, EnterRunsTheActionOncePerPress)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteButtons(game, "MainMenuWS", {{"quieter", "sfxDecreaseVol", 0, 0}});
    game.LoadLevel("MainMenuWS", 2);
    game.Sound().SetSfxVolume(1.0f);

    // Held: the key repeats, the action runs once.
    for (int i = 0; i < 3; ++i)
        game.KeyDown(vk::Return);
    game.Tick(5);
    EXPECT_FLOAT_EQ(game.Sound().GetSfxVolume(), 0.95f);

    game.KeyUp(vk::Return);
    game.KeyDown(vk::Return);
    game.Tick(3);
    EXPECT_FLOAT_EQ(game.Sound().GetSfxVolume(), 0.9f);

    // A key-up of another key does not re-arm it.
    game.KeyUp(vk::Down);
    game.KeyDown(vk::Return);
    game.Tick(3);
    EXPECT_FLOAT_EQ(game.Sound().GetSfxVolume(), 0.9f);
}

TEST(ButtonGrid, EnterWithoutButtonsKeepsItArmed)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    menutest::WriteButtons(game, "MainMenuWS", {{"quieter", "sfxDecreaseVol", 0, 0}});
    game.LoadLevel("Level", 2); // no buttons
    game.KeyDown(vk::Return);   // never released
    game.Tick(3);
    game.Sound().SetSfxVolume(1.0f);
    game.LoadLevel("MainMenuWS", 2);
    game.KeyDown(vk::Return);
    game.Tick(3);
    EXPECT_FLOAT_EQ(game.Sound().GetSfxVolume(), 0.95f);
}

TEST(ButtonGrid, ALevelLoadResetsTheSelectionAndOverlaysKeepIt)
{
    gameHarness game;
    menutest::WriteButtonArchetype(game);
    const std::vector<buttonAt> menu = {
        {"one", "debugFunctor", 0, 1}, {"two", "debugFunctor", 0, 0}, {"three", "debugFunctor", 0, -1}};
    menutest::WriteButtons(game, "MainMenuWS", menu);
    menutest::WriteButtons(game, "Pause",
                           {{"resume", "resumeFunctor", 0, 1},
                            {"options", "optionsFunctor", 0, 0},
                            {"restart", "restartLevel", 0, -1}});
    menutest::WriteButtons(game, "OptionsMenu",
                           {{"louder", "sfxIncreaseVol", 0, 1},
                            {"back", "backButton", 0, 0},
                            {"quieter", "sfxDecreaseVol", 0, -1}});

    game.LoadLevel("MainMenuWS", 2);
    Press(game, vk::Down);
    EXPECT_EQ(Hovered(game, Names(menu)), std::vector<std::string>{"two"});
    game.LoadLevel("MainMenuWS", 2);
    EXPECT_EQ(Hovered(game, Names(menu)), std::vector<std::string>{"one"});

    game.LoadLevel("Level", 2);
    Press(game, vk::Escape);
    ASSERT_TRUE(isPaused);
    EXPECT_EQ(Hovered(game, {"resume", "options", "restart"}, 2), std::vector<std::string>{"resume"});
    Press(game, vk::Down);
    Press(game, vk::Return); // options, as an overlay: the second row stays selected
    ASSERT_EQ(game.CurrentScreen(), "OptionsMenu");
    EXPECT_EQ(Hovered(game, {"louder", "back", "quieter"}, 3), std::vector<std::string>{"back"});
    Press(game, vk::Return); // back to the pause overlay, still on the second row
    ASSERT_EQ(game.CurrentScreen(), "Pause");
    EXPECT_TRUE(isPaused);
    EXPECT_EQ(Hovered(game, {"resume", "options", "restart"}, 2), std::vector<std::string>{"options"});
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}
