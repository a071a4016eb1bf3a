/*
 * Checks the translation of an SDL controller sample into the pad layout, then the reading of a
 * pad by index. The translation tests fill a controllerSample by hand and need no device. The
 * reading tests use either a fake source set through SetGamepadSource or SDL itself, and both undo
 * their global set-up at the end so that later tests start without it.
 */
#include "platform/gamepad/gamepad.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(GamepadTranslate, EachButtonSetsItsOwnMask)
{
    // The guide and touchpad buttons have no bit in the pad's mask, so pressing them must leave it
    // at zero.
    const std::pair<SDL_GameControllerButton, uint16_t> cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},        {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},            {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},            {SDL_CONTROLLER_BUTTON_Y, 0x8000},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0x0000},        {SDL_CONTROLLER_BUTTON_TOUCHPAD, 0x0000},
    };
    // Gathers the buttons pressed so far, so the last check shows that masks combine without
    // disturbing each other.
    controllerSample all;
    uint16_t expectedAll = 0;
    for (const auto& [button, mask] : cases)
    {
        controllerSample one;
        one.buttons[button] = true;
        EXPECT_EQ(TranslateControllerSample(one).buttons, mask) << int(button);
        all.buttons[button] = true;
        expectedAll |= mask;
    }
    EXPECT_EQ(TranslateControllerSample(all).buttons, expectedAll);
}

TEST(GamepadTranslate, SticksPointUpAndTriggersScaleToABytes)
{
    struct axisCase
    {
        int16_t sdlY;
        int16_t expectedY;
    };
    // SDL's y axis grows downwards and the pad's grows upwards, so the sign flips. Negating -32768
    // gives 32768, one more than 16 bits can hold, hence 32767.
    const axisCase sticks[] = {
        {0, 0}, {100, -100}, {-100, 100}, {32767, -32767},
        {-32768, 32767}, // the full-up reading does not wrap to -32768
    };
    for (const axisCase& c : sticks)
    {
        controllerSample s;
        s.axes[SDL_CONTROLLER_AXIS_LEFTX] = -32768;
        s.axes[SDL_CONTROLLER_AXIS_LEFTY] = c.sdlY;
        s.axes[SDL_CONTROLLER_AXIS_RIGHTX] = 1234;
        s.axes[SDL_CONTROLLER_AXIS_RIGHTY] = c.sdlY;
        const padGamepad pad = TranslateControllerSample(s);
        EXPECT_EQ(pad.thumbLX, -32768); // x keeps its direction and range
        EXPECT_EQ(pad.thumbLY, c.expectedY) << c.sdlY;
        EXPECT_EQ(pad.thumbRX, 1234);
        EXPECT_EQ(pad.thumbRY, c.expectedY) << c.sdlY;
    }

    struct triggerCase
    {
        int16_t raw;
        uint8_t expected;
    };
    // The values fit raw * 255 / 32767 rounded down, with negatives taken as 0. For 30968 that is
    // 240.9998, so 240; 30969 passes 241. Rounding to nearest would turn 16384 into 128.
    const triggerCase triggers[] = {
        {0, 0}, {-5, 0}, {129, 1}, {16384, 127}, {30968, 240}, {30969, 241}, {32767, 255},
    };
    for (const triggerCase& c : triggers)
    {
        controllerSample s;
        s.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = c.raw;
        s.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = c.raw;
        const padGamepad pad = TranslateControllerSample(s);
        EXPECT_EQ(pad.leftTrigger, c.expected) << c.raw;
        EXPECT_EQ(pad.rightTrigger, c.expected) << c.raw;
    }
}

TEST(GamepadRead, NoPadWithoutSdlAndTheFakeReplacesTheReading)
{
    padState state;
    EXPECT_FALSE(ReadGamepad(0, state));
    EXPECT_FALSE(ReadGamepad(1, state));

    std::vector<uint32_t> asked;
    SetGamepadSource([&asked](uint32_t index, padState& out) {
        asked.push_back(index);
        out.gamepad.buttons = padButton::Start;
        out.gamepad.leftTrigger = 241;
        // The output is filled in for both indices, so the return value alone decides whether a
        // pad counts as present.
        return index == 0;
    });
    ASSERT_TRUE(ReadGamepad(0, state));
    EXPECT_EQ(state.gamepad.buttons, padButton::Start);
    EXPECT_EQ(state.gamepad.leftTrigger, 241);
    EXPECT_FALSE(ReadGamepad(3, state));
    // The index reaches the source unchanged, and each read asks it once.
    EXPECT_EQ(asked, (std::vector<uint32_t>{0, 3}));

    // The source holds a reference to the local list, so it must be removed before the test
    // returns.
    SetGamepadSource(nullptr);
    EXPECT_FALSE(ReadGamepad(0, state));
}

// With SDL's controller subsystem up but no pad attached (as on this machine), the
// read fails cleanly instead of reporting a zeroed pad.
TEST(GamepadRead, NoAttachedControllerReadsAsAbsent)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    padState state;
    // On a machine with a joystick attached the read may well succeed, so the check is skipped
    // there.
    if (SDL_NumJoysticks() == 0)
    {
        EXPECT_FALSE(ReadGamepad(0, state));
    }
    // The pad is closed while SDL is still up, since SDL_Quit shuts down the subsystem that owns
    // the controller.
    CloseGamepad();
    SDL_Quit();
}
