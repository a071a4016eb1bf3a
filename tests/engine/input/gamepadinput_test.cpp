/*
 * Checks the key messages that one poll of a fake gamepad sends, with the whole input system
 * running in a headless world. The main test is a table: each row names a level and lists pad
 * readings, each paired with the keys that poll should send. Expected turns a pair's second half
 * into a flat ordered list, which is compared with what TakeKeys drains after a Frame. Two smaller
 * tests cover a pad that is unplugged and the current key staying as it was.
 */
#include "engine/input/gamepadinput.h"
#include "engine/globals.h"
#include "platform/window/windowmessage.h"
#include "tests/engine/input/inputworld.h"

#include <gtest/gtest.h>

using inputtest::sent;
using platform::padButton::A;
using platform::padButton::B;
using platform::padButton::DpadDown;
using platform::padButton::DpadLeft;
using platform::padButton::DpadRight;
using platform::padButton::DpadUp;
using platform::padButton::LeftShoulder;
using platform::padButton::RightShoulder;
using platform::padButton::Start;
using platform::padButton::X;
namespace vk = platform::vk;

namespace
{

// Rows fill this in field order and leave the tail at zero: {0, 20000} is the stick pushed right
// with no buttons, {0, 0, 0, 241, 0} the left trigger alone.
struct reading
{
    uint16_t buttons = 0;
    int16_t lx = 0, ly = 0;
    uint8_t lt = 0, rt = 0;
};

// What one poll sends: the level-based keys around the edge-based ones, in their order.
struct poll
{
    // The defaults let a row write {} for an idle poll. That still expects six messages, since
    // Space, Return, 'A', 'D', 'E' and 'Q' are each sent as up.
    poll(bool a_ = false, std::vector<sent> edges_ = {}, std::vector<sent> stick_ = {}, bool e_ = false,
         bool q_ = false)
        : a(a_), edges(std::move(edges_)), stick(std::move(stick_)), e(e_), q(q_)
    {
    }
    bool a;
    std::vector<sent> edges; // d-pad arrow, then Escape
    std::vector<sent> stick; // empty: centred ('A' and 'D' up)
    bool e, q;
};

// The result is compared as a whole vector, so a wrong order or an extra message fails as surely
// as a missing one.
std::vector<sent> Expected(const poll& p)
{
    std::vector<sent> out = {{vk::Space, p.a}, {vk::Return, p.a}};
    out.insert(out.end(), p.edges.begin(), p.edges.end());
    // A listed stick replaces both default ups: {Down('D'), Down(vk::Right)} expects no 'A' up
    // beside it.
    if (p.stick.empty())
    {
        out.push_back({'A', false});
        out.push_back({'D', false});
    }
    else
        out.insert(out.end(), p.stick.begin(), p.stick.end());
    out.push_back({'E', p.e});
    out.push_back({'Q', p.q});
    return out;
}

// Arrows and Escape are expected only through this helper, so a poll that sent an up for one of
// them would fail.
sent Down(int64_t code)
{
    return {code, true};
}

// Steps of one sequence share a world, so what a poll should send can depend on the readings
// before it.
struct sequence
{
    const char* what;
    std::string level = "SplashScreen";
    bool paused = false;
    std::vector<std::pair<reading, poll>> steps;
};

} // namespace

