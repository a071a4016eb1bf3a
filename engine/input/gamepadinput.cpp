/*
 * Translates the polled pad state into broadcast key messages. GamepadCheckInput reads
 * gamepadState, so a poll must come first. Keys such as Space, 'E' and 'Q' are reported up or down
 * at every poll, while arrows and Escape are sent once per push. The three latches, dpadReleased,
 * startReleased and stickCentred, carry that memory from one poll to the next.
 */
#include "engine/input/gamepadinput.h"

#include "engine/globals.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "platform/window/windowmessage.h"

#include <cmath>
#include <memory>
#include <string>

platform::padState gamepadState;
bool gamepadConnected = false;
bool dpadReleased = true;
bool startReleased = true;
bool stickCentred = true;

namespace
{

constexpr double stickDeadZone = 15000.0;
constexpr uint8_t triggerThreshold = 240;

// The screen in front: the overlay while paused, else the level.
bool ShowingLevelWithoutStickArrows()
{
    const std::string shown = isPaused ? Levels().CurrentOverlay() : Levels().CurrentLevel();
    return shown == "New_Vexo_Level1" || shown == "New_Vexo_Level2" || shown == "New_Vexo_Level3";
}

struct dpadArrow
{
    uint16_t button;
    uint8_t arrow;
};

// Only the first held direction counts.
constexpr dpadArrow dpadPriority[] = {
    {platform::padButton::DpadDown, platform::vk::Down},
    {platform::padButton::DpadUp, platform::vk::Up},
    {platform::padButton::DpadRight, platform::vk::Right},
    {platform::padButton::DpadLeft, platform::vk::Left},
};

constexpr uint16_t anyDpad = platform::padButton::DpadUp | platform::padButton::DpadDown |
                             platform::padButton::DpadLeft | platform::padButton::DpadRight;

} // namespace

bool GamepadExists()
{
    return gamepadConnected;
}

void GamepadSendMessage(int64_t keyCode, bool down)
{
    if (down)
        systemManager::BroadcastMessage(std::make_shared<messageKeyDown>(keyCode));
    else
        systemManager::BroadcastMessage(std::make_shared<messageKeyUp>(keyCode));
}

void GamepadCheckInput()
{
    using namespace platform;
    const padGamepad& pad = gamepadState.gamepad;
    const uint16_t b = pad.buttons;

    const bool a = (b & padButton::A) != 0;
    GamepadSendMessage(vk::Space, a);
    GamepadSendMessage(vk::Return, a);

    // After one arrow is sent, the other directions are ignored until the whole d-pad is let go,
    // so rolling the thumb from down to right sends only Down.
    if (dpadReleased)
    {
        for (const dpadArrow& d : dpadPriority)
        {
            if (b & d.button)
            {
                dpadReleased = false;
                GamepadSendMessage(d.arrow, true);
                break;
            }
        }
    }

    // Holding START sends a single Escape, since the latch is set again only by a poll that finds
    // the button up.
    if (!(b & padButton::Start))
        startReleased = true;
    else if (startReleased)
    {
        startReleased = false;
        GamepadSendMessage(vk::Escape, true);
    }

    if (!(b & anyDpad))
        dpadReleased = true;

    // In double precision: the squares of -32768 overflow 32-bit integers.
    const double x = pad.thumbLX;
    const double y = pad.thumbLY;
    const double m = std::sqrt(x * x + y * y);
    // The length of the push is tested, not each axis, so the dead zone is a circle: (12000,
    // 12000) has length about 16971 and counts as pushed.
    if (m > stickDeadZone)
    {
        GamepadSendMessage(x / m > 0 ? 'D' : 'A', true);
        if (stickCentred)
        {
            // The latch is cleared before the level is checked, so a push begun in a level without
            // stick arrows sends none later unless the stick returns to the centre first.
            stickCentred = false;
            if (!ShowingLevelWithoutStickArrows())
            {
                if (y / m > 0.5)
                    GamepadSendMessage(vk::Up, true);
                else if (y / m < -0.5)
                    GamepadSendMessage(vk::Down, true);
                // Both axes are tested on their own, so a diagonal sends two arrows: (20000,
                // 20000) gives 0.707 on each axis, hence Up and Right.
                if (x / m > 0.5)
                    GamepadSendMessage(vk::Right, true);
                else if (x / m < -0.5)
                    GamepadSendMessage(vk::Left, true);
            }
        }
    }
    else
    {
        GamepadSendMessage('A', false);
        GamepadSendMessage('D', false);
        stickCentred = true;
    }

    // The trigger must read at least 241 to count; the shoulder button or X does the same as a
    // full pull.
    GamepadSendMessage('E', pad.leftTrigger > triggerThreshold ||
                                (b & (padButton::LeftShoulder | padButton::X)) != 0);
    GamepadSendMessage('Q', pad.rightTrigger > triggerThreshold ||
                                (b & (padButton::RightShoulder | padButton::B)) != 0);
}
