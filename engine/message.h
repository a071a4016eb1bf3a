#pragma once
// Messages between systems: made in a shared pointer, broadcast synchronously to every
// system of the active list, and kept by receivers that act later.
#include "math/vector4.h"

#include <cstdint>

namespace messageType
{
inline constexpr int32_t KeyDown = 1;
inline constexpr int32_t KeyUp = 2;
inline constexpr int32_t MoveDirection = 3; // reserved: recognised, never sent
inline constexpr int32_t MouseClick = 6;
inline constexpr int32_t DrawPoint = 7;
inline constexpr int32_t DrawArrow = 8;
inline constexpr int32_t DrawLine = 9;
inline constexpr int32_t DrawWireframe = 10;
inline constexpr int32_t DrawFilledMesh = 11;
inline constexpr int32_t ResizeRequest = 12; // reserved: recognised, never sent
inline constexpr int32_t MouseMove = 16;     // reserved: recognised, never sent
inline constexpr int32_t MouseHeld = 17;
inline constexpr int32_t MouseHoldEnd = 18;
inline constexpr int32_t CollisionDetected = 20;
} // namespace messageType

class message
{
public:
    explicit message(int32_t type_) : type(type_) {}
    virtual ~message() = default;

    int32_t type;
};

class messageKeyDown : public message
{
public:
    explicit messageKeyDown(int64_t key) : message(messageType::KeyDown), keyCode(key) {}
    int64_t keyCode; // a Windows virtual-key code
};

class messageKeyUp : public message
{
public:
    explicit messageKeyUp(int64_t key) : message(messageType::KeyUp), keyCode(key) {}
    int64_t keyCode;
};

class messageMouseClick : public message
{
public:
    messageMouseClick(int64_t button_, vector4 position_, bool down_)
        : message(messageType::MouseClick), button(button_), position(position_), down(down_)
    {
    }
    int64_t button;   // 0 left, 1 right, 2 middle
    vector4 position; // (client x, client y, 0, 0)
    bool down;        // press or release
};
