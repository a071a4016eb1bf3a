/*
 * Feeds hand-made window messages to WndProc and opens SDL windows, checking what reaches the
 * game, Dear ImGui and the message queue. The WndProc tests build an inputWorld, send messages and
 * then compare the broadcast messages with globals such as currentKey and mousePosition. The
 * resize tests add a window and a system manager, while the last tests go through
 * CreateMainWindow, once with success and once with a forced failure. These globals are shared by
 * the whole process, so the window tests reset them around their work and close their window
 * before the next one opens.
 */
#include "engine/cmdlineparser.h"
#include "engine/mainwindow.h"
#include "engine/systemmanager.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "platform/window/messagebox.h"
#include "platform/window/messagequeue.h"
#include "platform/window/window.h"
#include "tests/engine/input/inputworld.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using inputtest::inputWorld;
using inputtest::sent;
using namespace platform;

namespace
{

// The GL driver stack behind an OpenGL window allocates at set-up and is unloaded by
// SDL_Quit with those blocks still held; they are the driver's, not ours.
struct driverAllocations
{
#ifdef __SANITIZE_ADDRESS__
    // LeakSanitizer ignores what this thread allocates until the matching enable, so the guard
    // should live only around the opening of a window. Leaks from later code are then still
    // reported.
    driverAllocations() { __lsan_disable(); }
    // Every disable needs its enable; in a destructor it also runs when an ASSERT leaves the scope
    // early.
    ~driverAllocations() { __lsan_enable(); }
#endif
};

// Picks the mouse clicks out of the received messages and skips other types. The pointers do not
// own anything, so they are used only while the world is alive.
std::vector<const messageMouseClick*> Clicks(inputWorld& world)
{
    std::vector<const messageMouseClick*> clicks;
    for (const auto& m : world.Received())
        if (const auto* c = dynamic_cast<const messageMouseClick*>(m.get()))
            clicks.push_back(c);
    return clicks;
}

} // namespace

TEST(WndProc, KeyMessagesSetTheCurrentKeyFeedImGuiAndAreBroadcast)
{
    inputWorld world;
    ImGuiIO& io = ImGui::GetIO();

    EXPECT_EQ(WndProc(nullptr, WM_KEYDOWN, 'W', 0), 0);
    EXPECT_EQ(currentKey, 'W');
    EXPECT_TRUE(io.KeysDown['W']);
    WndProc(nullptr, WM_KEYDOWN, vk::Shift, 0);
    EXPECT_EQ(currentKey, vk::Shift);
    EXPECT_TRUE(io.KeysDown['W']);
    // Any key-up resets the current key, even one of another key.
    EXPECT_EQ(WndProc(nullptr, WM_KEYUP, 'W', 0), 0);
    EXPECT_EQ(currentKey, -1);
    EXPECT_FALSE(io.KeysDown['W']);
    // ImGui tracks each key separately: Shift is still down there although currentKey, which holds
    // a single code, is already -1.
    EXPECT_TRUE(io.KeysDown[vk::Shift]);
    // Codes past ImGui's table still count for the game.
    WndProc(nullptr, WM_KEYDOWN, 300, 0);
    EXPECT_EQ(currentKey, 300);

    // One entry for each of the four messages, in the order sent; the flag is true for a press and
    // false for a release.
    const std::vector<sent> expected = {{'W', true}, {vk::Shift, true}, {'W', false}, {300, true}};
    EXPECT_EQ(world.TakeKeys(), expected);
}

