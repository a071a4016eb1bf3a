#pragma once
// SDL events turned into the window messages the window procedure expects, with Windows
// virtual-key codes. Events the Windows queue would not hold produce nothing.
#include "platform/window/windowmessage.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform
{

// The virtual-key code of a key: letters and digits by the keycode the layout gives (as
// Windows does), every other key by its position (scancode). Nothing for keys without one.
std::optional<uint8_t> VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode);

// Appends the messages of one event to `out`. `windowFlags` are the main window's flags
// when the event is read (a size change is reported as maximized or restored from them).
// - key down (auto-repeat included) / up -> WM_KEYDOWN / WM_KEYUP; F10 and keys pressed
//   while Alt is held without Ctrl are system keys and give nothing, except Alt+F4,
//   which closes the window (WM_CLOSE)
// - text input -> one WM_CHAR per UTF-16 unit
// - mouse motion -> WM_MOUSEMOVE; left, right, middle buttons -> WM_L/R/MBUTTONDOWN/UP;
//   wheel -> WM_MOUSEWHEEL of +-WHEEL_DELTA (a horizontal-only scroll gives nothing)
// - size changed -> WM_SIZE (SIZE_MAXIMIZED or SIZE_RESTORED, the new size in lParam);
//   minimized -> WM_SIZE SIZE_MINIMIZED
// - window close -> WM_CLOSE; quit (also SIGINT/SIGTERM) -> WM_QUIT
void TranslateSdlEvent(const SDL_Event& event, uint32_t windowFlags, std::vector<windowMessage>& out);

} // namespace platform
