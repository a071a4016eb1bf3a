/*
 * Follows the graphics device from start-up through fullscreen switches, resizes and failed
 * creations to its release. The fixture leaves the device, context, swap chain and depth objects
 * in globals, and the tests check them through their descriptions and by drawing quads and reading
 * the texels back. The blend, sampler and render-target factories start out separate: a test that
 * needs them calls Init before the resize or release that is to act on them. Failure texts are
 * collected with TakeBoxes and compared with the log files.
 */
#include "tests/engine/graphics/graphicstestsupport.h"

#include "engine/trace.h"

#include <filesystem>
#include <map>

using namespace gputest;

namespace
{

using GraphicsDevice = graphicstest::GraphicsFixture;

TEST_F(GraphicsDevice, StartUpMakesEveryObjectWithItsSettings)
{
    ASSERT_TRUE(d3dDevice && d3dContext && swapChain && backBufferView && depthStencilView &&
                depthTestOnState && depthTestOffState && depthTexture && rasterizerState);
    EXPECT_FALSE(fullscreen); // an editor start stays windowed
    EXPECT_EQ(swapChainDescription.width, 16u);
    EXPECT_EQ(swapChainDescription.height, 16u);
    EXPECT_EQ(swapChainDescription.refreshRate.numerator, 60u);
    EXPECT_EQ(swapChainDescription.refreshRate.denominator, 1u);
    EXPECT_EQ(swapChainDescription.format, gpu::Format::RGBA8_UNORM);
    EXPECT_EQ(swapChainDescription.sampleDesc.count, 1u);
    EXPECT_EQ(swapChainDescription.bufferCount, 1u);
    EXPECT_EQ(swapChainDescription.outputWindow, window);
    EXPECT_TRUE(swapChainDescription.windowed);

    std::shared_ptr<gpu::Texture2D> buffer;
    ASSERT_EQ(swapChain->GetBuffer(0, buffer), gpu::kOk);
    // The view must refer to the very texture the swap chain hands out, not just to one with the
    // same description.
    EXPECT_EQ(backBufferView->GetResource(), buffer);
    EXPECT_EQ(depthStencilView->GetResource(), depthTexture);
    EXPECT_EQ(depthTexture->GetDesc().format, gpu::Format::D32_FLOAT);
    EXPECT_EQ(depthTexture->GetDesc().bindFlags, uint32_t{gpu::BindDepthStencil});
    EXPECT_EQ(depthTexture->GetDesc().width, 16u);

    const gpu::DepthStencilDesc& on = depthTestOnState->GetDesc();
    EXPECT_TRUE(on.depthEnable);
    EXPECT_EQ(on.depthWriteMask, gpu::DepthWriteMask::All);
    EXPECT_EQ(on.depthFunc, gpu::ComparisonFunc::LessEqual);
    const gpu::DepthStencilDesc& off = depthTestOffState->GetDesc();
    // The depth-off state keeps the depth stage enabled: Always lets each fragment pass and the
    // Zero write mask leaves the stored depth as it was.
    EXPECT_TRUE(off.depthEnable);
    EXPECT_EQ(off.depthWriteMask, gpu::DepthWriteMask::Zero);
    EXPECT_EQ(off.depthFunc, gpu::ComparisonFunc::Always);
    EXPECT_EQ(rasterizerState->GetDesc().cullMode, gpu::CullMode::None);
    EXPECT_TRUE(rasterizerState->GetDesc().depthClipEnable);
}

TEST_F(GraphicsDevice, StartUpLeavesDepthTestingTheViewportAndNoCullingBound)
{
    // Only the targets are bound here. The viewport, the depth state and the rasterizer state are
    // those start-up left behind, and they are what the quads below test.
    gpu::RenderTargetView* views[] = {backBufferView.get()};
    d3dContext->OMSetRenderTargets(1, views, depthStencilView.get());
    const float black[4] = {0, 0, 0, 1};
    d3dContext->ClearRenderTargetView(backBufferView.get(), black);
    d3dContext->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 1.0f, 0);