TEST(WndProc, CharactersAndTheWheelReachOnlyImGui)
{
    inputWorld world;
    ImGuiIO& io = ImGui::GetIO();
    WndProc(nullptr, WM_CHAR, 'a', 0);
    WndProc(nullptr, WM_CHAR, 0x20AC, 0);
    WndProc(nullptr, WM_CHAR, 0, 0);       // nothing
    WndProc(nullptr, WM_CHAR, 0x10000, 0); // past 16 bits: nothing
    // Of the four characters sent, 0 and 0x10000 are dropped. The ASSERT also protects the
    // indexing below.
    ASSERT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[0], 'a');
    EXPECT_EQ(io.InputQueueCharacters[1], 0x20AC);

    // Each WHEEL_DELTA counts as one step. No ImGui frame runs in between to clear the sum, so it
    // goes 1, 2 and then back to 1.
    WndProc(nullptr, WM_MOUSEWHEEL, PackWheelDelta(WHEEL_DELTA), 0);
    WndProc(nullptr, WM_MOUSEWHEEL, PackWheelDelta(WHEEL_DELTA), 0);
    EXPECT_EQ(io.MouseWheel, 2.0f);
    WndProc(nullptr, WM_MOUSEWHEEL, PackWheelDelta(-WHEEL_DELTA), 0);
    EXPECT_EQ(io.MouseWheel, 1.0f);

    EXPECT_EQ(currentKey, -1);
    EXPECT_TRUE(world.Received().empty());
}

TEST(WndProc, MouseMessagesReachTheGameOnlyWhileTheEditorUiIsNotUnderThePointer)
{
    struct mouseCase
    {
        uint32_t message;
        int64_t button; // -1: a move
        bool down;
    };
    const mouseCase cases[] = {
        {WM_MOUSEMOVE, -1, false},  {WM_LBUTTONDOWN, 0, true}, {WM_LBUTTONUP, 0, false},
        {WM_RBUTTONDOWN, 1, true},  {WM_RBUTTONUP, 1, false},  {WM_MBUTTONDOWN, 2, true},
        {WM_MBUTTONUP, 2, false},
    };
    for (bool overUi : {false, true})
    {
        for (const mouseCase& c : cases)
        {
            // A new world for each message keeps the clicks of earlier cases out of the count.
            inputWorld world;
            ImGuiIO& io = ImGui::GetIO();
            mouseOverEditorUi = overUi;
            // Differs from the point in the message, so an untouched position can be told from an
            // updated one.
            mousePosition = {7, 8, 0, 0};
            // The negative x checks that the sign survives packing and unpacking.
            EXPECT_EQ(WndProc(nullptr, c.message, 0, PackPoint(-3, 700)), 0);

            // Dear ImGui always sees the mouse.
            if (c.button < 0)
            {
                EXPECT_EQ(io.MousePos.x, -3.0f);
                EXPECT_EQ(io.MousePos.y, 700.0f);
            }
            else
                EXPECT_EQ(io.MouseDown[c.button], c.down) << c.message;

            const auto clicks = Clicks(world);
            if (overUi)
            {
                // Over the editor's UI the game gets neither the click nor the move: its position
                // stays at the 7 set above.
                EXPECT_TRUE(clicks.empty()) << c.message;
                EXPECT_EQ(mousePosition.x, 7.0f);
                continue;
            }
            if (c.button < 0)
            {
                EXPECT_EQ(mousePosition.x, -3.0f);
                EXPECT_EQ(mousePosition.y, 700.0f);
                EXPECT_TRUE(clicks.empty());
                continue;
            }
            ASSERT_EQ(clicks.size(), 1u) << c.message;
            EXPECT_EQ(clicks[0]->type, messageType::MouseClick);
            EXPECT_EQ(clicks[0]->button, c.button);
            EXPECT_EQ(clicks[0]->down, c.down);
            EXPECT_EQ(clicks[0]->position.x, -3.0f);
            EXPECT_EQ(clicks[0]->position.y, 700.0f);
            EXPECT_EQ(clicks[0]->position.z, 0.0f);
            EXPECT_EQ(mousePosition.x, 7.0f) << "a click does not move the game's mouse";
        }
    }
}

