#pragma once
// The single main window over SDL2: creation, sizes and restored position, focus,
// cursor, the display's refresh rate, and the error box once a display exists.
// Main thread only.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform
{

// Starts SDL's video and event subsystems; game controllers too when SDL can (a
// machine without them simply has no pad). On failure `error` holds SDL's text.
bool StartVideo(std::string& error);

// The outer size of a maximized window on display 0 (its usable bounds). False before
// StartVideo or when SDL cannot tell.
bool MaximizedWindowSize(int32_t& width, int32_t& height);

// Creates the resizable OpenGL-capable window, hidden until shown. On failure `error`
// holds SDL's text. When a real display is there (not the offscreen or dummy driver, and
// POLVANE_NO_MESSAGE_BOX is not set) the error box of Trace becomes an SDL message box
// shown over this window, on this thread only; reports from other threads, and boxes SDL
// cannot show, go to stderr.
bool OpenMainWindow(const std::string& title, int x, int y, int width, int height, std::string& error);

// The SDL window (null before OpenMainWindow or after CloseMainWindow), for the GPU layer.
SDL_Window* MainSdlWindow();

// Shows the window maximized.
void ShowMainWindowMaximized();

// Restores a minimized or maximized window to its normal size and place.
void RestoreMainWindow();

// The smallest client size the user can drag the window to.
void SetMainWindowMinimumSize(int width, int height);

// Shows or hides the mouse cursor over the window.
void SetCursorVisible(bool visible);

struct windowMetrics
{
    int32_t clientWidth = 0; // drawable pixels; 0 x 0 while minimized (or without a window)
    int32_t clientHeight = 0;
    int32_t outerWidth = 0; // client plus the frame the window manager reports
    int32_t outerHeight = 0;
    int32_t restoredX = 0; // top-left of the frame in the normal (not maximized) state
    int32_t restoredY = 0;
};
windowMetrics ReadWindowMetrics();

// SDL's flags of the main window (0 without one).
uint32_t MainWindowFlags();

// Keeps the restored position up to date; the message pump hands it every SDL event.
void NoteWindowEvent(const SDL_Event& event);

// Whether the main window has the keyboard focus (Windows: it is the active window).
bool IsMainWindowActive();
// Tests replace the focus reading; an empty function restores the real one.
void SetWindowActiveSource(std::function<bool()> source);

// The refresh rate of the window's display in Hz. A rate SDL does not know (0, as under
// Xvfb or the offscreen driver) or one whose low byte is 0 gives 60, so a rate kept in
// eight bits is never 0.
int DisplayRefreshRate();
// Tests replace the raw rate SDL reports; an empty function restores the real one.
void SetDisplayRefreshRateSource(std::function<int()> source);

// Closes the pad, destroys the window and stops SDL (at the very end of the program).
// The error box goes back to stderr.
void CloseMainWindow();

} // namespace platform
