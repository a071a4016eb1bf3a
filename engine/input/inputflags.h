#pragma once
// The input state the game reads between input updates, kept by the input system.

// 'Q' or the left button is held (positive polarity); 'E' or the right button (negative).
extern bool positiveHeld;
extern bool negativeHeld;

// True for one input update after a press or release of that button was applied.
extern bool leftClickPressed;
extern bool rightClickPressed;
extern bool middleClickPressed;
extern bool leftClickReleased;
extern bool rightClickReleased;
extern bool middleClickReleased;

// The button has been held past the hold time; cleared on its release.
extern bool leftMouseHeld;
extern bool rightMouseHeld;
extern bool middleMouseHeld;
