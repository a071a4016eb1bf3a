// The bundled game played through with recorded input: each story level from its spawn
// to its way out, its summary showing what was picked up (and the levels that need the
// magnets and the discs shown to need them: the same input without them fails); and from the first screen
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

// A key, a mouse button, or the mouse moved to (x, y) of the 64 x 48 window (the aim).
constexpr int64_t mouseLeft = -1;
constexpr int64_t mouseRight = -2;
constexpr int64_t mouseTo = -3;

struct press
{
    int tick;
    int64_t key;
    bool down;
    int x = 0;
    int y = 0;
};

struct run
{
    const char* name;
    const char* level;
    const char* arrival; // the screen the way out leads to; null: the run must not get out
    int ticks;           // at most
    std::vector<press> input;
    int pole = 0;        // a pole the player must take on the way (0: none asked)
    bool throws = false; // whether the negative disc must leave the arm on the way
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
    std::stable_sort(input.begin(), input.end(),
                     [](const press& a, const press& b) { return a.tick < b.tick; });
    return input;
}

// The same input with the given keys or buttons never pressed.
std::vector<press> Without(std::vector<press> input, std::initializer_list<int64_t> keys)
{
    std::erase_if(input,
                  [&](const press& p) { return std::find(keys.begin(), keys.end(), p.key) != keys.end(); });
    return input;
}

// The same input with one key pressed in place of another.
std::vector<press> Instead(std::vector<press> input, int64_t was, int64_t key)
{
    for (press& p : input)
        if (p.key == was)
            p.key = key;
    return input;
}

// Level 2: the armour on the way, then E held from before the gap, under the attractor,
// to the red block over the ledge, where a jump from the ledge's foot lifts the blue
// player; E let go beside the block drops it onto the ledge.
const std::vector<press> cLevel2 = RunRight({270, 720}, {{200, 'E', true}, {960, 'E', false}});

// Level 3: the blue disc thrown at the ceiling's underside before the gap and Q held (red)
// for the jump across, only once the disc is away (a red player would pull it back); the
// spikes jumped to the ledge's foot; the red disc thrown up at the box, then 'I' so that
// the box holds the blue one, and a jump lifts the red player. Each press and aim sits
// amid the span that works (a few ticks or pixels either way still gets out).
const std::vector<press> cLevel3 = RunRight({285, 566, 820}, {{200, mouseTo, true, 43, 0},
                                                              {254, mouseLeft, true},
                                                              {274, mouseLeft, false},
                                                              {284, 'Q', true},
                                                              {700, mouseTo, true, 19, 0},
                                                              {720, mouseRight, true},
                                                              {740, mouseRight, false},
                                                              {790, 'I', true},
                                                              {792, 'I', false}});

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
    *os << r.name;
}

class StoryRun : public testing::TestWithParam<run>
{
};

TEST_P(StoryRun, PlaysTheRecordedInput)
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
            if (p.key == mouseLeft || p.key == mouseRight)
                game.MouseButton(p.key == mouseLeft ? 0 : 1, p.down);
            else if (p.key == mouseTo)
                game.MouseMove(p.x, p.y);
            else
                p.down ? game.KeyDown(p.key) : game.KeyUp(p.key);
        }
        last = PlayerPlace();
        poleTaken = poleTaken || (r.pole != 0 && PlayerPole() == r.pole);
        farthestDisc = std::max(farthestDisc, DiscDistance());
        game.Tick();
    }
    // The new level is read on the worker thread: a few ticks to settle on it.
    game.Tick(30);
    if (!r.arrival)
    {
        EXPECT_EQ(LvlMngr::GetInstance().currentLevel, r.level) << "the way out was reached, " << last;
        return;
    }
    EXPECT_TRUE(r.pole == 0 || poleTaken) << "the player never took the pole " << r.pole;
    if (r.throws)
    {
        EXPECT_GT(farthestDisc, 2.0f) << "the disc was not thrown";
    }
    ASSERT_EQ(LvlMngr::GetInstance().currentLevel, r.arrival) << "after " << tick << " ticks, " << last;
    if (std::string(r.arrival) == "LevelTransition")
    {
        for (const char* c : {"collectible1", "collectible2", "collectible3"})
            EXPECT_EQ(SummaryAlpha(game, c), 1.0f) << c << " was not picked up";
    }
}

// Each level's way out, and for the levels built around the magnets and the discs, the
// same input without them (or with the wrong pole) must not get there.
INSTANTIATE_TEST_SUITE_P(
    BundledGame, StoryRun,
    testing::Values(
        run{"New_Vexo_Level1", "New_Vexo_Level1", "LevelTransition", 1800, RunRight({200, 485, 643})},
        run{"New_Vexo_Level2", "New_Vexo_Level2", "LevelTransition", 1800, cLevel2, -1},
        run{"Level2WithoutTheMagnet", "New_Vexo_Level2", nullptr, 1800, Without(cLevel2, {'E'})},
        run{"Level2RedInsteadOfBlue", "New_Vexo_Level2", nullptr, 1800, Instead(cLevel2, 'E', 'Q')},
        run{"New_Vexo_Level3", "New_Vexo_Level3", "LevelTransition", 1800, cLevel3, 1, true},
        run{"Level3WithoutTheDiscs", "New_Vexo_Level3", nullptr, 1800,
            Without(cLevel3, {mouseLeft, mouseRight})},
        run{"Level3WithoutTheSwap", "New_Vexo_Level3", nullptr, 1800, Without(cLevel3, {'I'})},
        run{"Vexo_EndGameLvl", "Vexo_EndGameLvl", "GameWon", 1800, RunRight({162, 381})}),
    [](const testing::TestParamInfo<run>& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(seen, (std::vector<std::string>{"SplashScreen", "TeamName", "GameTitle", "SuggestionScrn",
                                              "MainMenuWS"}));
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

INSTANTIATE_TEST_SUITE_P(BundledGame, MenuRun,
                         testing::Values(menuWay{"Keyboard", false}, menuWay{"Pad", true}),
                         [](const testing::TestParamInfo<menuWay>& info)
                         { return std::string(info.param.name); });

} // namespace
