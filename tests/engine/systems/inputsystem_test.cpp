/*
 * Posts window messages into the platform queue, runs the input system update by update and checks
 * what comes out: key bindings, global flags, broadcast messages and the mouse hold state. Most
 * tests build an inputWorld, post first and then call Frame, because one update takes a single
 * message off the queue. Much of the checked state is global (actionMaps, currentKey, the click
 * and held flags), so tests that build no inputWorld reset it themselves. One test goes through
 * engine::Run instead and covers the path from a queued quit to the saved window properties.
 */
#include "engine/engine.h"
#include "engine/globals.h"
#include "engine/systems/inputsystem.h"
#include "platform/window/messagequeue.h"
#include "tests/engine/input/inputworld.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using inputtest::inputWorld;
using inputtest::sent;
using namespace platform;

namespace
{

// Clock values and frame lengths here are in nanoseconds, so 30 * ms is an update of 0.03 s.
constexpr int64_t ms = 1'000'000;

void Post(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0)
{
    PostWindowMessage({id, wParam, lParam});
}

// Flattens a key object to plain values, so that a whole map can be compared with one EXPECT_EQ
// and printed readably when it differs.
struct binding
{
    int action;
    int kind;
    int64_t code;
    bool operator==(const binding&) const = default;
};
std::ostream& operator<<(std::ostream& os, const binding& b)
{
    return os << "{" << b.action << ", kind " << b.kind << ", " << b.code << "}";
}

// Map 0's bindings per action, in the order each action holds them.
std::vector<binding> BindingsOf(const actionMap& map)
{
    std::vector<binding> out;
    // The kind is not read from the key: the cast gives null for anything but a gamepadKey, and
    // such a key is listed as a keyboard one.
    for (const auto& [action, state] : map)
        for (const auto& k : state->keys)
            out.push_back({action, dynamic_cast<gamepadKey*>(k.get()) ? gamepadKind : keyboardKind, k->code});
    return out;
}

} // namespace

TEST(InputSystemSetUp, EachOneAddsThreeMapsAndTheDefaultBindingsOfMapZero)
{
    inputtest::ResetInputGlobals();
    // Starts with every button bit set, so the zero expected below can only come from constructing
    // the system.
    gamepadState.gamepad.buttons = 0xFFFF;
    {
        inputSystem first;
        EXPECT_FALSE(first.pausable);
        EXPECT_EQ(gamepadState.gamepad.buttons, 0);
        ASSERT_EQ(actionMaps.size(), 3u);
        EXPECT_TRUE(actionMaps[1].empty());
        EXPECT_TRUE(actionMaps[2].empty());

        // The comparison depends on order: actions ascend, and where an action has both kinds the
        // gamepad key comes first. Other tests rely on this when they use keys[1] for the keyboard
        // key.
        const std::vector<binding> expected = {
            {0, gamepadKind, 0x1000}, {0, keyboardKind, 'W'},
            {1, gamepadKind, 0x0008}, {1, keyboardKind, 'D'},
            {2, gamepadKind, 0x0004}, {2, keyboardKind, 'A'},
            {3, gamepadKind, 0x4000}, {3, keyboardKind, vk::Shift},
            {4, gamepadKind, 0x2000}, {4, keyboardKind, vk::Space},
            {6, keyboardKind, '9'},
            {7, keyboardKind, vk::Down}, {7, keyboardKind, 'S'},
            {8, keyboardKind, vk::Up},   {8, keyboardKind, 'W'},
            {9, gamepadKind, 0x1000},    {9, keyboardKind, vk::Return},
            {10, gamepadKind, 0x0010},   {10, keyboardKind, vk::Escape},
        };
        EXPECT_EQ(BindingsOf(actionMaps[0]), expected);
        // An action without default keys has no entry at all, not an entry with an empty key list.
        // Looking it up with at() would throw.
        EXPECT_EQ(actionMaps[0].count(5), 0u);

        // The program's second input system binds every default key again.
        inputSystem second;
        // Three more maps are appended as 3 to 5, but the defaults go into map 0 again: action 7
        // grows from two keys to four, action 6 from one to two, and map 3 stays empty.
        EXPECT_EQ(actionMaps.size(), 6u);
        EXPECT_EQ(actionMaps[0].at(7)->keys.size(), 4u);
        EXPECT_EQ(actionMaps[0].at(6)->keys.size(), 2u);
        EXPECT_TRUE(actionMaps[3].empty());
    }
    // The inner scope has already destroyed both systems when the globals are reset.
    inputtest::ResetInputGlobals();
}

