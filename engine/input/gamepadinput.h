#pragma once
// Gamepad 0 turned into key messages, as if its buttons, triggers and left stick were
// keys: A is Space and Enter, the d-pad and the stick's first push give arrows, START is
// Escape, the stick is 'A'/'D', the left trigger side 'E' and the right side 'Q'.
#include "platform/gamepad/gamepad.h"

#include <cstdint>

// The pad as the last poll read it; zeroed before every poll, so without a pad every
// gamepad key reads as up.
extern platform::padState gamepadState;
// The last poll found a pad.
extern bool gamepadConnected;
// Edge memory of the translation; all true at start.
extern bool dpadReleased;
extern bool startReleased;
extern bool stickCentred;

// Whether the last poll found a pad.
bool GamepadExists();

// Broadcasts a key-down (down) or key-up message with the virtual-key code. The window's
// current key is not touched.
void GamepadSendMessage(int64_t keyCode, bool down);

// Sends the key messages of the polled state, in this order: Space and Enter (by A, every
// poll); one arrow per d-pad press (DOWN before UP before RIGHT before LEFT); Escape on
// START's press; the stick ('D' or 'A' down every poll outside the dead zone of 15000,
// plus arrows on leaving the centre except in the three story levels; 'A' and 'D' up
// every poll inside it); 'E' and 'Q' (every poll).
void GamepadCheckInput();
