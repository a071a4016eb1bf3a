#pragma once
// Key bindings: keys whose pressed/released edges are worked out once per input update,
// grouped into input actions, and the global action maps that hold them.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// One bound key. Update reads whether it is down now and works out the edges.
class key
{
public:
    virtual ~key() = default;

    // wasDown = isDown; then isDown, pressed (went down now) and released (went up now).
    // Returns pressed when the key is down, else released.
    virtual bool Update() = 0;

    int64_t code = 0;
    bool wasDown = false;
    bool isDown = false;
    bool pressed = false;
    bool released = false;

protected:
    // The edges for a key that is `downNow`.
    bool Step(bool downNow);
};

// A keyboard key by virtual-key code: down exactly when it is the current key, so one
// keyboard key at a time counts as down.
class keyboardKey : public key
{
public:
    bool Update() override;
};

// A gamepad button by its mask: down when the polled pad state holds any of its bits.
class gamepadKey : public key
{
public:
    bool Update() override;
};

// The kinds AddKey and BindKey take.
inline constexpr int gamepadKind = 0;
inline constexpr int keyboardKind = 1;

// One input action and the keys bound to it.
class keyState
{
public:
    // Appends a new gamepadKey (kind 0) or keyboardKey (kind 1) with the code; any other
    // kind adds nothing.
    void AddKey(int64_t code, int kind);

    std::vector<std::shared_ptr<key>> keys;
};

// Action id -> its keys.
using actionMap = std::map<int, std::shared_ptr<keyState>>;

// Every input system appends three maps: 0 the game's bindings (the button system reads
// actions 7 to 10), 1 the graphics system's (11: fullscreen), 2 the editor's.
extern std::vector<actionMap> actionMaps;

// Adds a key of `kind` to the action, creating the action's keyState when the map has none.
void BindKey(actionMap& map, int action, int64_t code, int kind);

// key::Update on every key of every action, in map order.
void UpdateActionMap(actionMap& map);