TEST(InputSystemPump, OneWindowMessagePerUpdateSetsTheCurrentKeyAndIsBroadcast)
{
    inputWorld world;
    Post(WM_KEYDOWN, 'W');
    Post(WM_KEYDOWN, 'A');
    Post(WM_KEYUP, 'S'); // a key-up of another key
    Post(WM_KEYDOWN, vk::F5);

    // The third row shows that a key-up clears the current key to -1 even if it names another key:
    // 'A' was current and 'S' went up. The last row runs with an empty queue, so F5 stays current
    // and nothing is broadcast.
    const std::pair<int64_t, std::vector<sent>> updates[] = {
        {'W', {{'W', true}}}, {'A', {{'A', true}}}, {-1, {{'S', false}}}, {vk::F5, {{vk::F5, true}}}, {vk::F5, {}},
    };
    // Four messages are posted and the first update takes one, which leaves 3, then 2, 1, 0 and 0.
    std::size_t waiting = 3;
    for (const auto& [current, broadcast] : updates)
    {
        world.Frame();
        EXPECT_EQ(currentKey, current);
        EXPECT_EQ(world.TakeKeys(), broadcast);
        EXPECT_EQ(PendingWindowMessages(), waiting);
        // The count is unsigned, so without this check it would wrap round after the queue has run
        // empty.
        waiting = waiting > 0 ? waiting - 1 : 0;
    }
}

TEST(InputSystemPump, AKeyPumpedInAnUpdateIsPressedInThatUpdatesBindings)
{
    inputWorld world;
    // These references point into the global maps, which the world's input system fills, so the
    // world has to be built first.
    keyState& jump = *actionMaps[0].at(0); // pad A, keyboard 'W'
    keyState& up = *actionMaps[0].at(8);   // keyboard Up, keyboard 'W'

    Post(WM_KEYDOWN, 'W');
    world.Frame();
    EXPECT_TRUE(jump.keys[1]->pressed);
    EXPECT_TRUE(up.keys[1]->pressed);
    EXPECT_FALSE(up.keys[0]->isDown);

    // With no new message 'W' remains the current key: isDown stays set, while pressed lasts for
    // the one update in which the key went down.
    world.Frame();
    EXPECT_TRUE(jump.keys[1]->isDown);
    EXPECT_FALSE(jump.keys[1]->pressed);

    // Another key going down makes 'W' released: only the current key counts as down.
    Post(WM_KEYDOWN, 'D');
    world.Frame();
    EXPECT_TRUE(jump.keys[1]->released);
    EXPECT_TRUE(up.keys[1]->released);
    EXPECT_TRUE(actionMaps[0].at(1)->keys[1]->pressed);
}

