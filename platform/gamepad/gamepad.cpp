/*
 * Polls one SDL game controller and hands the engine a numbered reading of it. ReadGamepad passes
 * the call to an installed source if there is one; otherwise it refreshes SDL, finds an open
 * controller, copies its raw state into a sample, translates that and compares it with the last
 * reading. The controller handle, the source and the last reading are globals shared without a
 * lock.
 */
#include "platform/gamepad/gamepad.h"


namespace platform
{
namespace
{

SDL_GameController* controller = nullptr;
std::function<bool(uint32_t, padState&)> source;
// Outlives the controller: after an unplug and a reopen the packet number counts on from here.
padState last;

struct buttonMask
{
    SDL_GameControllerButton button;
    uint16_t mask;
};

constexpr buttonMask buttonMasks[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, padButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, padButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, padButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, padButton::DpadRight},
    {SDL_CONTROLLER_BUTTON_START, padButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, padButton::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, padButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, padButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_A, padButton::A},
    {SDL_CONTROLLER_BUTTON_B, padButton::B},
    {SDL_CONTROLLER_BUTTON_X, padButton::X},
    {SDL_CONTROLLER_BUTTON_Y, padButton::Y},
};

int16_t UpIsPositive(int16_t sdlY)
{
    // -(-32768) does not fit in 16 bits.
    const int flipped = -static_cast<int>(sdlY);
    return static_cast<int16_t>(flipped > 32767 ? 32767 : flipped);
}

uint8_t TriggerByte(int16_t value)
{
    if (value <= 0)
        return 0;
    // The division truncates: 128 still gives 0, 16384 gives 127, and only a full 32767 gives 255.
    return static_cast<uint8_t>(static_cast<int>(value) * 255 / 32767);
}

// The open controller, after dropping one that was unplugged and opening the first
// attached one when none is open.
SDL_GameController* AttachedController()
{
    // An unplugged controller leaves a non-null handle, so it must be closed and cleared before
    // the search below can run.
    if (controller && !SDL_GameControllerGetAttached(controller))
    {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    if (!controller)
    {
        const int count = SDL_NumJoysticks();
        // A failed open leaves the handle null, so the search goes on to the next device.
        for (int i = 0; i < count && !controller; ++i)
            if (SDL_IsGameController(i))
                controller = SDL_GameControllerOpen(i);
    }
    return controller;
}

// Must cover every field of padGamepad: a field left out could change without a new packet number.
bool SameReading(const padGamepad& a, const padGamepad& b)
{
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger &&
           a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

} // namespace

padGamepad TranslateControllerSample(const controllerSample& sample)
{
    padGamepad pad;
    for (const buttonMask& b : buttonMasks)
        if (sample.buttons[b.button])
            pad.buttons |= b.mask;
    pad.leftTrigger = TriggerByte(sample.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    pad.rightTrigger = TriggerByte(sample.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    pad.thumbLX = sample.axes[SDL_CONTROLLER_AXIS_LEFTX];
    pad.thumbLY = UpIsPositive(sample.axes[SDL_CONTROLLER_AXIS_LEFTY]);
    pad.thumbRX = sample.axes[SDL_CONTROLLER_AXIS_RIGHTX];
    pad.thumbRY = UpIsPositive(sample.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
    return pad;
}

bool ReadGamepad(uint32_t index, padState& out)
{
    if (source)
        return source(index, out);
    if (index != 0 || !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return false;

    // Comes before the attachment check and the reads, which report what SDL knew at its last
    // update.
    SDL_GameControllerUpdate();
    SDL_GameController* pad = AttachedController();
    if (!pad)
        return false;

    controllerSample sample;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        sample.buttons[b] = SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        sample.axes[a] = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));

    const padGamepad reading = TranslateControllerSample(sample);
    if (!SameReading(reading, last.gamepad))
    {
        // A pad at rest since the start equals the zeroed last reading and stays at packet 0; the
        // first press makes it 1.
        ++last.packetNumber;
        last.gamepad = reading;
    }
    out = last;
    return true;
}

void SetGamepadSource(std::function<bool(uint32_t, padState&)> fake)
{
    source = std::move(fake);
}

void CloseGamepad()
{
    if (controller)
        SDL_GameControllerClose(controller);
    // Cleared so that a second close does nothing and the next ReadGamepad opens a controller
    // again.
    controller = nullptr;
}

} // namespace platform