    // Mirrored left to right, so the quad turns counter-clockwise: drawn only without culling.
    quadConstants nearQuad;
    nearQuad.rect[0] = 1;
    nearQuad.rect[2] = -1;
    nearQuad.depth[0] = 0.3f;
    DrawQuad(nearQuad, {{1, 0, 0, 1}, {}});
    quadConstants farQuad = nearQuad;
    // At 0.6 the green quad fails LessEqual against the stored 0.3, so red must remain. Reading
    // the first and last texel also shows that the viewport spans all 16 by 16.
    farQuad.depth[0] = 0.6f;
    DrawQuad(farQuad, {{0, 1, 0, 1}, {}});
    std::vector<float> texels = Read(*backBufferView->GetResource());
    EXPECT_TRUE(Near(Texel(texels, 16, 0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Texel(texels, 16, 15, 15), {1, 0, 0, 1}));

    // The depth-off state draws over it without writing depth.
    d3dContext->OMSetDepthStencilState(depthTestOffState.get(), 0);
    DrawQuad(farQuad, {{0, 0, 1, 1}, {}});
    d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
    std::vector<float> depths = Read(*depthTexture);
    ASSERT_FALSE(depths.empty());
    // The blue quad was drawn at 0.6, so 0.3 here shows that it passed the depth test without
    // writing its own depth.
    EXPECT_NEAR(depths[0], 0.3f, 1e-6);
    EXPECT_TRUE(Near(Texel(Read(*backBufferView->GetResource()), 16, 8, 8), {0, 0, 1, 1}));
}

TEST_F(GraphicsDevice, TheSwapChainStartsFullscreenUnlessInTheEditor)
{
    struct
    {
        bool editorMode;
        bool fullscreenBefore;
        bool fullscreenAfter;
    } cases[] = {{true, false, false}, {false, false, true}, {true, false, false}};
    for (const auto& c : cases)
    {
        // The flag goes in and comes back through the same argument: the non-editor case enters
        // with false and must leave with true, so each case gets its own variable.
        bool flag = c.fullscreenBefore;
        // A refresh rate of 75 differs from the 60 of start-up, so the description read below
        // cannot be a leftover.
        CreateSwapChain(flag, c.editorMode, window, 16, 16, 75);
        ASSERT_NE(swapChain, nullptr);
        EXPECT_EQ(flag, c.fullscreenAfter) << c.editorMode;
        EXPECT_EQ(swapChainDescription.windowed, !c.fullscreenAfter) << c.editorMode;
        EXPECT_EQ(swapChainDescription.refreshRate.numerator, 75u);
        EXPECT_EQ(swapChain->GetDesc().windowed, !c.fullscreenAfter) << c.editorMode;
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0, c.fullscreenAfter)
            << c.editorMode;
        // The window is shared by the cases, so it returns to windowed mode before the next one
        // checks its flags.
        SetSwapChainFullscreen(false);
    }
}