// The whole road: a quit waiting in the window's queue ends engine::Run in either mode
// (the game's input system is the game system's child at 120 Hz), and the window
// placement is saved on the way out.
TEST(InputSystemPump, AQueuedQuitEndsTheRunInBothModes)
{
    for (bool editor : {false, true})
    {
        // The relative GameData path resolves inside this temporary directory, so each mode writes
        // and reads its own properties file.
        testsupport::ScopedWorkingDir dir;
        std::filesystem::create_directories("GameData");
        probes::cleanGlobals globals;
        inputtest::ResetInputGlobals();
        int64_t now = 0;
        // Every reading moves the clock on by 1 ms, so simulated time passes without real waiting.
        // A 120 Hz period is about 8.33 ms, or nine readings.
        SetSteadyClockOverride([&now] { return now += 1 * ms; });
        SetDisplayFrequencySource([] { return 60; });
        SetEditorOptionQuery([editor] { return editor; });
        // Unusual values, so that finding them in the saved text shows they came from here; the
        // negative x also checks that the sign survives.
        windowSize = {1234, 567};
        windowPosition = {-5, 10};

        // The order carries the check: had the key-up after the quit been handled as well,
        // currentKey would be -1 instead of 'A'.
        Post(WM_KEYDOWN, 'A');
        Post(WM_QUIT);
        Post(WM_KEYUP, 'B');
        engine::Run();

        EXPECT_EQ(engine::Instance(), nullptr) << editor;
        EXPECT_EQ(currentKey, 'A') << "the message before the quit was handled, the one after it not";
        // The message behind the quit must still be in the queue, because the run stops pumping at
        // the quit.
        windowMessage left;
        ASSERT_TRUE(PeekWindowMessage(left));
        EXPECT_EQ(left.message, WM_KEYUP);
        const std::string saved = testsupport::ReadText("GameData/properties.json");
        EXPECT_NE(saved.find("\"width\": 1234"), std::string::npos) << saved;
        EXPECT_NE(saved.find("\"x\": -5"), std::string::npos) << saved;

        // The clock lambda holds a reference to now, which dies at the end of this loop pass, so
        // the override has to go first.
        SetSteadyClockOverride({});
        SetDisplayFrequencySource({});
        inputtest::ResetInputGlobals();
    }
}

TEST(InputSystemFlags, KeysAndClicksSetTheFlagsTheGameReads)
{
    inputWorld world;
    // One message and the flags expected after its update. The two polarity flags last until a
    // matching release, whereas the pressed and released flags last for a single update.
    struct step
    {
        windowMessage message;
        bool positive, negative, leftPressed, rightPressed, middlePressed, leftReleased, rightReleased,
            middleReleased;
    };
    const int64_t at = PackPoint(10, 20);
    // 'Q' and the left button drive positiveHeld, 'E' and the right button negativeHeld; the
    // middle button touches neither. The rows build on each other: the left press in the sixth row
    // keeps positiveHeld true until the left release four rows later.
    const step steps[] = {
        {{WM_KEYDOWN, 'Q', 0}, true, false, false, false, false, false, false, false},
        {{WM_KEYDOWN, 'E', 0}, true, true, false, false, false, false, false, false},
        {{WM_KEYUP, 'Q', 0}, false, true, false, false, false, false, false, false},
        {{WM_KEYDOWN, 'W', 0}, false, true, false, false, false, false, false, false}, // other codes: no flag
        {{WM_KEYUP, 'E', 0}, false, false, false, false, false, false, false, false},
        {{WM_LBUTTONDOWN, 0, at}, true, false, true, false, false, false, false, false},
        {{WM_CHAR, 'x', 0}, true, false, false, false, false, false, false, false}, // one update only
        {{WM_RBUTTONDOWN, 0, at}, true, true, false, true, false, false, false, false},
        {{WM_MBUTTONDOWN, 0, at}, true, true, false, false, true, false, false, false},
        {{WM_LBUTTONUP, 0, at}, false, true, false, false, false, true, false, false},
        {{WM_MBUTTONUP, 0, at}, false, true, false, false, false, false, false, true},
        {{WM_RBUTTONUP, 0, at}, false, false, false, false, false, false, true, false},
        {{WM_CHAR, 'y', 0}, false, false, false, false, false, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i)
    {
        const step& s = steps[i];
        PostWindowMessage(s.message);
        // All 13 steps together take 26 ms, well below the 0.1 s at which a hold is reported.
        world.Frame(2 * ms); // short steps: no hold is reached
        EXPECT_EQ(positiveHeld, s.positive) << "step " << i;
        EXPECT_EQ(negativeHeld, s.negative) << "step " << i;
        EXPECT_EQ(leftClickPressed, s.leftPressed) << "step " << i;
        EXPECT_EQ(rightClickPressed, s.rightPressed) << "step " << i;
        EXPECT_EQ(middleClickPressed, s.middlePressed) << "step " << i;
        EXPECT_EQ(leftClickReleased, s.leftReleased) << "step " << i;
        EXPECT_EQ(rightClickReleased, s.rightReleased) << "step " << i;
        EXPECT_EQ(middleClickReleased, s.middleReleased) << "step " << i;
    }
}

TEST(InputSystemFlags, WithAPadConnectedTheKeyboardCannotHoldPolarity)
{
    // The pass without a pad is the control: it shows that the same key presses do set the flags.
    for (bool pad : {false, true})
    {
        inputWorld world;
        world.padConnected = pad;
        Post(WM_KEYDOWN, 'Q');
        world.Frame();
        // The idle pad's 'Q' up of the same update comes after the key's down.
        EXPECT_EQ(positiveHeld, !pad) << pad;
        Post(WM_KEYDOWN, 'E');
        world.Frame();
        EXPECT_EQ(negativeHeld, !pad) << pad;
    }
}

// Calls ReceiveMessage directly and runs no update, so whatever is accepted stays visible in
// pendingMessages. A true result does not mean that the message was queued.
TEST(InputSystemFlags, ReceiveTakesEveryMessageButQueuesOnlyKeysAndClicks)
{
    inputWorld world;
    inputSystem& input = *world.input;
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<message>(messageType::CollisionDetected)));
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<message>(messageType::MouseHeld)));
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<message>(messageType::MouseClick))); // no payload
    EXPECT_TRUE(input.pendingMessages.empty());
    EXPECT_FALSE(input.holdActive);

    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<messageKeyDown>('Q')));
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<messageMouseClick>(2, vector4(), true)));
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<messageMouseClick>(2, vector4(), false)));
    EXPECT_EQ(input.pendingMessages.size(), 3u);
    // The press starts the hold on receipt, before any update, and the release that follows does
    // not end it.
    EXPECT_TRUE(input.holdActive);
}

