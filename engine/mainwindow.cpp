/*
 * Opens the main window and routes its messages into the engine. CreateMainWindow starts video,
 * opens the window, asks WndProc for the smallest size, then shows and measures it, in that order.
 * WndProc passes a message to Dear ImGui first, then updates the shared input globals, broadcasts
 * key and click messages through the system manager, or has the graphics system resize its
 * buffers. Closing goes from DefaultWindowProc back to WndProc as WM_DESTROY.
 */
#include "engine/mainwindow.h"

#include "engine/cmdlineparser.h"
#include "engine/message.h"
#include "engine/systemmanager.h"
#include "engine/systems/graphicssystem.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"
#include "platform/window/windowmessage.h"

#include <imgui.h>

#include <memory>
#include <string>

using namespace platform;

namespace
{

constexpr int minimumClientWidth = 800;
constexpr int minimumClientHeight = 450;

// Dear ImGui's input state, fed the way its Windows binding does from the same messages.
// Its answer is not used; nothing happens before a context exists.
void FeedImGui(uint32_t message, uint64_t wParam, int64_t lParam)
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam < 256)
            io.KeysDown[wParam] = message == WM_KEYDOWN;
        break;
    case WM_CHAR:
        if (wParam > 0 && wParam <= 0xFFFF)
            io.AddInputCharacter(static_cast<unsigned int>(wParam));
        break;
    case WM_MOUSEMOVE:
        io.MousePos = ImVec2(static_cast<float>(LowWordSigned(lParam)), static_cast<float>(HighWordSigned(lParam)));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        io.MouseDown[0] = message == WM_LBUTTONDOWN;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        io.MouseDown[1] = message == WM_RBUTTONDOWN;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        io.MouseDown[2] = message == WM_MBUTTONDOWN;
        break;
    case WM_MOUSEWHEEL:
        // Only the direction counts: deltas of 120 and 360 both add 1. The steps add up until Dear
        // ImGui's next frame takes them.
        io.MouseWheel += WheelDelta(wParam) > 0 ? 1.0f : -1.0f;
        break;
    default:
        break;
    }
}

void BroadcastKey(uint64_t wParam, bool down)
{
    const int64_t code = static_cast<int64_t>(wParam);
    // BroadcastMessage takes a weak pointer; the temporary shared pointer lives until the call
    // returns, so the message still exists when each system receives it. A system that acts later
    // must keep its own shared pointer.
    if (down)
        systemManager::BroadcastMessage(std::make_shared<messageKeyDown>(code));
    else
        systemManager::BroadcastMessage(std::make_shared<messageKeyUp>(code));
}

} // namespace

bool CreateMainWindow()
{
    std::string error;
    if (!StartVideo(error))
    {
        Trace(0, "Failed to register the window class. Error code:" + error, "not_claimed");
        return false;
    }
    int32_t width = minimumClientWidth, height = minimumClientHeight;
    // Without a maximized size the minimum is used; the constants are named again so that whatever
    // the failed call left in width and height does not matter.
    if (MaximizedWindowSize(width, height))
        maximizedSize = {width, height};
    else
        maximizedSize = {minimumClientWidth, minimumClientHeight};

    windowSize = maximizedSize;
    windowPosition = {-5, 10};
    if (!OpenMainWindow("Polvane", windowPosition.x, windowPosition.y, maximizedSize.width, maximizedSize.height,
                        error))
    {
        Trace(0, "The window could not be created as you may have noticed.", "not_claimed");
        return false;
    }
    mainWindow = MainSdlWindow();
    SetDisplayFrequencySource([] { return DisplayRefreshRate(); });

    // The window procedure decides the smallest size the user can drag the window to.
    minMaxInfo limits;
    // WndProc writes 800 x 450 through the pointer in lParam before it returns, so limits can be a
    // local and is filled when the next line reads it.
    WndProc(mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<int64_t>(&limits));
    SetMainWindowMinimumSize(limits.minTrackSize.x, limits.minTrackSize.y);

    ShowMainWindowMaximized();
    UpdateWindowMetrics();
    if (!CmdLineParser::editorOption.flag)
        SetCursorVisible(false);
    return true;
}

