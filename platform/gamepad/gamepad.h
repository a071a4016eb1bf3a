#pragma once
// Gamepad 0 read as the engine expects a pad: button bit masks, triggers 0-255 and
// sticks as signed 16-bit values with +y up. Built on SDL2's game controller API.
// Main thread only.
#include <SDL.h>

#include <cstdint>
#include <functional>

namespace platform
{

namespace padButton
{
inline constexpr uint16_t DpadUp = 0x0001;
inline constexpr uint16_t DpadDown = 0x0002;
inline constexpr uint16_t DpadLeft = 0x0004;
inline constexpr uint16_t DpadRight = 0x0008;
inline constexpr uint16_t Start = 0x0010;
inline constexpr uint16_t Back = 0x0020;
inline constexpr uint16_t LeftShoulder = 0x0100;
inline constexpr uint16_t RightShoulder = 0x0200;
inline constexpr uint16_t A = 0x1000;
inline constexpr uint16_t B = 0x2000;
inline constexpr uint16_t X = 0x4000;
inline constexpr uint16_t Y = 0x8000;
} // namespace padButton

struct padGamepad
{
    uint16_t buttons = 0; // padButton masks
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0; // +y up
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

struct padState
{
    uint32_t packetNumber = 0; // changes whenever the reading changes
    padGamepad gamepad;
};

// What SDL reports of a controller, before it is put into the pad's shape.
struct controllerSample
{
    bool buttons[SDL_CONTROLLER_BUTTON_MAX] = {};
    int16_t axes[SDL_CONTROLLER_AXIS_MAX] = {}; // SDL: +y down, triggers 0..32767
};

// The pad's shape of a sample: y axes turned so that +y is up (SDL's -32768 becomes
// 32767), triggers scaled from 0..32767 to 0..255, buttons to their masks.
padGamepad TranslateControllerSample(const controllerSample& sample);

// Reads pad `index` (only 0 exists). False when no game controller is attached; the
// first one attached is opened, and reopened after it was unplugged.
bool ReadGamepad(uint32_t index, padState& out);

// Tests replace the reading with a fake pad; an empty function restores SDL.
void SetGamepadSource(std::function<bool(uint32_t index, padState& out)> source);

// Closes the open controller (before SDL stops).
void CloseGamepad();

} // namespace platform