TEST_F(GraphicsDevice, ResizeRebuildsEverySizeDependentObjectAndBindsTheSceneTarget)
{
    blendStateFactory.Init();
    samplerStateFactory.Init();
    renderTargetFactory.Init();
    std::map<std::string, std::pair<int32_t, std::array<float, 4>>> before;
    // The format and clear colour are copied by value, because the resize rebuilds the targets and
    // the comparison needs the values from before.
    for (const auto& [name, target] : renderTargetFactory.Entries())
        before[name] = {target->format, target->clearColor};
    // These copies keep the old objects alive across the resize. A new object then cannot be given
    // the same address, which is what makes the inequality checks below meaningful.
    const auto oldDepthOn = depthTestOnState;
    const auto oldDepthTexture = depthTexture;

    // The window takes the new size first, so that it and the buffers agree when the swap chain is
    // rebuilt.
    SDL_SetWindowSize(window, 40, 30);
    ResizeGraphicsBuffers(depthTexture, 40, 30);

    ASSERT_NE(depthTexture, nullptr);
    EXPECT_NE(depthTexture, oldDepthTexture);
    EXPECT_EQ(depthTexture->GetDesc().width, 40u);
    EXPECT_EQ(depthTexture->GetDesc().height, 30u);
    EXPECT_EQ(depthTexture->GetDesc().format, gpu::Format::D32_FLOAT);
    EXPECT_EQ(depthStencilView->GetResource(), depthTexture);
    ASSERT_NE(depthTestOnState, nullptr);
    EXPECT_NE(depthTestOnState, oldDepthOn);
    std::shared_ptr<gpu::Texture2D> buffer;
    ASSERT_EQ(swapChain->GetBuffer(0, buffer), gpu::kOk);
    EXPECT_EQ(buffer->GetDesc().width, 40u);
    EXPECT_EQ(buffer->GetDesc().height, 30u);
    ASSERT_NE(backBufferView, nullptr);
    EXPECT_EQ(backBufferView->GetResource(), buffer);
    ASSERT_EQ(renderTargetFactory.Entries().size(), 10u);
    for (const auto& [name, target] : renderTargetFactory.Entries())
    {
        ASSERT_TRUE(target && target->targetTexture) << name;
        EXPECT_EQ(target->targetTexture->GetDesc().width, 40u) << name;
        EXPECT_EQ(target->targetTexture->GetDesc().height, 30u) << name;
        EXPECT_EQ(target->format, before[name].first) << name;
        // The recorded format and the texture's real one are checked separately, since a rebuild
        // could keep the record and still make the texture in another format.
        EXPECT_EQ(static_cast<int32_t>(target->targetTexture->GetDesc().format), before[name].first) << name;
        EXPECT_EQ(target->clearColor, before[name].second) << name;
    }

    // "nonWarpEntityTextureRT" and the new depth view are bound, with a viewport over all of it.
    const auto& scene = *renderTargetFactory.Find("nonWarpEntityTextureRT");
    // No target or viewport is set in this test after the resize, so the quad can reach these
    // texels only through the bindings the resize left.
    scene->Clear();
    d3dContext->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 1.0f, 0);
    d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
    quadConstants quad;
    quad.depth[0] = 0.5f;
    DrawQuad(quad, {{0, 1, 0, 1}, {}});
    std::vector<float> texels = Read(*scene->targetTexture);
    // The four corners and the middle of a 40 by 30 target; a viewport still at 16 by 16 would
    // miss at least three of the corners.
    for (auto [x, y] : {std::pair{0u, 0u}, {39u, 0u}, {0u, 29u}, {39u, 29u}, {20u, 15u}})
        EXPECT_TRUE(Near(Texel(texels, 40, x, y), {0, 1, 0, 1})) << x << "," << y;
    std::vector<float> depths = Read(*depthTexture);
    ASSERT_EQ(depths.size(), 1200u);
    // 40 * 30 gives 1200 depths, and index 1199 is the last texel of the last row.
    EXPECT_NEAR(depths[1199], 0.5f, 1e-6);
}

TEST_F(GraphicsDevice, ResizeWithoutASwapChainStillRebuildsTheRest)
{
    renderTargetFactory.Init();
    swapChain.reset();
    ResizeGraphicsBuffers(depthTexture, 24, 20);
    // The view of the old back buffer is dropped and not kept, even though there is no chain to
    // make a new one from.
    EXPECT_EQ(backBufferView, nullptr);
    ASSERT_NE(depthTexture, nullptr);
    EXPECT_EQ(depthTexture->GetDesc().width, 24u);
    for (const auto& [name, target] : renderTargetFactory.Entries())
        EXPECT_EQ(target->targetTexture->GetDesc().height, 20u) << name;
}