void UpdateWindowMetrics()
{
    const windowMetrics m = ReadWindowMetrics();
    if (m.clientWidth == 0 && m.clientHeight == 0)
        return;
    windowSize = {m.outerWidth, m.outerHeight};
    clientSize = {m.clientWidth, m.clientHeight};
    windowPosition = {m.restoredX, m.restoredY};
}

int64_t WndProc(void* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    // Fed before the switch because its cases return; clicks over the editor UI are withheld from
    // the game but still reach Dear ImGui.
    FeedImGui(message, wParam, lParam);

    switch (message)
    {
    case WM_DESTROY:
    case WM_QUIT:
        PostQuit();
        return 0;
    case WM_SIZE:
        // Every change of the client size resizes, with the size after the change: a
        // restore included, since no end-of-drag message follows it here.
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED)
            OnWindowResized();
        return 0;
    case WM_EXITSIZEMOVE:
        OnWindowResized();
        return 0;
    case WM_GETMINMAXINFO:
        if (auto* limits = reinterpret_cast<minMaxInfo*>(lParam))
            limits->minTrackSize = {minimumClientWidth, minimumClientHeight};
        return 0;
    case WM_KEYDOWN:
        // Set before the broadcast, so a system handling the key message already reads the new
        // currentKey; the release does the same with -1.
        currentKey = static_cast<int64_t>(wParam);
        BroadcastKey(wParam, true);
        return 0;
    case WM_KEYUP:
        currentKey = -1;
        BroadcastKey(wParam, false);
        return 0;
    case WM_SYSCOMMAND:
        DefaultWindowProc(window, message, wParam, lParam);
        // The resize follows the restore, so the buffers get the restored size.
        if (wParam == SC_RESTORE)
            WndProc(window, WM_EXITSIZEMOVE, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // While the editor UI is under the pointer, mousePosition keeps the last place it had over
        // the game.
        if (!mouseOverEditorUi)
        {
            mousePosition.x = static_cast<float>(LowWordSigned(lParam));
            mousePosition.y = static_cast<float>(HighWordSigned(lParam));
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (!mouseOverEditorUi)
            PostMouseClick(0, lParam, message == WM_LBUTTONDOWN);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (!mouseOverEditorUi)
            PostMouseClick(1, lParam, message == WM_RBUTTONDOWN);
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (!mouseOverEditorUi)
            PostMouseClick(2, lParam, message == WM_MBUTTONDOWN);
        return 0;
    default:
        return DefaultWindowProc(window, message, wParam, lParam);
    }
}

int64_t DefaultWindowProc(void* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    // WM_DESTROY has its own case in WndProc, so this does not come back here; it ends in
    // PostQuit.
    if (message == WM_CLOSE)
        return WndProc(window, WM_DESTROY, 0, 0);
    if (message == WM_SYSCOMMAND && wParam == SC_RESTORE)
        RestoreMainWindow();
    (void)lParam;
    return 0;
}

void PostMouseClick(int64_t button, int64_t lParam, bool pressed)
{
    // The words are read as signed so that a position left of or above the client area stays
    // negative: a low word of 0xFFFB gives x = -5, not 65531.
    const vector4 position(static_cast<float>(LowWordSigned(lParam)), static_cast<float>(HighWordSigned(lParam)),
                           0.0f, 0.0f);
    systemManager::BroadcastMessage(std::make_shared<messageMouseClick>(button, position, pressed));
}

void OnWindowResized()
{
    if (!graphicsUpdated)
        return;
    systemManager* manager = systemManager::Instance();
    if (!manager)
        return;
    // GetSystem gives null for an unknown name and dynamic_cast passes null on, so the one test
    // covers both a missing system and one of another type.
    if (auto* graphics = dynamic_cast<graphicsSystem*>(manager->GetSystem("Graphics System")))
        graphics->ResizeBuffers();
}
