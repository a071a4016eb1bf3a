/*
 * Feeds hand-made SDL events to TranslateSdlEvent and compares the Windows-style messages it
 * appends. Translate wraps the call with a fresh vector, so an empty result means the event was
 * dropped. The tests are mostly tables covering keys, mouse buttons, wheel, text and window
 * events. No window or SDL start-up is involved: what the translator needs to know about the
 * window comes in as a flags argument.
 */
#include "platform/window/sdltranslate.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{

// The flags stand for the window's SDL state; 0 is a normal window, neither maximized nor
// minimized.
std::vector<windowMessage> Translate(const SDL_Event& event, uint32_t flags = 0)
{
    std::vector<windowMessage> out;
    TranslateSdlEvent(event, flags, out);
    return out;
}

// The event starts zeroed and both the type and the pressed state are set to agree. The modifiers
// travel inside the event, so the tests don't depend on the keyboard's real state.
SDL_Event KeyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod = KMOD_NONE, uint8_t repeat = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

struct keyCase
{
    const char* what;
    SDL_Event event;
    // An empty list means that the key must give no message at all.
    std::vector<windowMessage> expected;
};

} // namespace

namespace platform
{
// Lives in the message's own namespace so that argument-dependent lookup finds it when gtest
// compares whole vectors; in the unnamed namespace above it would not be found.
bool operator==(const windowMessage& a, const windowMessage& b)
{
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

// gtest finds this by the same lookup and uses it to print mismatches. Hex stays switched on in a
// stream, so it is turned back to decimal before the parameters.
void PrintTo(const windowMessage& m, std::ostream* os)
{
    *os << "{0x" << std::hex << m.message << std::dec << ", " << m.wParam << ", " << m.lParam << "}";
}
} // namespace platform

TEST(SdlTranslate, KeysBecomeVirtualKeyMessages)
{
    // The key symbol decides the code, not the position: symbol q at scancode A gives 'Q'. Letters
    // come out as capitals whether or not shift is held, and left and right modifiers share a
    // code, 16 for both shifts. Alt turns a key into a system key without a message unless ctrl is
    // held too; alt+F4 gives WM_CLOSE on the press alone. F10 is dropped even with ctrl.
    const keyCase cases[] = {
        {"letter down", KeyEvent(true, SDLK_a, SDL_SCANCODE_A), {{WM_KEYDOWN, 'A', 0}}},
        {"letter up", KeyEvent(false, SDLK_w, SDL_SCANCODE_W), {{WM_KEYUP, 'W', 0}}},
        {"auto-repeat stays a key-down", KeyEvent(true, SDLK_d, SDL_SCANCODE_D, KMOD_NONE, 1), {{WM_KEYDOWN, 'D', 0}}},
        {"shifted letter keeps its code", KeyEvent(true, SDLK_q, SDL_SCANCODE_Q, KMOD_LSHIFT), {{WM_KEYDOWN, 'Q', 0}}},
        {"letters follow the layout", KeyEvent(true, SDLK_q, SDL_SCANCODE_A), {{WM_KEYDOWN, 'Q', 0}}},
        {"digit", KeyEvent(true, SDLK_9, SDL_SCANCODE_9), {{WM_KEYDOWN, '9', 0}}},
        {"left shift", KeyEvent(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), {{WM_KEYDOWN, 16, 0}}},
        {"right shift", KeyEvent(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT), {{WM_KEYDOWN, 16, 0}}},
        {"right ctrl", KeyEvent(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL), {{WM_KEYDOWN, 17, 0}}},
        {"space", KeyEvent(true, SDLK_SPACE, SDL_SCANCODE_SPACE), {{WM_KEYDOWN, 32, 0}}},
        {"return", KeyEvent(true, SDLK_RETURN, SDL_SCANCODE_RETURN), {{WM_KEYDOWN, 13, 0}}},
        {"keypad enter", KeyEvent(true, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), {{WM_KEYDOWN, 13, 0}}},
        {"escape", KeyEvent(true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), {{WM_KEYDOWN, 27, 0}}},
        {"left", KeyEvent(true, SDLK_LEFT, SDL_SCANCODE_LEFT), {{WM_KEYDOWN, 37, 0}}},
        {"up", KeyEvent(true, SDLK_UP, SDL_SCANCODE_UP), {{WM_KEYDOWN, 38, 0}}},
        {"right", KeyEvent(true, SDLK_RIGHT, SDL_SCANCODE_RIGHT), {{WM_KEYDOWN, 39, 0}}},
        {"down", KeyEvent(false, SDLK_DOWN, SDL_SCANCODE_DOWN), {{WM_KEYUP, 40, 0}}},
        {"F1", KeyEvent(true, SDLK_F1, SDL_SCANCODE_F1), {{WM_KEYDOWN, 112, 0}}},
        {"F5", KeyEvent(true, SDLK_F5, SDL_SCANCODE_F5), {{WM_KEYDOWN, 116, 0}}},
        {"F11", KeyEvent(true, SDLK_F11, SDL_SCANCODE_F11), {{WM_KEYDOWN, 122, 0}}},
        {"F12", KeyEvent(true, SDLK_F12, SDL_SCANCODE_F12), {{WM_KEYDOWN, 123, 0}}},
        {"tab", KeyEvent(true, SDLK_TAB, SDL_SCANCODE_TAB), {{WM_KEYDOWN, 9, 0}}},
        {"backspace", KeyEvent(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), {{WM_KEYDOWN, 8, 0}}},
        {"delete", KeyEvent(true, SDLK_DELETE, SDL_SCANCODE_DELETE), {{WM_KEYDOWN, 46, 0}}},
        {"home", KeyEvent(true, SDLK_HOME, SDL_SCANCODE_HOME), {{WM_KEYDOWN, 36, 0}}},
        {"end", KeyEvent(true, SDLK_END, SDL_SCANCODE_END), {{WM_KEYDOWN, 35, 0}}},
        {"page up", KeyEvent(true, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP), {{WM_KEYDOWN, 33, 0}}},
        {"page down", KeyEvent(true, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), {{WM_KEYDOWN, 34, 0}}},
        {"ctrl with a letter is a key", KeyEvent(true, SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL), {{WM_KEYDOWN, 'S', 0}}},
        {"ctrl+alt (AltGr) is a key", KeyEvent(true, SDLK_e, SDL_SCANCODE_E, KMOD_LCTRL | KMOD_RALT), {{WM_KEYDOWN, 'E', 0}}},
        {"alt with ctrl held is a key", KeyEvent(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LCTRL | KMOD_LALT), {{WM_KEYDOWN, 18, 0}}},
        // System keys of Windows: no key message.
        {"F10 down", KeyEvent(true, SDLK_F10, SDL_SCANCODE_F10), {}},
        {"F10 up", KeyEvent(false, SDLK_F10, SDL_SCANCODE_F10), {}},
        {"F10 with ctrl", KeyEvent(true, SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL), {}},
        {"alt pressed", KeyEvent(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT), {}},
        {"alt released", KeyEvent(false, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE), {}},
        {"alt+letter", KeyEvent(true, SDLK_w, SDL_SCANCODE_W, KMOD_LALT), {}},
        {"letter released under alt", KeyEvent(false, SDLK_w, SDL_SCANCODE_W, KMOD_RALT), {}},
        {"alt+F4 closes", KeyEvent(true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT), {{WM_CLOSE, 0, 0}}},
        {"alt+F4 release", KeyEvent(false, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT), {}},
        {"F4 alone", KeyEvent(true, SDLK_F4, SDL_SCANCODE_F4), {{WM_KEYDOWN, 115, 0}}},
        {"a key without a code", KeyEvent(true, SDLK_F13, SDL_SCANCODE_F13), {}},
    };
    for (const keyCase& c : cases)
        EXPECT_EQ(Translate(c.event), c.expected) << c.what;
}

TEST(SdlTranslate, MouseMessagesCarrySignedClientPositions)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // x goes into the low 16 bits of lParam and y into the high 16. -3 is stored as 0xFFFD and
    // must be read back as signed, or it would turn into 65533.
    motion.motion.x = -3;
    motion.motion.y = 700;
    const auto moved = Translate(motion);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWordSigned(moved[0].lParam), -3);
    EXPECT_EQ(HighWordSigned(moved[0].lParam), 700);

    struct buttonCase
    {
        uint8_t button;
        bool down;
        // The extra buttons X1 and X2 use 0, as they have no message here.
        uint32_t expected; // 0: nothing
    };
    const buttonCase buttons[] = {
        {SDL_BUTTON_LEFT, true, WM_LBUTTONDOWN},   {SDL_BUTTON_LEFT, false, WM_LBUTTONUP},
        {SDL_BUTTON_RIGHT, true, WM_RBUTTONDOWN},  {SDL_BUTTON_RIGHT, false, WM_RBUTTONUP},
        {SDL_BUTTON_MIDDLE, true, WM_MBUTTONDOWN}, {SDL_BUTTON_MIDDLE, false, WM_MBUTTONUP},
        {SDL_BUTTON_X1, true, 0},                  {SDL_BUTTON_X2, false, 0},
    };
    for (const buttonCase& b : buttons)
    {
        SDL_Event e{};
        e.type = b.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = b.button;
        e.button.x = 640;
        e.button.y = -20;
        const auto out = Translate(e);
        // The dropped buttons leave the loop here because the checks below read the first message,
        // which doesn't exist for them.
        if (b.expected == 0)
        {
            EXPECT_TRUE(out.empty()) << int(b.button);
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << int(b.button);
        EXPECT_EQ(out[0].message, b.expected);
        EXPECT_EQ(LowWordSigned(out[0].lParam), 640);
        EXPECT_EQ(HighWordSigned(out[0].lParam), -20);
    }
}

