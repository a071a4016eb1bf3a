// The swap chain: its off-screen buffer 0, resizing, fullscreen and presenting.
#include "tests/platform/gpu/gputestsupport.h"

using namespace gputest;

namespace
{

// Creates swap chains on the fixture's window and checks buffer 0, the reported description,
// resizing, fullscreen switches and presenting. Make builds a chain, and ExpectSize fetches buffer
// 0 anew and compares it with what the chain says about itself. Drawing goes through a render
// target view of that buffer, so a test can read back what was presented. A resize replaces the
// buffer, which is why a texture fetched earlier must not be taken for the current one.
class GpuSwapChain : public GpuFixture
{
protected:
    // A width and height of 0 ask for the window's own size. A failed creation is recorded without
    // ending the test, so the callers check the pointer before using it.
    std::shared_ptr<gpu::SwapChain> Make(uint32_t width, uint32_t height, bool windowed = true)
    {
        gpu::SwapChainDesc desc;
        desc.width = width;
        desc.height = height;
        desc.refreshRate = {60, 1};
        desc.outputWindow = window;
        desc.windowed = windowed;
        std::shared_ptr<gpu::SwapChain> chain;
        EXPECT_EQ(device->CreateSwapChain(desc, chain), gpu::kOk);
        return chain;
    }
    // The format is checked with the size, so a resize that changed it would fail here. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    static void ExpectSize(gpu::SwapChain& chain, uint32_t width, uint32_t height)
    {
        std::shared_ptr<gpu::Texture2D> buffer;
        ASSERT_EQ(chain.GetBuffer(0, buffer), gpu::kOk);
        EXPECT_EQ(buffer->GetDesc().width, width);
        EXPECT_EQ(buffer->GetDesc().height, height);
        EXPECT_EQ(buffer->GetDesc().format, gpu::Format::RGBA8_UNORM);
        EXPECT_EQ(chain.GetDesc().width, width);
        EXPECT_EQ(chain.GetDesc().height, height);
    }
};

TEST_F(GpuSwapChain, BufferZeroIsADrawableTargetOfTheWindowsSize)
{
    auto chain = Make(0, 0);
    ASSERT_NE(chain, nullptr);
    ExpectSize(*chain, 16, 16);
    std::shared_ptr<gpu::Texture2D> buffer, other;
    // The chain offers a single buffer, so index 1 is refused.
    EXPECT_EQ(chain->GetBuffer(1, other), gpu::kInvalidArgument);
    ASSERT_EQ(chain->GetBuffer(0, buffer), gpu::kOk);
    std::shared_ptr<gpu::RenderTargetView> view;
    ASSERT_EQ(device->CreateRenderTargetView(buffer, view), gpu::kOk);

    // Presenting leaves the bindings in place: the next draw lands in buffer 0 again.
    BindTargets({view.get()});
    const float black[4] = {0, 0, 0, 1};
    context->ClearRenderTargetView(view.get(), black);
    // Red fills the upper half, rows 0 to 7, before the first present; green fills the lower half
    // after it, with no new binding or clear. Finding both colours at the end shows that
    // presenting neither dropped the binding nor wiped the buffer.
    DrawQuad({{-1, 0, 1, 1}}, {{1, 0, 0, 1}, {}});
    EXPECT_EQ(chain->Present(0, 0), gpu::kOk);
    DrawQuad({{-1, -1, 1, 0}}, {{0, 1, 0, 1}, {}});
    EXPECT_EQ(chain->Present(1, 0), gpu::kOk);
    std::vector<float> texels = Read(*buffer);
    EXPECT_TRUE(Near(Texel(texels, 16, 4, 2), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Texel(texels, 16, 4, 13), {0, 1, 0, 1}));

    // A description left at its defaults names no window. Creation must report that and leave the
    // output pointer null.
    gpu::SwapChainDesc wrongWindow;
    std::shared_ptr<gpu::SwapChain> refused;
    EXPECT_EQ(device->CreateSwapChain(wrongWindow, refused), gpu::kInvalidArgument);
    EXPECT_EQ(refused, nullptr);
}

TEST_F(GpuSwapChain, ResizeMakesANewBufferZero)
{
    auto chain = Make(16, 16);
    ASSERT_NE(chain, nullptr);
    // Held across the resizes below to show that an old buffer outlives its replacement at its old
    // size.
    std::shared_ptr<gpu::Texture2D> before;
    ASSERT_EQ(chain->GetBuffer(0, before), gpu::kOk);

    struct
    {
        const char* what;
        uint32_t width, height;        // asked for
        int windowWidth, windowHeight; // the window's size first
        uint32_t expectedWidth, expectedHeight;
    } cases[] = {
        {"given size", 40, 30, 16, 16, 40, 30},
        {"the window's size", 0, 0, 40, 30, 40, 30},
        {"the window's size, smaller", 0, 0, 24, 20, 24, 20},
    };
    for (const auto& c : cases)
    {
        // In the first case the window stays at 16 x 16, so 40 x 30 can only come from the
        // arguments. In the others the arguments are 0 and the window supplies the size.
        SDL_SetWindowSize(window, c.windowWidth, c.windowHeight);
        // The 0 for the buffer count and the Unknown format mean keep what the chain has.
        ASSERT_EQ(chain->ResizeBuffers(0, c.width, c.height, gpu::Format::Unknown, 0), gpu::kOk) << c.what;
        ExpectSize(*chain, c.expectedWidth, c.expectedHeight);
    }
    // Views of the old buffer keep the old texture.
    EXPECT_EQ(before->GetDesc().width, 16u);
    // Another buffer count or format is refused, and the chain must still report 24 x 20 in its
    // first format after both calls.
    EXPECT_EQ(chain->ResizeBuffers(2, 0, 0, gpu::Format::Unknown, 0), gpu::kUnsupported);
    EXPECT_EQ(chain->ResizeBuffers(0, 0, 0, gpu::Format::RGBA16_SNORM, 0), gpu::kUnsupported);
    ExpectSize(*chain, 24, 20);
}

TEST_F(GpuSwapChain, FullscreenGoesThroughTheWindow)
{
    auto chain = Make(0, 0, false);
    ASSERT_NE(chain, nullptr);
    // Starts as false so that the true expected below must have been written by the call.
    bool fullscreen = false;
    EXPECT_EQ(chain->GetFullscreenState(fullscreen), gpu::kOk);
    EXPECT_TRUE(fullscreen);
    EXPECT_FALSE(chain->GetDesc().windowed);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

    // The chain starts fullscreen, so this order makes each call a real change: out, in, and out
    // again. The last step leaves the window windowed.
    for (bool wanted : {false, true, false})
    {
        ASSERT_EQ(chain->SetFullscreenState(wanted), gpu::kOk) << SDL_GetError();
        EXPECT_EQ(chain->GetFullscreenState(fullscreen), gpu::kOk);
        EXPECT_EQ(fullscreen, wanted);
        EXPECT_EQ(chain->GetDesc().windowed, !wanted);
        EXPECT_EQ(chain->Present(0, 0), gpu::kOk);
    }
}

} // namespace