namespace
{

// A hold scenario: window messages posted before given updates (every update 30 ms).
struct holdStep
{
    std::vector<windowMessage> post; // pumped one per update, so at most one here
    int heldMessages;                // MouseHeld broadcast so far
    int endMessages;                 // MouseHoldEnd broadcast so far
    bool left, right;                // leftMouseHeld, rightMouseHeld after the update
};

// Each scenario gets its own world, so the message counts start at zero. They are running totals,
// which means a MouseHeld sent twice during one hold would fail the next row.
void RunHold(const char* what, const std::vector<holdStep>& steps)
{
    inputWorld world;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        for (const windowMessage& m : steps[i].post)
            PostWindowMessage(m);
        world.Frame(30 * ms);
        EXPECT_EQ(world.Count(messageType::MouseHeld), steps[i].heldMessages) << what << ", update " << i;
        EXPECT_EQ(world.Count(messageType::MouseHoldEnd), steps[i].endMessages) << what << ", update " << i;
        EXPECT_EQ(leftMouseHeld, steps[i].left) << what << ", update " << i;
        EXPECT_EQ(rightMouseHeld, steps[i].right) << what << ", update " << i;
    }
}

const windowMessage leftDown{WM_LBUTTONDOWN, 0, PackPoint(1, 2)};
const windowMessage leftUp{WM_LBUTTONUP, 0, PackPoint(1, 2)};
const windowMessage rightDown{WM_RBUTTONDOWN, 0, PackPoint(1, 2)};
const windowMessage rightUp{WM_RBUTTONUP, 0, PackPoint(1, 2)};

} // namespace

