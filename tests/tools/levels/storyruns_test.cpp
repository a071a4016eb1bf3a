// The bundled game played through with recorded input: each story level from its spawn
// to its way out, its summary showing what was picked up; and from the first screen
// through the title screens and the main menu into the first level, once on the
// keyboard and once on the pad.
#include "engine/component/physics/physics.h"
#include "engine/component/physics/rigidbody.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/transform/transform.h"
#include "engine/entitylists.h"
#include "engine/graphics/shaderhandler.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "platform/window/windowmessage.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using gameharness::gameHarness;
namespace vk = platform::vk;

// A key, or the left mouse button (at the window's top right corner, so the aim is ahead
// of the player and up).
constexpr int64_t mouseLeft = -1;

struct press
{
    int tick;
    int64_t key;
    bool down;
};

struct run
{
    const char* level;
    const char* arrival;   // the screen the way out leads to
    int ticks;             // at most
    std::vector<press> input;
    int pole = 0;          // a pole the player must take on the way (0: none asked)
    bool throws = false;   // whether the negative disc must leave the arm on the way
};

// Holds D from the start; each jump is the jump key pressed for a few ticks; then the
// other presses, in order of their ticks.
std::vector<press> RunRight(std::initializer_list<int> jumps, std::initializer_list<press> more = {})
{
    std::vector<press> input = {{0, 'D', true}};
    for (int at : jumps)
    {
        input.push_back({at, vk::Space, true});
        input.push_back({at + 12, vk::Space, false});
    }
    input.insert(input.end(), more.begin(), more.end());
    std::stable_sort(input.begin(), input.end(), [](const press& a, const press& b) { return a.tick < b.tick; });
    return input;
}

const transform* TransformOf(const char* name)
{
    entity* e = FindEntityByName(name, 0);
    return e ? e->Get<transform>(ct::transform) : nullptr;
}

int PlayerPole()
{
    entity* player = FindEntityByName("player", 0);
    const physics* p = player ? player->Get<physics>(ct::physics) : nullptr;
    return p ? p->rigidBody->magneticPole : 0;
}

// How far the negative disc is from the player.
float DiscDistance()
{
    const transform* player = TransformOf("player");
    const transform* disc = TransformOf("negDisc");
    if (!player || !disc)
        return 0.0f;
    return std::hypot(disc->position.x - player->position.x, disc->position.y - player->position.y);
}

gameharness::options Bundled()
{
    gameharness::options settings;
    settings.bundledGame = true;
    return settings;
}

std::string PlayerPlace()
{
    entity* player = FindEntityByName("player", 0);
    const transform* t = player ? player->Get<transform>(ct::transform) : nullptr;
    return t ? "player at (" + std::to_string(t->position.x) + ", " + std::to_string(t->position.y) + ")"
             : "no player";
}

float SummaryAlpha(const gameHarness& game, const std::string& name)
{
    const renderer* r = game.Get<renderer>(name, ct::renderer);
    if (!r)
        return -1.0f;
    const auto it = r->shaders.find(ShadingType::Texture);
    return it == r->shaders.end() ? -1.0f : it->second->color.w;
}

// Named by their level in test listings (not by their bytes).
void PrintTo(const run& r, std::ostream* os)
{
    *os << r.level;
}

class StoryRun : public testing::TestWithParam<run>
{
};

TEST_P(StoryRun, ReachesTheWayOutWithEveryCollectible)
{
    const run& r = GetParam();
    gameHarness game(Bundled());
    game.LoadLevel(r.level, 0);
    game.MouseMove(63, 0);
    size_t next = 0;
    std::string last;
    bool poleTaken = false;
    float farthestDisc = 0.0f;
    int tick = 0;
    for (; tick < r.ticks && game.CurrentScreen() == r.level; ++tick)
    {
        for (; next < r.input.size() && r.input[next].tick == tick; ++next)
        {
            const press& p = r.input[next];
            if (p.key == mouseLeft)
                game.MouseButton(0, p.down);
            else
                p.down ? game.KeyDown(p.key) : game.KeyUp(p.key);
        }
        last = PlayerPlace();
        poleTaken = poleTaken || (r.pole != 0 && PlayerPole() == r.pole);
        farthestDisc = std::max(farthestDisc, DiscDistance());
        game.Tick();
    }
    EXPECT_TRUE(r.pole == 0 || poleTaken) << "the player never took the pole " << r.pole;
    if (r.throws)
    {
        EXPECT_GT(farthestDisc, 2.0f) << "the disc was not thrown";
    }
    // The new level is read on the worker thread: a few ticks to settle on it.
    game.Tick(30);
    ASSERT_EQ(LvlMngr::GetInstance().currentLevel, r.arrival) << "after " << tick << " ticks, " << last;
    if (std::string(r.arrival) == "LevelTransition")
    {
        for (const char* c : {"collectible1", "collectible2", "collectible3"})
            EXPECT_EQ(SummaryAlpha(game, c), 1.0f) << c << " was not picked up";
    }
}

