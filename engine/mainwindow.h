#pragma once
// The main window as the engine sees it: its creation and measurement, and the window
// procedure that turns window messages into key and click messages for the systems, into
// Dear ImGui input for the editor and into swap-chain resizes. Main thread only.
#include <cstdint>

// Starts SDL, creates the window "Polvane" at (-5, 10) with the size of a maximized window,
// shows it maximized with a minimum client size of 800x450, measures it and hides the
// cursor unless --editor was given. A failure is reported through Trace (category
// "not_claimed") and returns false: without a window nobody could quit the program.
bool CreateMainWindow();

// Re-reads clientSize, windowSize and windowPosition. While the window is minimized (a
// client area of 0 x 0) nothing changes.
void UpdateWindowMetrics();

// The window procedure. Dear ImGui's input state sees every message first; then key
// messages set or reset currentKey and are broadcast, mouse moves and clicks reach the
// game unless the editor UI is under the pointer, size changes resize the swap chain,
// and WM_DESTROY posts the quit message. Unhandled messages go to DefaultWindowProc.
int64_t WndProc(void* window, uint32_t message, uint64_t wParam, int64_t lParam);

// What the window system does with a message nobody handled: closing destroys the window
// (which posts the quit message through WM_DESTROY); restoring restores it.
int64_t DefaultWindowProc(void* window, uint32_t message, uint64_t wParam, int64_t lParam);

// Broadcasts a messageMouseClick of the button (0 left, 1 right, 2 middle) at the client
// position packed in lParam.
void PostMouseClick(int64_t button, int64_t lParam, bool pressed);

// Once the first graphics frame has run, resizes the graphics system's buffers to the
// window; before that it does nothing (the first frame sizes them itself).
void OnWindowResized();
