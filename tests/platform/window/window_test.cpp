#include "platform/window/clipboard.h"
#include "platform/window/messagebox.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform;

namespace
{

// The GL driver stack behind an OpenGL window allocates at set-up and is unloaded by
// SDL_Quit with those blocks still held; they are the driver's, not ours.
struct driverAllocations
{
#ifdef __SANITIZE_ADDRESS__
    driverAllocations() { __lsan_disable(); }
    ~driverAllocations() { __lsan_enable(); }
#endif
};

} // namespace

TEST(DisplayRefreshRate, UnknownRatesAndRatesWithoutALowByteCountAsSixty)
{
    const std::pair<int, int> cases[] = {
        {0, 60},     // Xvfb and the offscreen driver
        {-1, 60},    // nonsense from a driver
        {60, 60},    {75, 75},   {144, 144},
        {256, 60},   // eight bits of it would read 0
        {300, 300},
    };
    for (const auto& [raw, expected] : cases)
    {
        SetDisplayRefreshRateSource([raw = raw] { return raw; });
        EXPECT_EQ(DisplayRefreshRate(), expected) << raw;
    }
    SetDisplayRefreshRateSource(nullptr);
}

TEST(MainWindow, WithoutAWindowEverythingIsHarmless)
{
    EXPECT_EQ(MainSdlWindow(), nullptr);
    const windowMetrics m = ReadWindowMetrics();
    EXPECT_EQ(m.clientWidth, 0);
    EXPECT_EQ(m.clientHeight, 0);
    EXPECT_FALSE(IsMainWindowActive());
    EXPECT_EQ(MainWindowFlags(), 0u);
    ShowMainWindowMaximized();
    SetCursorVisible(false);
    EXPECT_EQ(GetClipboardText(), "");

    SetWindowActiveSource([] { return true; });
    EXPECT_TRUE(IsMainWindowActive());
    SetWindowActiveSource(nullptr);
}

// Under the offscreen driver (ctest sets it) a real SDL window exists without a display.
TEST(MainWindow, AnOffscreenWindowReportsItsSizesAndKeepsBoxesOnStderr)
{
    std::string error;
    ASSERT_TRUE(StartVideo(error)) << error;
    int32_t maxW = 0, maxH = 0;
    EXPECT_TRUE(MaximizedWindowSize(maxW, maxH));
    EXPECT_GT(maxW, 0);
    EXPECT_GT(maxH, 0);

    {
        driverAllocations ignored;
        ASSERT_TRUE(OpenMainWindow("Polvane", -5, 10, 640, 480, error)) << error;
    }
    ASSERT_NE(MainSdlWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(MainSdlWindow()), "Polvane");
    EXPECT_TRUE(MainWindowFlags() & SDL_WINDOW_RESIZABLE);
    EXPECT_TRUE(MainWindowFlags() & SDL_WINDOW_OPENGL);

    const windowMetrics m = ReadWindowMetrics();
    EXPECT_EQ(m.clientWidth, 640);
    EXPECT_EQ(m.clientHeight, 480);
    EXPECT_GE(m.outerWidth, m.clientWidth);
    EXPECT_GE(m.outerHeight, m.clientHeight);
    EXPECT_EQ(m.restoredX, -5);
    EXPECT_EQ(m.restoredY, 10);

    // Dragging cannot make the client smaller than the minimum; a smaller window grows.
    SetMainWindowMinimumSize(800, 450);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(MainSdlWindow(), &minW, &minH);
    EXPECT_EQ(minW, 800);
    EXPECT_EQ(minH, 450);

    // No display: the error box must not be an SDL box, which could block.
    testing::internal::CaptureStderr();
    ShowMessageBox("nothing blocks\n", "ERROR");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: nothing blocks\n");

    CloseMainWindow();
    EXPECT_EQ(MainSdlWindow(), nullptr);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}