INSTANTIATE_TEST_SUITE_P(BundledGame, StoryRun,
                         testing::Values(run{"New_Vexo_Level1", "LevelTransition", 1800, RunRight({200, 485, 643})},
                                         // The armour first, then blue under the magnets.
                                         run{"New_Vexo_Level2", "LevelTransition", 1800,
                                             RunRight({400}, {{230, 'E', true}, {330, 'E', false}}), -1},
                                         // A disc thrown up ahead at the wall on the way.
                                         run{"New_Vexo_Level3", "LevelTransition", 1800,
                                             RunRight({420}, {{60, mouseLeft, true}, {90, mouseLeft, false}}), 0,
                                             true},
                                         run{"Vexo_EndGameLvl", "GameWon", 1800, RunRight({162, 381})}),
                         [](const testing::TestParamInfo<run>& info) { return std::string(info.param.level); });

// From the first screen, through the timed title screens, to the main menu; down to the
// options, down their seven rows to Back, and from the main menu again into Play.
struct menuWay
{
    const char* name;
    bool pad;
};

void PrintTo(const menuWay& w, std::ostream* os)
{
    *os << w.name;
}

class MenuRun : public testing::TestWithParam<menuWay>
{
};

TEST_P(MenuRun, FromTheFirstScreenIntoTheFirstLevel)
{
    const bool pad = GetParam().pad;
    gameHarness game(Bundled());
    game.LoadLevel("SplashScreen", 0);
    if (pad)
        game.SetPad({});
    const LvlMngr& levels = LvlMngr::GetInstance();
    std::vector<std::string> seen = {levels.currentLevel};
    for (int tick = 0; tick < 3000 && levels.currentLevel != "MainMenuWS"; ++tick)
    {
        game.Tick();
        if (levels.currentLevel != seen.back())
            seen.push_back(levels.currentLevel);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"SplashScreen", "TeamName", "GameTitle", "SuggestionScrn", "MainMenuWS"}));
    ASSERT_EQ(levels.currentLevel, "MainMenuWS");

    const auto push = [&](int64_t key, uint16_t padButton)
    {
        if (pad)
        {
            platform::padGamepad held;
            held.buttons = padButton;
            game.SetPad(held);
            game.Tick(4);
            game.SetPad({});
        }
        else
        {
            game.KeyDown(key);
            game.KeyUp(key);
        }
        game.Tick(6);
    };
    push(vk::Down, platform::padButton::DpadDown);
    push(vk::Return, platform::padButton::A);
    game.Tick(10);
    ASSERT_EQ(levels.currentLevel, "OptionsMenu");
    for (int row = 0; row < 6; ++row)
        push(vk::Down, platform::padButton::DpadDown);
    push(vk::Return, platform::padButton::A);
    game.Tick(10);
    ASSERT_EQ(levels.currentLevel, "MainMenuWS");
    push(vk::Down, platform::padButton::DpadDown);
    push(vk::Up, platform::padButton::DpadUp);
    push(vk::Return, platform::padButton::A);
    for (int tick = 0; tick < 240 && levels.currentLevel != "New_Vexo_Level1"; ++tick)
        game.Tick();
    ASSERT_EQ(levels.currentLevel, "New_Vexo_Level1");
    game.Tick(30);
    EXPECT_NE(FindEntityByName("player", 0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BundledGame, MenuRun, testing::Values(menuWay{"Keyboard", false}, menuWay{"Pad", true}),
                         [](const testing::TestParamInfo<menuWay>& info) { return std::string(info.param.name); });

} // namespace