TEST(WndProc, DestroyingOrClosingTheWindowPostsOneQuit)
{
    const uint32_t quitting[] = {WM_DESTROY, WM_CLOSE, WM_QUIT};
    for (uint32_t id : quitting)
    {
        inputWorld world;
        EXPECT_EQ(WndProc(nullptr, id, 0, 0), 0);
        // The same message comes twice, yet only one WM_QUIT may wait: the first peek takes it off
        // the queue and the second finds nothing.
        EXPECT_EQ(WndProc(nullptr, id, 0, 0), 0);
        windowMessage m;
        ASSERT_TRUE(PeekWindowMessage(m)) << id;
        EXPECT_EQ(m.message, WM_QUIT);
        EXPECT_FALSE(PeekWindowMessage(m)) << id;
    }
}

TEST(WndProc, TheMinimumTrackingSizeIs800By450AndTheRestStays)
{
    minMaxInfo info;
    info.maxSize = {1920, 1080};
    info.maxTrackSize = {4000, 3000};
    // The message carries the structure's address as an integer. The handler fills in the minimum
    // and must leave the values set above as they are.
    EXPECT_EQ(WndProc(nullptr, WM_GETMINMAXINFO, 0, reinterpret_cast<int64_t>(&info)), 0);
    EXPECT_EQ(info.minTrackSize.x, 800);
    EXPECT_EQ(info.minTrackSize.y, 450);
    EXPECT_EQ(info.maxSize.x, 1920);
    EXPECT_EQ(info.maxTrackSize.y, 3000);
    EXPECT_EQ(WndProc(nullptr, WM_GETMINMAXINFO, 0, 0), 0); // no structure: nothing to fill
    EXPECT_EQ(WndProc(nullptr, 0x7FFF, 1, 2), 0);           // anything else: the default, 0
}

// An offscreen SDL window of 640 x 480 and a manager with the graphics system, so a resize
// shows as clientSize taking the window's size.
class WindowResizeTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, possibly with no manager.
    void SetUp() override
    {
        inputtest::ResetInputGlobals();
        SetDisplayFrequencySource([] { return 60; });
        std::string error;
        ASSERT_TRUE(StartVideo(error)) << error;
        // The guard lasts until SetUp returns, so it also covers the creation of the manager.
        driverAllocations ignored;
        ASSERT_TRUE(OpenMainWindow("Polvane", 0, 0, 640, 480, error)) << error;
        manager = std::make_unique<systemManager>(false);
    }
    void TearDown() override
    {
        // The manager goes first, while the window its graphics system was made for is still open.
        manager.reset();
        CloseMainWindow();
        SetDisplayFrequencySource({});
        inputtest::ResetInputGlobals();
    }

    probes::cleanGlobals globals;
    std::unique_ptr<systemManager> manager;
};

TEST_F(WindowResizeTest, SizeChangesResizeOnlyAfterTheFirstFrame)
{
    struct resizeCase
    {
        const char* what;
        uint32_t message;
        uint64_t wParam;
        bool resizes;
    };
    const resizeCase cases[] = {
        {"maximized", WM_SIZE, SIZE_MAXIMIZED, true},
        {"minimized", WM_SIZE, SIZE_MINIMIZED, true},
        {"restored: the restored size must reach the buffers", WM_SIZE, SIZE_RESTORED, true},
        {"another window maximized", WM_SIZE, 3, false},
        {"end of a drag", WM_EXITSIZEMOVE, 0, true},
        {"restore command", WM_SYSCOMMAND, SC_RESTORE, true},
        {"another system command", WM_SYSCOMMAND, 0xF020, false},
        {"a key", WM_KEYDOWN, 'A', false},
    };
    for (bool afterFirstFrame : {false, true})
    {
        // This flag stands for the first frame having been drawn; while it is false, no message in
        // the table may resize.
        graphicsUpdated = afterFirstFrame;
        for (const resizeCase& c : cases)
        {
            // A size the window does not have, so that 640 x 480 afterwards proves a resize took
            // place.
            clientSize = {1, 1};
            EXPECT_EQ(WndProc(MainSdlWindow(), c.message, c.wParam, PackPoint(640, 480)), 0) << c.what;
            const bool resized = clientSize.width == 640 && clientSize.height == 480;
            // Both conditions must hold: SIZE_MINIMIZED resizes after the first frame but not
            // before it, and a WM_SIZE with 3 does so in neither pass.
            EXPECT_EQ(resized, afterFirstFrame && c.resizes) << c.what << (afterFirstFrame ? "" : ", before the first frame");
        }
    }
}