TEST(GamepadInput, SequencesOfPadReadingsSendTheseKeys)
{
    // Some numbers sit on a limit. The stick (10000, 11181) has a squared length of 225,014,761,
    // just past 15000 squared, 225,000,000. The corner (-32768, -32768) squares and sums to
    // 2,147,483,648, one more than a signed 32-bit integer holds. In the d-pad row, UP still held
    // after DOWN is let go sends nothing; a reading with no d-pad button must come before the next
    // arrow.
    const sequence sequences[] = {
        {"stick right: 'D' every poll, one arrow on leaving the centre, again after centring",
         "SplashScreen", false,
         {{{0, 20000}, {false, {}, {Down('D'), Down(vk::Right)}}},
          {{0, 20000}, {false, {}, {Down('D')}}},
          {{0, 30000, 1000}, {false, {}, {Down('D')}}},
          {{0, 0}, {}},
          {{0, 0}, {}},
          {{0, 20000}, {false, {}, {Down('D'), Down(vk::Right)}}}}},
        {"diagonals give both arrows, vertical first",
         "SplashScreen", false,
         {{{0, -20000, 20000}, {false, {}, {Down('A'), Down(vk::Up), Down(vk::Left)}}},
          {{0, 0, 0}, {}},
          {{0, 20000, -20000}, {false, {}, {Down('D'), Down(vk::Down), Down(vk::Right)}}}}},
        {"the full-scale corner does not overflow",
         "SplashScreen", false,
         {{{0, -32768, -32768}, {false, {}, {Down('A'), Down(vk::Down), Down(vk::Left)}}}}},
        {"straight down: 'A' (x is not above 0) and only the vertical arrow",
         "SplashScreen", false,
         {{{0, 0, -16000}, {false, {}, {Down('A'), Down(vk::Down)}}}}},
        {"the dead zone is 15000 exactly",
         "SplashScreen", false,
         {{{0, 15000, 0}, {}},
          {{0, 10000, 11181}, {false, {}, {Down('D'), Down(vk::Up), Down(vk::Right)}}}}},
        {"story levels: no stick arrows, 'D' still", "New_Vexo_Level1", false,
         {{{0, 20000}, {false, {}, {Down('D')}}}, {{0, 0}, {}}, {{0, 20000}, {false, {}, {Down('D')}}}}},
        {"story level 2 (straight up)", "New_Vexo_Level2", false, {{{0, 0, 20000}, {false, {}, {Down('A')}}}}},
        {"story level 3", "New_Vexo_Level3", false, {{{0, -20000}, {false, {}, {Down('A')}}}}},
        {"the end-game level is not one of them", "Vexo_EndGameLvl", false,
         {{{0, 20000}, {false, {}, {Down('D'), Down(vk::Right)}}}}},
        {"paused over a story level, the overlay in front decides", "New_Vexo_Level1", true,
         {{{0, 20000}, {false, {}, {Down('D'), Down(vk::Right)}}}}},
        {"d-pad: one arrow per press, DOWN before UP before RIGHT before LEFT",
         "SplashScreen", false,
         {{{DpadDown | DpadUp}, {false, {Down(vk::Down)}}},
          {{DpadDown | DpadUp}, {}},
          {{DpadUp}, {}},
          {{0}, {}},
          {{DpadUp | DpadRight | DpadLeft}, {false, {Down(vk::Up)}}},
          {{0}, {}},
          {{DpadRight | DpadLeft}, {false, {Down(vk::Right)}}},
          {{0}, {}},
          {{DpadLeft}, {false, {Down(vk::Left)}}}}},
        {"d-pad arrows also in story levels", "New_Vexo_Level2", false, {{{DpadRight}, {false, {Down(vk::Right)}}}}},
        {"START: Escape on the press only",
         "SplashScreen", false,
         {{{Start}, {false, {Down(vk::Escape)}}},
          {{Start}, {}},
          {{0}, {}},
          {{Start | DpadDown}, {false, {Down(vk::Down), Down(vk::Escape)}}}}},
        {"A holds Space and Enter down, and up at every poll after",
         "SplashScreen", false,
         {{{A}, {true}}, {{A}, {true}}, {{0}, {false}}, {{0}, {false}}}},
        {"'E' by the left trigger above 240, LB or X; 'Q' by the right trigger, RB or B",
         "SplashScreen", false,
         {{{0, 0, 0, 240, 240}, {}},
          {{0, 0, 0, 241, 0}, {false, {}, {}, true, false}},
          {{0, 0, 0, 0, 241}, {false, {}, {}, false, true}},
          {{0, 0, 0, 255, 255}, {false, {}, {}, true, true}},
          {{LeftShoulder}, {false, {}, {}, true, false}},
          {{X}, {false, {}, {}, true, false}},
          {{RightShoulder}, {false, {}, {}, false, true}},
          {{B}, {false, {}, {}, false, true}}}},
    };

    for (const sequence& s : sequences)
    {
        // A new world per sequence resets the released and centred flags, so no press carries over
        // from the previous row.
        inputtest::inputWorld world;
        auto levels = std::make_shared<probes::scriptedLevels>();
        levels->level = s.level;
        levels->overlay = "Pause";
        SetLevelSource(levels);
        isPaused = s.paused;
        // The world's constructor has already run one update with the pad absent, so no keys
        // precede the first step.
        world.padConnected = true;
        for (std::size_t i = 0; i < s.steps.size(); ++i)
        {
            const auto& [r, expected] = s.steps[i];
            world.pad = {};
            world.pad.buttons = r.buttons;
            world.pad.thumbLX = r.lx;
            world.pad.thumbLY = r.ly;
            world.pad.leftTrigger = r.lt;
            world.pad.rightTrigger = r.rt;
            world.Frame();
            EXPECT_EQ(world.TakeKeys(), Expected(expected)) << s.what << ", poll " << i;
            EXPECT_TRUE(GamepadExists());
        }
    }
}

TEST(GamepadInput, WithoutAPadNothingIsSentAndPadKeysReadUp)
{
    inputtest::inputWorld world;
    world.padConnected = true;
    world.pad.buttons = A | Start;
    world.Frame();
    EXPECT_TRUE(GamepadExists());
    EXPECT_EQ(gamepadState.gamepad.buttons, A | Start);

    // Drops the keys of the connected frame, so the empty check below speaks for the unplugged
    // poll alone.
    world.TakeKeys();
    world.padConnected = false;
    world.Frame();
    EXPECT_FALSE(GamepadExists());
    EXPECT_TRUE(world.TakeKeys().empty());
    EXPECT_EQ(gamepadState.gamepad.buttons, 0); // zeroed before the poll
    // The bindings were updated before this poll; the next update sees the zeroed state.
    world.Frame();
    // The first poll stored A and Start, the second frame's bindings read them before its poll
    // zeroed the state, and this third frame reads the zeros. That change from down to up is what
    // sets released.
    for (const auto& k : actionMaps[0].at(9)->keys)
        EXPECT_FALSE(k->isDown);
    EXPECT_TRUE(actionMaps[0].at(10)->keys[0]->released);
}

TEST(GamepadInput, PadKeyMessagesLeaveTheCurrentKeyAlone)
{
    inputtest::inputWorld world;
    // Set after the world is built, because its constructor resets the current key to -1.
    currentKey = 'W';
    world.padConnected = true;
    world.pad.buttons = Start | DpadDown;
    world.pad.thumbLX = 30000;
    world.Frame();
    EXPECT_EQ(currentKey, 'W');
    // Shows that keys really were sent, so the unchanged current key is not just the result of a
    // silent poll.
    EXPECT_FALSE(world.TakeKeys().empty());
}
