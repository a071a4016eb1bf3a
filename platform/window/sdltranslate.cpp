/*
 * Turns one SDL event at a time into zero or more window messages, appended to the caller's
 * vector. The public entry picks a helper by event type, and keys go through a two-step lookup:
 * first the layout's character, then the physical position. No state is kept between events, which
 * is why the window's flags come in as a parameter.
 */
#include "platform/window/sdltranslate.h"

namespace platform
{
namespace
{

std::optional<uint8_t> VirtualKeyFromScancode(SDL_Scancode scancode)
{
    // Both numberings run without gaps from F1 to F12, so an offset is enough: F5 lies 4 past F1
    // and gives 0x70 + 4 = 0x74.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<uint8_t>(vk::F1 + (scancode - SDL_SCANCODE_F1));
    // SDL places keypad 0 after keypad 9, so this run starts at Numpad0 + 1 and the 0 has its own
    // case below. Keypad 3 gives 0x60 + 1 + 2 = 0x63.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<uint8_t>(vk::Numpad0 + 1 + (scancode - SDL_SCANCODE_KP_1));

    switch (scancode)
    {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return vk::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return vk::Control;
    // TranslateKey gets this far with an Alt key only while Ctrl is held, since Alt without Ctrl
    // is a system key.
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return vk::Menu;
    case SDL_SCANCODE_SPACE:
        return vk::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
        return vk::Return;
    case SDL_SCANCODE_ESCAPE:
        return vk::Escape;
    case SDL_SCANCODE_LEFT:
        return vk::Left;
    case SDL_SCANCODE_UP:
        return vk::Up;
    case SDL_SCANCODE_RIGHT:
        return vk::Right;
    case SDL_SCANCODE_DOWN:
        return vk::Down;
    case SDL_SCANCODE_TAB:
        return vk::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return vk::Back;
    case SDL_SCANCODE_DELETE:
        return vk::Delete;
    case SDL_SCANCODE_INSERT:
        return vk::Insert;
    case SDL_SCANCODE_HOME:
        return vk::Home;
    case SDL_SCANCODE_END:
        return vk::End;
    case SDL_SCANCODE_PAGEUP:
        return vk::Prior;
    case SDL_SCANCODE_PAGEDOWN:
        return vk::Next;
    case SDL_SCANCODE_PAUSE:
        return vk::Pause;
    case SDL_SCANCODE_CAPSLOCK:
        return vk::Capital;
    case SDL_SCANCODE_PRINTSCREEN:
        return vk::Snapshot;
    case SDL_SCANCODE_LGUI:
        return vk::LeftWin;
    case SDL_SCANCODE_RGUI:
        return vk::RightWin;
    case SDL_SCANCODE_APPLICATION:
        return vk::Apps;
    case SDL_SCANCODE_KP_0:
        return vk::Numpad0;
    case SDL_SCANCODE_KP_MULTIPLY:
        return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS:
        return vk::Add;
    case SDL_SCANCODE_KP_MINUS:
        return vk::Subtract;
    case SDL_SCANCODE_KP_PERIOD:
        return vk::Decimal;
    case SDL_SCANCODE_KP_DIVIDE:
        return vk::Divide;
    case SDL_SCANCODE_SEMICOLON:
        return vk::Oem1;
    case SDL_SCANCODE_EQUALS:
        return vk::OemPlus;
    case SDL_SCANCODE_COMMA:
        return vk::OemComma;
    case SDL_SCANCODE_MINUS:
        return vk::OemMinus;
    case SDL_SCANCODE_PERIOD:
        return vk::OemPeriod;
    case SDL_SCANCODE_SLASH:
        return vk::Oem2;
    case SDL_SCANCODE_GRAVE:
        return vk::Oem3;
    case SDL_SCANCODE_LEFTBRACKET:
        return vk::Oem4;
    case SDL_SCANCODE_BACKSLASH:
        return vk::Oem5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return vk::Oem6;
    case SDL_SCANCODE_APOSTROPHE:
        return vk::Oem7;
    default:
        return std::nullopt;
    }
}

bool IsAltKey(SDL_Scancode scancode)
{
    return scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
}

// Windows sends these as WM_SYSKEYDOWN/UP, which the window procedure never sees as keys:
// F10, the Alt keys themselves and any key while Alt is held without Ctrl.
bool IsSystemKey(const SDL_Keysym& keysym)
{
    const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
    const bool alt = (keysym.mod & KMOD_ALT) != 0;
    // Tested before Ctrl, so Ctrl+F10 is a system key too.
    if (keysym.scancode == SDL_SCANCODE_F10)
        return true;
    if (ctrl)
        return false;
    // When an Alt key is released the modifier state may already be clear, so the key itself is
    // checked as well.
    return alt || IsAltKey(keysym.scancode);
}

void TranslateKey(const SDL_KeyboardEvent& key, std::vector<windowMessage>& out)
{
    const bool down = key.type == SDL_KEYDOWN;
    // F4 counts as a system key only with Alt held and Ctrl up, so the close test below need not
    // look at the modifiers again. Ctrl+Alt+F4 goes on as an ordinary key.
    if (IsSystemKey(key.keysym))
    {
        // The default handling of the system key Alt+F4 closes the window.
        if (down && key.keysym.scancode == SDL_SCANCODE_F4)
            out.push_back({WM_CLOSE, 0, 0});
        return;
    }
    const std::optional<uint8_t> code = VirtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
    if (!code)
        return;
    out.push_back({down ? WM_KEYDOWN : WM_KEYUP, *code, 0});
}

// UTF-8 to UTF-16 units; malformed bytes are skipped.
void TranslateText(const char* text, std::vector<windowMessage>& out)
{
    // Where char is signed, a byte such as 0xC3 would be negative and pass the lead < 0x80 test as
    // ASCII.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (bytes[i] != 0)
    {
        const unsigned char lead = bytes[i];
        uint32_t codePoint = 0;
        int continuation = 0;
        // The high bits of the lead byte give the length, its low bits the start of the value:
        // 0xE2 leaves 2 and asks for two continuation bytes.
        if (lead < 0x80)
            codePoint = lead;
        else if ((lead & 0xE0) == 0xC0)
            codePoint = lead & 0x1F, continuation = 1;
        else if ((lead & 0xF0) == 0xE0)
            codePoint = lead & 0x0F, continuation = 2;
        else if ((lead & 0xF8) == 0xF0)
            codePoint = lead & 0x07, continuation = 3;
        else
        {
            // A stray continuation byte or an impossible lead is stepped over alone, and decoding
            // resumes at the next byte.
            ++i;
            continue;
        }
        ++i;
        bool valid = true;
        for (int k = 0; k < continuation; ++k)
        {
            // The terminating zero fails this test too, so a sequence cut short never reads past
            // the end of the text. The byte that fails is not consumed; the outer loop tries it as
            // a new lead.
            if ((bytes[i] & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
            ++i;
        }
        // Surrogates encoded directly and values above 0x10FFFF are not characters; C0 80, which
        // decodes to zero, is dropped with them.
        if (!valid || codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            continue;
        if (codePoint < 0x10000)
            out.push_back({WM_CHAR, codePoint, 0});
        else
        {
            // Characters past 16 bits go out as a surrogate pair, high unit first. U+1F600 becomes
            // 0xF600 here; its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
            // 0xDE00.
            codePoint -= 0x10000;
            out.push_back({WM_CHAR, 0xD800 + (codePoint >> 10), 0});
            out.push_back({WM_CHAR, 0xDC00 + (codePoint & 0x3FF), 0});
        }
    }
}

void TranslateButton(const SDL_MouseButtonEvent& button, std::vector<windowMessage>& out)
{
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message = 0;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        break;
    case SDL_BUTTON_RIGHT:
        message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        break;
    case SDL_BUTTON_MIDDLE:
        message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        break;
    // Other buttons leave early, so that no message with identifier 0 is queued.
    default:
        return;
    }
    out.push_back({message, 0, PackPoint(button.x, button.y)});
}

void TranslateWheel(const SDL_MouseWheelEvent& wheel, std::vector<windowMessage>& out)
{
    int y = wheel.y;
    // Flipped means the system has already inverted the value, so negating it gives back the
    // physical direction of the wheel.
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        y = -y;
    if (y == 0)
        return;
    // Only the sign of the turn counts: y = 3 gives one notch of 120, not 360. A turn the other
    // way puts -120, as 0xFF88, in the high word.
    out.push_back({WM_MOUSEWHEEL, PackWheelDelta(y > 0 ? WHEEL_DELTA : -WHEEL_DELTA), PackPoint(wheel.mouseX, wheel.mouseY)});
}

void TranslateWindowEvent(const SDL_WindowEvent& window, uint32_t windowFlags, std::vector<windowMessage>& out)
{
    switch (window.event)
    {
    // SDL sends this event for size changes made by the program as well as by the user, unlike
    // SDL_WINDOWEVENT_RESIZED.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        const uint64_t kind = (windowFlags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        out.push_back({WM_SIZE, kind, PackPoint(window.data1, window.data2)});
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back({WM_SIZE, SIZE_MINIMIZED, 0});
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back({WM_CLOSE, 0, 0});
        break;
    default:
        break;
    }
}

} // namespace

std::optional<uint8_t> VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<uint8_t>('A' + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<uint8_t>('0' + (keycode - SDLK_0));
    // Keypad digits arrive here too, because their keycodes lie outside SDLK_0 to SDLK_9; that
    // keeps them apart from the top row.
    return VirtualKeyFromScancode(scancode);
}

void TranslateSdlEvent(const SDL_Event& event, uint32_t windowFlags, std::vector<windowMessage>& out)
{
    switch (event.type)
    {
    case SDL_QUIT:
        out.push_back({WM_QUIT, 0, 0});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        break;
    // Typed characters come as events of their own, so one key press can give both a WM_KEYDOWN
    // and a WM_CHAR.
    case SDL_TEXTINPUT:
        TranslateText(event.text.text, out);
        break;
    case SDL_MOUSEMOTION:
        out.push_back({WM_MOUSEMOVE, 0, PackPoint(event.motion.x, event.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateButton(event.button, out);
        break;
    case SDL_MOUSEWHEEL:
        TranslateWheel(event.wheel, out);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, windowFlags, out);
        break;
    default:
        // Controller, joystick, text-editing, keymap, audio-device and other events
        // have no window message.
        break;
    }
}

} // namespace platform
