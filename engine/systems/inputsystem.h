#pragma once
// The program's message pump and its source of input state. Each update takes one window
// message and dispatches it (the window procedure broadcasts key and click messages),
// updates every key of the action maps, polls gamepad 0 into key messages, applies the
// key and click messages received since the last update to the global input flags, and
// turns a button held for 0.1 s into a MouseHeld message. One runs in the editor list and
// one as the game system's last child, so exactly one runs in each mode.
#include "engine/entitysystem.h"
#include "engine/input/gamepadinput.h"
#include "engine/input/inputflags.h"
#include "engine/input/keys.h"

#include <deque>
#include <memory>

class inputSystem : public entitySystem
{
public:
    // Not pausable; zeroes the pad state, appends three action maps and adds the default
    // bindings to map 0 (so with two input systems each default key is bound twice).
    inputSystem();

    void Update() override;

    // Key messages wait for the update; a click press starts the hold timer and waits; a
    // click release first ends a hold of its button. Other types are ignored. Always true.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;

    // Applies one waiting message to the polarity and click flags.
    void ApplyQueuedMessage(const std::shared_ptr<message>& m);
    // A release: ends the hold when it is the held button's, then waits like the others.
    void HandleClick(const std::shared_ptr<message>& m);
    // Stops the hold timer and broadcasts MouseHoldEnd.
    void EndClickHold();

    std::deque<std::shared_ptr<message>> pendingMessages;
    bool holdActive = false;
    float holdTimer = 0.0f;
    float heldSent = 0.0f; // 1 once MouseHeld was sent for the current hold
    int heldButton = 0;    // 0 none, 1 left, 2 right, 3 middle
};
