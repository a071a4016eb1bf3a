#pragma once
// The window messages the engine's window procedure eats: small Win32-shaped records
// {message, wParam, lParam}. SDL is one producer of them; tests are another.
#include <cstdint>

namespace platform
{

struct windowMessage
{
    uint32_t message = 0;
    uint64_t wParam = 0; // a virtual-key code, a button state, a size kind, a character
    int64_t lParam = 0;  // a client position or size packed as two 16-bit words
};

// Message identifiers, with the values the engine's code was written against.
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// WM_SIZE kinds (wParam).
inline constexpr uint64_t SIZE_RESTORED = 0;
inline constexpr uint64_t SIZE_MINIMIZED = 1;
inline constexpr uint64_t SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND command (wParam).
inline constexpr uint64_t SC_RESTORE = 0xF120;

// One notch of the wheel, carried in the high word of WM_MOUSEWHEEL's wParam.
inline constexpr int WHEEL_DELTA = 120;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A', '7').
namespace vk
{
inline constexpr uint8_t Back = 0x08;
inline constexpr uint8_t Tab = 0x09;
inline constexpr uint8_t Return = 0x0D;
inline constexpr uint8_t Shift = 0x10;
inline constexpr uint8_t Control = 0x11;
inline constexpr uint8_t Menu = 0x12; // either Alt key
inline constexpr uint8_t Pause = 0x13;
inline constexpr uint8_t Capital = 0x14;
inline constexpr uint8_t Escape = 0x1B;
inline constexpr uint8_t Space = 0x20;
inline constexpr uint8_t Prior = 0x21; // Page Up
inline constexpr uint8_t Next = 0x22;  // Page Down
inline constexpr uint8_t End = 0x23;
inline constexpr uint8_t Home = 0x24;
inline constexpr uint8_t Left = 0x25;
inline constexpr uint8_t Up = 0x26;
inline constexpr uint8_t Right = 0x27;
inline constexpr uint8_t Down = 0x28;
inline constexpr uint8_t Snapshot = 0x2C;
inline constexpr uint8_t Insert = 0x2D;
inline constexpr uint8_t Delete = 0x2E;
inline constexpr uint8_t LeftWin = 0x5B;
inline constexpr uint8_t RightWin = 0x5C;
inline constexpr uint8_t Apps = 0x5D;
inline constexpr uint8_t Numpad0 = 0x60; // Numpad0 + n for the keypad digit n
inline constexpr uint8_t Multiply = 0x6A;
inline constexpr uint8_t Add = 0x6B;
inline constexpr uint8_t Subtract = 0x6D;
inline constexpr uint8_t Decimal = 0x6E;
inline constexpr uint8_t Divide = 0x6F;
inline constexpr uint8_t F1 = 0x70; // F1 + n - 1 for Fn, up to F12
inline constexpr uint8_t F5 = 0x74;
inline constexpr uint8_t F10 = 0x79;
inline constexpr uint8_t F11 = 0x7A;
inline constexpr uint8_t F12 = 0x7B;
inline constexpr uint8_t Oem1 = 0xBA;      // ;:
inline constexpr uint8_t OemPlus = 0xBB;   // =+
inline constexpr uint8_t OemComma = 0xBC;  // ,<
inline constexpr uint8_t OemMinus = 0xBD;  // -_
inline constexpr uint8_t OemPeriod = 0xBE; // .>
inline constexpr uint8_t Oem2 = 0xBF;      // /?
inline constexpr uint8_t Oem3 = 0xC0;      // `~
inline constexpr uint8_t Oem4 = 0xDB;      // [{
inline constexpr uint8_t Oem5 = 0xDC;      // backslash
inline constexpr uint8_t Oem6 = 0xDD;      // ]}
inline constexpr uint8_t Oem7 = 0xDE;      // '"
} // namespace vk

// Two client coordinates (or a width and a height) in the low and high 16-bit words.
constexpr int64_t PackPoint(int x, int y)
{
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}

// The low and high words read back as signed values, so positions left of or above the
// client area stay negative.
constexpr int LowWordSigned(int64_t lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
constexpr int HighWordSigned(int64_t lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}

// WM_MOUSEWHEEL's wParam for a wheel delta (a multiple of WHEEL_DELTA), and back.
constexpr uint64_t PackWheelDelta(int delta)
{
    return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}
constexpr int WheelDelta(uint64_t wParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>((wParam >> 16) & 0xFFFF));
}

// What WM_GETMINMAXINFO fills in (its lParam points at one).
struct minMaxPoint
{
    int32_t x = 0;
    int32_t y = 0;
};
struct minMaxInfo
{
    minMaxPoint reserved;
    minMaxPoint maxSize;
    minMaxPoint maxPosition;
    minMaxPoint minTrackSize;
    minMaxPoint maxTrackSize;
};

} // namespace platform
