/*
 * Defines the storage for the shared polarity and mouse button flags, all of them false at the
 * start.
 */
#include "engine/input/inputflags.h"

bool positiveHeld = false;
bool negativeHeld = false;
bool leftClickPressed = false;
bool rightClickPressed = false;
bool middleClickPressed = false;
bool leftClickReleased = false;
bool rightClickReleased = false;
bool middleClickReleased = false;
bool leftMouseHeld = false;
bool rightMouseHeld = false;
bool middleMouseHeld = false;
