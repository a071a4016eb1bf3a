/*
 * Turns window messages and the gamepad's state into the flags and action maps the game reads,
 * once per Update. Keys and mouse buttons arrive through ReceiveMessage, wait in a queue and are
 * applied when Update drains it. Mouse holds run beside the queue: a press starts a timer, Update
 * announces the hold, and HandleClick ends it on the matching release.
 */
#include "engine/systems/inputsystem.h"

#include "engine/engine.h"
#include "engine/mainwindow.h"
#include "engine/systemmanager.h"
#include "engine/windowglobals.h"
#include "platform/gamepad/gamepad.h"
#include "platform/window/messagequeue.h"

namespace
{

// How long a button must be held before it counts as held.
constexpr float holdSeconds = 0.1f;

// One row of the table below. An action may have several rows and a code may serve several
// actions: 'W' is bound to both 8 and 0.
struct defaultBinding
{
    int action;
    int64_t code;
    int kind;
};

// In the order they are bound: the pad's, then the keyboard's.
constexpr defaultBinding defaultBindings[] = {
    {0, platform::padButton::A, gamepadKind},
    {3, platform::padButton::X, gamepadKind},
    {4, platform::padButton::B, gamepadKind},
    {1, platform::padButton::DpadRight, gamepadKind},
    {2, platform::padButton::DpadLeft, gamepadKind},
    {9, platform::padButton::A, gamepadKind},
    {10, platform::padButton::Start, gamepadKind},
    {7, platform::vk::Down, keyboardKind},
    {7, 'S', keyboardKind},
    {8, platform::vk::Up, keyboardKind},
    {8, 'W', keyboardKind},
    {9, platform::vk::Return, keyboardKind},
    {10, platform::vk::Escape, keyboardKind},
    {0, 'W', keyboardKind},
    {2, 'A', keyboardKind},
    {1, 'D', keyboardKind},
    {4, platform::vk::Space, keyboardKind},
    {3, platform::vk::Shift, keyboardKind},
    {6, '9', keyboardKind},
};

// Takes at most one message out of the window's queue and hands it to the window
// procedure; the quit message stops the engine.
void PumpOneMessage()
{
    platform::windowMessage m;
    if (!platform::PeekWindowMessage(m))
        return;
    // The quit message is not swallowed: after stopping the engine it still goes on to the window
    // procedure.
    if (m.message == platform::WM_QUIT)
    {
        if (engine* e = engine::Instance())
            e->running = false;
    }
    // Characters were made by the window layer already; dispatching is the call itself.
    WndProc(mainWindow, m.message, m.wParam, m.lParam);
}

void ClearOneUpdateFlags()
{
    leftClickPressed = rightClickPressed = middleClickPressed = false;
    leftClickReleased = rightClickReleased = middleClickReleased = false;
}

} // namespace

inputSystem::inputSystem()
{
    pausable = false;
    updatesEntities = false;
    gamepadState = {};
    // Adds three maps to those already there: a list of two grows to five. The defaults go into
    // map 0 in either case.
    actionMaps.resize(actionMaps.size() + 3);
    for (const defaultBinding& b : defaultBindings)
        BindKey(actionMaps[0], b.action, b.code, b.kind);
}

void inputSystem::Update()
{
    PumpOneMessage();

    for (actionMap& map : actionMaps)
        UpdateActionMap(map);

    // Zeroed before the read, so that the last tick's buttons do not linger when no pad answers.
    gamepadState = {};
    gamepadConnected = platform::ReadGamepad(0, gamepadState);
    if (gamepadConnected)
        GamepadCheckInput();

    // Must come before the queue is drained: the flags set there then stay up until the next
    // Update reaches this point, and systems running in between can see them.
    ClearOneUpdateFlags();

    while (!pendingMessages.empty())
    {
        const std::shared_ptr<message> m = pendingMessages.front();
        ApplyQueuedMessage(m);
        pendingMessages.pop_front();
    }

    if (holdActive)
    {
        holdTimer += DeltaSeconds();
        // The limit must be exceeded: with steps of 0.03 s the fourth, at 0.12, is the first to
        // pass. heldSent then blocks further broadcasts until EndClickHold resets it.
        if (holdTimer > holdSeconds && heldSent == 0.0f)
        {
            systemManager::BroadcastMessage(std::make_shared<message>(messageType::MouseHeld));
            heldSent = 1.0f;
            if (heldButton == 1)
                leftMouseHeld = true;
            else if (heldButton == 2)
                rightMouseHeld = true;
            else if (heldButton == 3)
                middleMouseHeld = true;
        }
    }
}