// The update that pumps the press already counts towards the timer: it reads 0.03, 0.06 and 0.09,
// then 0.12 in the fourth row, where MouseHeld appears.
TEST(InputSystemHold, AButtonHeldPastATenthOfASecondIsHeld)
{
    // 0.03 s per update: the timer passes 0.1 s in the fourth update of the hold.
    RunHold("a 0.2 s hold of the left button",
            {{{leftDown}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 1, 0, true, false},
             {{}, 1, 0, true, false},
             {{}, 1, 0, true, false},
             {{}, 1, 0, true, false},
             {{leftUp}, 1, 1, false, false},
             {{}, 1, 1, false, false}});

    // The release comes in the update right after MouseHeld, so the hold ends after a single
    // update with rightMouseHeld set.
    RunHold("the right button",
            {{{rightDown}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 1, 0, false, true},
             {{rightUp}, 1, 1, false, false}});

    // The first pressed button owns the hold; releasing the other one ends nothing.
    RunHold("left, then right, then left released while held",
            {{{leftDown}, 0, 0, false, false},
             {{rightDown}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 1, 0, true, false},
             {{rightUp}, 1, 0, true, false},
             {{}, 1, 0, true, false},
             {{leftUp}, 1, 1, false, false}});

    // A click shorter than the hold time leaves the timer running: MouseHeld still comes
    // 0.1 s after the press, with no held flag, and the hold ends at the next release of
    // a held button. Gameplay arms its throw on that late MouseHeld.
    RunHold("a short click",
            {{{leftDown}, 0, 0, false, false},
             {{leftUp}, 0, 0, false, false},
             {{}, 0, 0, false, false},
             {{}, 1, 0, false, false},
             {{}, 1, 0, false, false},
             {{leftDown}, 1, 0, false, false},
             {{leftUp}, 1, 1, false, false},
             {{}, 1, 1, false, false}});
}

TEST(InputSystemHold, ReleaseFlagsAndTheHoldStateAfterAHold)
{
    inputWorld world;
    inputSystem& input = *world.input;
    PostWindowMessage(leftDown);
    world.Frame(30 * ms);
    EXPECT_TRUE(input.holdActive);
    EXPECT_EQ(input.heldButton, 1);
    EXPECT_TRUE(positiveHeld);
    // With the press update this makes six updates, or 0.18 s, enough for MouseHeld to have gone
    // out; heldSent records that as 1.
    for (int i = 0; i < 5; ++i)
        world.Frame(30 * ms);
    EXPECT_EQ(input.heldSent, 1.0f);

    PostWindowMessage(leftUp);
    world.Frame(30 * ms);
    EXPECT_TRUE(leftClickReleased);
    EXPECT_FALSE(positiveHeld);
    // The release clears all of the hold's state, button 0 meaning none, so the next press starts
    // timing from zero.
    EXPECT_FALSE(input.holdActive);
    EXPECT_EQ(input.holdTimer, 0.0f);
    EXPECT_EQ(input.heldSent, 0.0f);
    EXPECT_EQ(input.heldButton, 0);
    world.Frame(30 * ms);
    EXPECT_FALSE(leftClickReleased);
}

TEST(InputSystemHold, TheHoldTimerStandsStillWhilePaused)
{
    inputWorld world;
    PostWindowMessage(leftDown);
    world.Frame(30 * ms);
    isPaused = true;
    // Ten paused updates would add 0.3 s if the timer ran. It stays at 0.03 instead, reaches 0.09
    // after two more updates and passes 0.1 only on the third, at 0.12.
    for (int i = 0; i < 10; ++i)
        world.Frame(30 * ms);
    EXPECT_EQ(world.Count(messageType::MouseHeld), 0);
    isPaused = false;
    world.Frame(30 * ms);
    world.Frame(30 * ms);
    EXPECT_EQ(world.Count(messageType::MouseHeld), 0);
    world.Frame(30 * ms);
    EXPECT_EQ(world.Count(messageType::MouseHeld), 1);
    EXPECT_TRUE(leftMouseHeld);
}
