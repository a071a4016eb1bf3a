/*
 * Keeps the program's one SDL window in file-level state, together with its last normal position.
 * The calls run from StartVideo through OpenMainWindow, which also routes error boxes to SDL on a
 * real display, to CloseMainWindow, which removes the box, the window and SDL. In between, the
 * message pump passes in events to keep the position current. Focus and refresh rate can come from
 * injected functions instead of SDL. The state has no lock.
 */
#include "platform/window/window.h"

#include "platform/gamepad/gamepad.h"
#include "platform/window/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform
{
namespace
{

SDL_Window* window = nullptr;
int32_t restoredX = 0;
int32_t restoredY = 0;
std::function<bool()> activeSource;
std::function<int()> refreshRateSource;

bool HasRealDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // With no screen there is nobody to press OK, and a modal box could stall the program.
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
        return false;
    const char* disabled = std::getenv("POLVANE_NO_MESSAGE_BOX");
    // Any non-empty value turns the box off, even "0"; an empty one counts as not set.
    return !(disabled && *disabled);
}

void InstallMessageBox()
{
    // The thread is fixed at installation, so OpenMainWindow must run on the thread that owns the
    // window.
    const std::thread::id mainThread = std::this_thread::get_id();
    SetMessageBoxPresenter([mainThread](const std::string& text, const std::string& title) {
        // SDL's boxes may only be shown from the thread that owns the window.
        if (std::this_thread::get_id() == mainThread &&
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window) == 0)
            return;
        std::fprintf(stderr, "%s: %s", title.c_str(), text.c_str());
    });
}

struct frameBorders
{
    int top = 0, left = 0, bottom = 0, right = 0;
};

frameBorders Borders()
{
    frameBorders b;
    // A failed call resets all four borders, so the frame then counts as having no width.
    if (window && SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0)
        b = frameBorders{};
    return b;
}

// Where the frame's top-left is while the window is in its normal state.
void TrackRestoredPosition(int clientX, int clientY)
{
    if (!window)
        return;
    const uint32_t flags = SDL_GetWindowFlags(window);
    // A move caused by maximizing or minimizing must not overwrite the position to be remembered.
    if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN))
        return;
    // SDL reports the client area's corner, while the frame's is stored: a client at (108, 130)
    // with borders of 8 left and 30 on top gives (100, 100).
    const frameBorders b = Borders();
    restoredX = clientX - b.left;
    restoredY = clientY - b.top;
}

} // namespace

bool StartVideo(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    // Without pads the program still runs; the pad simply reads as absent.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return true;
}

bool MaximizedWindowSize(int32_t& width, int32_t& height)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return false;
    width = bounds.w;
    height = bounds.h;
    return true;
}

bool OpenMainWindow(const std::string& title, int x, int y, int width, int height, std::string& error)
{
    // A repeated call succeeds but ignores its title, position and size.
    if (window)
        return true;
    // The GPU layer puts a core-profile context on this window; the attributes that pick
    // the window's visual must be set before it exists.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);

    window = SDL_CreateWindow(title.c_str(), x, y, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        error = SDL_GetError();
        return false;
    }
    // The requested corner stands until a move event in the normal state brings a measured one.
    restoredX = x;
    restoredY = y;
    if (HasRealDisplay())
        InstallMessageBox();
    return true;
}

SDL_Window* MainSdlWindow()
{
    return window;
}

void ShowMainWindowMaximized()
{
    if (!window)
        return;
    SDL_ShowWindow(window);
    SDL_MaximizeWindow(window);
}

void RestoreMainWindow()
{
    if (window)
        SDL_RestoreWindow(window);
}

void SetMainWindowMinimumSize(int width, int height)
{
    if (window)
        SDL_SetWindowMinimumSize(window, width, height);
}

void SetCursorVisible(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

windowMetrics ReadWindowMetrics()
{
    windowMetrics m;
    // Filled in before the window check, so the last normal position can still be read once the
    // window is closed.
    m.restoredX = restoredX;
    m.restoredY = restoredY;
    if (!window)
        return m;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED))
        SDL_GL_GetDrawableSize(window, &m.clientWidth, &m.clientHeight);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const frameBorders b = Borders();
    m.outerWidth = w + b.left + b.right;
    m.outerHeight = h + b.top + b.bottom;
    return m;
}

uint32_t MainWindowFlags()
{
    return window ? SDL_GetWindowFlags(window) : 0;
}

void NoteWindowEvent(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED)
        TrackRestoredPosition(event.window.data1, event.window.data2);
}

bool IsMainWindowActive()
{
    if (activeSource)
        return activeSource();
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SetWindowActiveSource(std::function<bool()> source)
{
    activeSource = std::move(source);
}

int DisplayRefreshRate()
{
    int raw = 0;
    if (refreshRateSource)
        raw = refreshRateSource();
    else if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        // Display 0 stands in while there is no window, and below when SDL cannot name the
        // window's display.
        const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0)
            raw = mode.refresh_rate;
    }
    // 256 is 0x100 with a low byte of 0, so it gives 60; 144 passes unchanged.
    if (raw <= 0 || (raw & 0xFF) == 0)
        return 60;
    return raw;
}

void SetDisplayRefreshRateSource(std::function<int()> source)
{
    refreshRateSource = std::move(source);
}

void CloseMainWindow()
{
    // The presenter goes first because it hands the window to SDL: a report made after this line
    // goes to stderr and does not touch a destroyed window.
    SetMessageBoxPresenter(nullptr);
    CloseGamepad();
    if (window)
        SDL_DestroyWindow(window);
    // Clearing the pointer makes later calls see no window and lets a second close skip the
    // destruction.
    window = nullptr;
    SDL_Quit();
}

} // namespace platform