// Only the sign of the vertical scroll counts: 3 steps in one event still give 120, and -2 gives
// -120. The flipped direction reverses the sign, so 1 becomes -120. An event with x alone gives
// nothing.
TEST(SdlTranslate, WheelGivesOneNotchPerEventAndIgnoresHorizontalScroll)
{
    struct wheelCase
    {
        int x, y;
        uint32_t direction;
        int expectedDelta; // 0: no message
    };
    const wheelCase cases[] = {
        {0, 1, SDL_MOUSEWHEEL_NORMAL, 120},
        {0, 3, SDL_MOUSEWHEEL_NORMAL, 120},
        {0, -2, SDL_MOUSEWHEEL_NORMAL, -120},
        {0, 1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {4, 0, SDL_MOUSEWHEEL_NORMAL, 0},
        {-1, 0, SDL_MOUSEWHEEL_NORMAL, 0},
    };
    for (const wheelCase& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = c.x;
        e.wheel.y = c.y;
        e.wheel.direction = c.direction;
        const auto out = Translate(e);
        if (c.expectedDelta == 0)
        {
            EXPECT_TRUE(out.empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].message, WM_MOUSEWHEEL);
        // The delta sits inside wParam and must be extracted as signed, or the downward notches
        // would come out positive.
        EXPECT_EQ(WheelDelta(out[0].wParam), c.expectedDelta) << c.y;
    }
}

TEST(SdlTranslate, TextBecomesUtf16Characters)
{
    struct textCase
    {
        const char* text;
        std::vector<uint64_t> units;
    };
    // The last emoji case shows the pair being formed: U+1F600 less 0x10000 is 0xF600, whose upper
    // bits give 0xD83D and whose lower ten bits give 0xDE00. The literal with the stray byte is
    // split in two because "\xFFb" would be read as one longer hex escape.
    const textCase cases[] = {
        {"a", {'a'}},
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},                   // e acute
        {"\xE2\x82\xAC", {0x20AC}},             // euro sign
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}}, // outside the basic plane: a surrogate pair
        {"\xFF" "b", {'b'}},                    // a stray byte is skipped
        {"\xC3", {}},                           // a truncated sequence gives nothing
    };
    for (const textCase& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; snprintf bounds the copy and ends it with a
        // zero.
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", c.text);
        std::vector<uint64_t> units;
        for (const windowMessage& m : Translate(e))
        {
            EXPECT_EQ(m.message, WM_CHAR);
            units.push_back(m.wParam);
        }
        // Compared after the loop, so a case that expects no characters is checked as well.
        EXPECT_EQ(units, c.units) << c.text;
    }
}