TEST_F(GraphicsDevice, FailuresAreReportedWithTheirTextsInTheirCategories)
{
    // The directories must exist before the first failure, because the logs written into them are
    // read back at the end.
    for (const char* category : {"GraphicsSystem", "graphics_system"})
        std::filesystem::create_directories(std::string("GameData/Logs/") + category);

    // A size of 0 by 0 causes two reports: the texture cannot be made, and then the view has no
    // texture to refer to.
    CreateDepthBuffer(depthTexture, 0, 0);
    EXPECT_EQ(depthTexture, nullptr);
    EXPECT_EQ(depthStencilView, nullptr);
    EXPECT_NE(depthTestOnState, nullptr); // the state does not depend on the size

    gpu::SwapChainDesc desc;
    // This window lacks SDL_WINDOW_OPENGL, which makes both the swap chain and the device creation
    // below fail.
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr);
    bool flag = false;
    CreateSwapChain(flag, true, plain, 16, 16, 60);
    EXPECT_EQ(swapChain, nullptr);
    CreateBackBufferView(); // without a swap chain there is nothing to view, and nothing more to say
    EXPECT_EQ(backBufferView, nullptr);

    // A failed CreateDevice leaves the global device null. This reference keeps the working device
    // alive so that it can be put back at the end.
    auto kept = d3dDevice;
    CreateDevice(plain);
    EXPECT_EQ(d3dDevice, nullptr);
    EXPECT_EQ(d3dContext, nullptr);
    SDL_DestroyWindow(plain);

    const std::vector<std::string> reports = TakeBoxes();
    // Two reports from the depth buffer, one from the swap chain and one from the device;
    // CreateBackBufferView adds none.
    ASSERT_EQ(reports.size(), 4u);
    // rfind with position 0 tests only whether the text starts with this prefix, so whatever
    // follows it is left open.
    EXPECT_EQ(
        reports[0].rfind("could not create depth buffer texture\n\nError: An argument given to the GPU layer "
                         "is invalid: a texture of 0x0 texels",
                         0),
        0u)
        << reports[0];
    EXPECT_EQ(reports[1].rfind("could not create depth buffer view\n\nError: ", 0), 0u) << reports[1];
    EXPECT_EQ(reports[2].rfind("Could not create swap chain.\n\nerror in file: ", 0), 0u) << reports[2];
    // The path and the line number vary with the build, so the text is checked in pieces around
    // them.
    EXPECT_NE(reports[2].find("graphicsdevice.cpp at line "), std::string::npos) << reports[2];
    EXPECT_NE(
        reports[2].find("\n\nError: An argument given to the GPU layer is invalid: a swap chain presents"),
        std::string::npos)
        << reports[2];
    EXPECT_EQ(reports[3],
              "Could not create d3d device.\n\nError: An argument given to the GPU layer is invalid: the "
              "window was not made with SDL_WINDOW_OPENGL\n");

    // The device failure is logged under its own category. The other three share one log, which
    // must hold them in the order they happened and nothing else.
    EXPECT_EQ(testsupport::ReadText("GameData/Logs/graphics_system/Trace_Error.log"), reports[3]);
    const std::string graphicsLog = testsupport::ReadText("GameData/Logs/GraphicsSystem/Trace_Error.log");
    EXPECT_EQ(graphicsLog, reports[0] + reports[1] + reports[2]);

    // Without a device every step does nothing, and says nothing more.
    CreateDepthBuffer(depthTexture, 16, 16);
    CreateDepthTestOffState();
    CreateRasterizerState(rasterizerState);
    CreateSwapChain(flag, true, window, 16, 16, 60);
    ResizeGraphicsBuffers(depthTexture, 16, 16);
    SetViewport(16, 16);
    UnbindPixelShaderResources();
    blendStateFactory.Init();
    samplerStateFactory.Init();
    renderTargetFactory.Init();
    // The earlier TakeBoxes call emptied the list, so any text found here would come from the
    // steps just above.
    EXPECT_TRUE(TakeBoxes().empty());
    // Start-up had made this state and the rasterizer state, so null shows that a create step lets
    // go of the old object even when it cannot make a new one.
    EXPECT_EQ(depthTestOffState, nullptr);
    EXPECT_EQ(rasterizerState, nullptr);
    d3dDevice = kept;
}

