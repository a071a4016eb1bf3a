/*
 * Works out key edges by comparing each key's state with that of its previous update.
 * UpdateActionMap should therefore run once per input update: a second run with unchanged input
 * would clear the edges.
 */
#include "engine/input/keys.h"

#include "engine/input/gamepadinput.h"
#include "engine/windowglobals.h"

std::vector<actionMap> actionMaps;

bool key::Step(bool downNow)
{
    wasDown = isDown;
    if (downNow)
    {
        isDown = true;
        // A key held for three updates has pressed set in the first only, and released set in the
        // first update after them.
        pressed = !wasDown;
        released = false;
        return pressed;
    }
    isDown = false;
    pressed = false;
    released = wasDown;
    return released;
}

bool keyboardKey::Update()
{
    return Step(code == currentKey);
}

bool gamepadKey::Update()
{
    return Step((code & gamepadState.gamepad.buttons) != 0);
}

void keyState::AddKey(int64_t code, int kind)
{
    std::shared_ptr<key> added;
    if (kind == gamepadKind)
        added = std::make_shared<gamepadKey>();
    else if (kind == keyboardKind)
        added = std::make_shared<keyboardKey>();
    else
        return;
    added->code = code;
    keys.push_back(std::move(added));
}

void BindKey(actionMap& map, int action, int64_t code, int kind)
{
    // Indexing adds a null entry for a new action, which is filled at once below.
    std::shared_ptr<keyState>& state = map[action];
    if (!state)
        state = std::make_shared<keyState>();
    state->AddKey(code, kind);
}

void UpdateActionMap(actionMap& map)
{
    for (auto& [action, state] : map)
    {
        if (!state)
            continue;
        for (const std::shared_ptr<key>& k : state->keys)
            k->Update();
    }
}