TEST(SdlTranslate, WindowEventsGiveSizeCloseAndQuit)
{
    // For a size change the two data values are width and height; events that carry none leave
    // them at 0.
    auto windowEvent = [](uint8_t event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    };
    struct windowCase
    {
        const char* what;
        SDL_Event event;
        // Decides how a size change is reported: the same event gives SIZE_RESTORED with 0 and
        // SIZE_MAXIMIZED with the maximized flag.
        uint32_t flags;
        std::vector<windowMessage> expected;
    };
    // Quit is an event type of its own and not a window event, so the lambda can't build it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A size change packs its dimensions into lParam, whereas minimizing sends 0 there. The close
    // button gives WM_CLOSE, which stays distinct from WM_QUIT.
    const windowCase cases[] = {
        {"resized in the normal state", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768), 0,
         {{WM_SIZE, SIZE_RESTORED, PackPoint(1024, 768)}}},
        {"resized by maximizing", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1050), SDL_WINDOW_MAXIMIZED,
         {{WM_SIZE, SIZE_MAXIMIZED, PackPoint(1920, 1050)}}},
        {"minimized", windowEvent(SDL_WINDOWEVENT_MINIMIZED), SDL_WINDOW_MINIMIZED, {{WM_SIZE, SIZE_MINIMIZED, 0}}},
        {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE), 0, {{WM_CLOSE, 0, 0}}},
        {"quit (also SIGINT and SIGTERM)", quit, 0, {{WM_QUIT, 0, 0}}},
        // The size itself is reported by SIZE_CHANGED once it has really changed.
        {"maximized flag alone", windowEvent(SDL_WINDOWEVENT_MAXIMIZED), SDL_WINDOW_MAXIMIZED, {}},
        {"restored flag alone", windowEvent(SDL_WINDOWEVENT_RESTORED), 0, {}},
        {"moved", windowEvent(SDL_WINDOWEVENT_MOVED, 10, 20), 0, {}},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 0, {}},
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), 0, {}},
    };
    for (const windowCase& c : cases)
        EXPECT_EQ(Translate(c.event, c.flags), c.expected) << c.what;
}

TEST(SdlTranslate, EventsWithoutAWindowMessageAreDropped)
{
    const uint32_t dropped[] = {
        SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED,
        SDL_JOYAXISMOTION,        SDL_JOYBUTTONDOWN,        SDL_JOYDEVICEADDED,        SDL_TEXTEDITING,
        SDL_KEYMAPCHANGED,        SDL_AUDIODEVICEADDED,     SDL_AUDIODEVICEREMOVED,    SDL_CLIPBOARDUPDATE,
    };
    for (uint32_t type : dropped)
    {
        // Only the type is set and the rest is zero, so the type alone has to be enough for the
        // event to be dropped.
        SDL_Event e{};
        e.type = type;
        EXPECT_TRUE(Translate(e).empty()) << "event type 0x" << std::hex << type;
    }
}