TEST_F(GraphicsDevice, UnbindingEmptiesTheFirstThreeResourceSlots)
{
    auto image = MakeImage(1, 1, {255, 255, 255, 255});
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    auto pixel = PixelStage(kTexturePS);
    gpu::ShaderResourceView* views[] = {image.get(), image.get(), image.get()};
    // The same white image fills all three slots, so the first draw shows white and proves that
    // the bindings worked before they are removed.
    d3dContext->PSSetShaderResources(0, 3, views);
    DrawQuad({}, {}, pixel.get());
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {1, 1, 1, 1}));
    UnbindPixelShaderResources();
    DrawQuad({}, {}, pixel.get());
    // The target is not cleared between the draws, so the zeros come from the second draw sampling
    // empty slots.
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {0, 0, 0, 0}));
}

TEST_F(GraphicsDevice, FullscreenSwitchesThePresentationAndResizeFollows)
{
    // Going there, back and there again covers both directions, and also a switch to fullscreen
    // after an earlier one was undone.
    for (bool wanted : {true, false, true})
    {
        SetSwapChainFullscreen(wanted);
        // Starting from the opposite value makes the check fail if the call succeeds without
        // writing its result.
        bool state = !wanted;
        ASSERT_EQ(swapChain->GetFullscreenState(state), gpu::kOk);
        EXPECT_EQ(state, wanted);
        int w = 0, h = 0;
        // The fullscreen size depends on the display, so the drawable size is asked for and not
        // assumed.
        SDL_GL_GetDrawableSize(window, &w, &h);
        ResizeGraphicsBuffers(depthTexture, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        std::shared_ptr<gpu::Texture2D> buffer;
        ASSERT_EQ(swapChain->GetBuffer(0, buffer), gpu::kOk);
        EXPECT_EQ(buffer->GetDesc().width, static_cast<uint32_t>(w));
        EXPECT_EQ(depthTexture->GetDesc().width, static_cast<uint32_t>(w));
        EXPECT_EQ(swapChain->Present(0, 0), gpu::kOk);
    }
    EXPECT_FALSE(fullscreen); // the graphics system's own flag is not the switch's business
}

TEST_F(GraphicsDevice, ReleaseEmptiesTheRegistriesLeavesFullscreenAndLetsGoOfTheGlobals)
{
    blendStateFactory.Init();
    samplerStateFactory.Init();
    renderTargetFactory.Init();
    // Fullscreen is entered on purpose, so that the window flag checked after the release shows
    // that the release left it.
    SetSwapChainFullscreen(true);
    // This target outlives the release, which tests letting go of a GPU object once the GL context
    // is gone.
    target held = MakeTarget(16, 16);

    // The fixture holds its own references to the device and context. They must go first, or the
    // device would outlive the release and its GL context would still be current below.
    device.reset();
    context.reset();
    ReleaseGraphicsDevice();
    EXPECT_TRUE(blendStateFactory.Entries().empty());
    EXPECT_TRUE(samplerStateFactory.Entries().empty());
    EXPECT_TRUE(renderTargetFactory.Entries().empty());
    EXPECT_FALSE(d3dDevice || d3dContext || swapChain || backBufferView || depthStencilView ||
                 depthTestOnState || depthTestOffState);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr); // the GL context ended with the device
    held = {};                                      // objects held elsewhere are let go without GL
    depthTexture.reset();
}

} // namespace