TEST_F(WindowResizeTest, UpdateWindowMetricsReadsTheWindow)
{
    // Deliberately wrong values, so the checks pass only if the call really reads the window.
    windowSize = {0, 0};
    windowPosition = {100, 100};
    UpdateWindowMetrics();
    EXPECT_EQ(clientSize.width, 640);
    EXPECT_EQ(clientSize.height, 480);
    // The outer size may include a frame, so it is only bounded from below, while the client size
    // is exact.
    EXPECT_GE(windowSize.width, 640);
    EXPECT_GE(windowSize.height, 480);
    EXPECT_EQ(windowPosition.x, 0);
    EXPECT_EQ(windowPosition.y, 0);
}

TEST(CreateMainWindow, OpensTheWindowShowsOrHidesTheCursorAndMeasures)
{
    for (bool editor : {false, true})
    {
        inputtest::ResetInputGlobals();
        // Set before the window is created, because it decides whether the cursor is shown.
        CmdLineParser::editorOption.flag = editor;
        // With no source left, the frequency check below can pass only if CreateMainWindow
        // installed one.
        SetDisplayFrequencySource({});
        {
            // The inner scope ends the guard as soon as the window is open.
            driverAllocations ignored;
            ASSERT_TRUE(CreateMainWindow());
        }
        ASSERT_NE(mainWindow, nullptr);
        EXPECT_EQ(mainWindow, MainSdlWindow());
        EXPECT_STREQ(SDL_GetWindowTitle(MainSdlWindow()), "Polvane");
        int minW = 0, minH = 0;
        SDL_GetWindowMinimumSize(MainSdlWindow(), &minW, &minH);
        EXPECT_EQ(minW, 800);
        EXPECT_EQ(minH, 450);
        EXPECT_GT(maximizedSize.width, 0);
        EXPECT_GT(clientSize.width, 0);
        EXPECT_GT(clientSize.height, 0);
        // SDL_QUERY returns the cursor's state without changing it.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), editor ? SDL_ENABLE : SDL_DISABLE);
        EXPECT_GT(DisplayFrequency(), 0) << "the window layer answers for the display";
        CloseMainWindow();
        SetDisplayFrequencySource({});
        // Cleared by hand so that the next pass proves the pointer was set again.
        mainWindow = nullptr;
    }
    CmdLineParser::editorOption.flag = false;
    inputtest::ResetInputGlobals();
}

// Without SDL the program cannot run: the failure is reported in the window code's words.
TEST(CreateMainWindow, AFailureToStartIsReportedAndReturnsFalse)
{
    testsupport::ScopedWorkingDir dir;
    std::filesystem::create_directories("GameData/Logs/not_claimed");
    std::vector<std::string> boxes;
    SetMessageBoxPresenter([&boxes](const std::string& text, const std::string&) { boxes.push_back(text); });
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer from getenv. After that, saved only
    // tells whether the variable existed.
    const std::string previous = saved ? saved : "";
    // SDL has no video driver of this name, so starting video fails.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);

    EXPECT_FALSE(CreateMainWindow());

    // A variable that was not set is removed again, not left as an empty string.
    if (saved)
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    SetMessageBoxPresenter(nullptr);
    // Clears whatever SDL had started, so later tests begin from a clean state.
    SDL_Quit();

    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 tests for a prefix; the error code after it is not compared.
    EXPECT_EQ(boxes[0].rfind("Failed to register the window class. Error code:", 0), 0u) << boxes[0];
    const std::string logged = testsupport::ReadText("GameData/Logs/not_claimed/Trace_Error.log");
    EXPECT_EQ(logged.rfind("Failed to register the window class. Error code:", 0), 0u) << logged;
}