bool inputSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    if (!m)
        return true;
    // Keys are only queued here, so that they take effect at one fixed point of Update.
    if (m->type == messageType::KeyDown || m->type == messageType::KeyUp)
        pendingMessages.push_back(m);
    else if (m->type == messageType::MouseClick)
    {
        const auto* click = dynamic_cast<const messageMouseClick*>(m.get());
        if (!click)
            return true;
        if (click->down)
        {
            holdActive = true;
            pendingMessages.push_back(m);
        }
        else
            HandleClick(m);
    }
    return true;
}

void inputSystem::HandleClick(const std::shared_ptr<message>& m)
{
    const auto* click = dynamic_cast<const messageMouseClick*>(m.get());
    if (click && heldSent != 0.0f)
    {
        // Stays null when the release belongs to another button than the held one; the hold then
        // goes on and the release is merely queued.
        bool* heldFlag = nullptr;
        if (heldButton == 1 && click->button == 0)
            heldFlag = &leftMouseHeld;
        else if (heldButton == 2 && click->button == 1)
            heldFlag = &rightMouseHeld;
        else if (heldButton == 3 && click->button == 2)
            heldFlag = &middleMouseHeld;
        if (heldFlag)
        {
            *heldFlag = false;
            heldButton = 0;
            EndClickHold();
        }
    }
    pendingMessages.push_back(m);
}

void inputSystem::EndClickHold()
{
    // Reset before the broadcast, so a receiver that reacts at once finds no hold in progress.
    holdActive = false;
    holdTimer = 0.0f;
    heldSent = 0.0f;
    systemManager::BroadcastMessage(std::make_shared<message>(messageType::MouseHoldEnd));
}

// Q shares positiveHeld with the left button, and E shares negativeHeld with the right, so the
// message applied last decides the flag.
void inputSystem::ApplyQueuedMessage(const std::shared_ptr<message>& m)
{
    if (const auto* down = dynamic_cast<const messageKeyDown*>(m.get()))
    {
        if (down->keyCode == 'Q')
            positiveHeld = true;
        else if (down->keyCode == 'E')
            negativeHeld = true;
    }
    else if (const auto* up = dynamic_cast<const messageKeyUp*>(m.get()))
    {
        if (up->keyCode == 'Q')
            positiveHeld = false;
        else if (up->keyCode == 'E')
            negativeHeld = false;
    }
    else if (const auto* click = dynamic_cast<const messageMouseClick*>(m.get()))
    {
        if (click->down)
        {
            if (click->button == 0)
                leftClickPressed = positiveHeld = true;
            else if (click->button == 1)
                rightClickPressed = negativeHeld = true;
            else if (click->button == 2)
                middleClickPressed = true;
            else
                return;
            // Stored as the button plus 1, so that 0 can mean none: the middle button, 2, becomes
            // 3. The first button down keeps the place while others are pressed.
            if (heldButton == 0)
                heldButton = static_cast<int>(click->button) + 1;
        }
        else
        {
            if (click->button == 0)
            {
                leftClickReleased = true;
                positiveHeld = false;
            }
            else if (click->button == 1)
            {
                rightClickReleased = true;
                negativeHeld = false;
            }
            else if (click->button == 2)
                middleClickReleased = true;
            // While a hold is flagged, another button's release must not free the place: with left
            // held, releasing right leaves heldButton at 1, so the left release can still match in
            // HandleClick.
            if (!leftMouseHeld && !middleMouseHeld && !rightMouseHeld)
                heldButton = 0;
        }
    }
}
