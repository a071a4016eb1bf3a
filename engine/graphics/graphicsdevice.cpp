/*
 * Makes the shared device objects, rebuilds the ones tied to the window size and tears them all
 * down again. The results live in globals, and each creating step empties its own result before
 * filling it, so a failed step leaves null for the later ones to test. StartGraphicsDevice runs
 * the steps in dependency order, ResizeGraphicsBuffers repeats the size-dependent ones around the
 * swap-chain resize, and ReleaseGraphicsDevice lets the device go after everything made from it.
 */
#include "engine/graphics/graphicsdevice.h"

#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/trace.h"

#include <string>

namespace
{

const char* const kCategory = "GraphicsSystem";

} // namespace

void CreateDevice(SDL_Window* window)
{
    // Both globals are emptied before the attempt, so after a failure the null tests in the other
    // steps see no device instead of an old one.
    d3dDevice.reset();
    d3dContext.reset();
#ifdef NDEBUG
    const uint32_t flags = 0;
#else
    // Debug builds have the driver report every GL error through the diagnostics.
    const uint32_t flags = gpu::CreateDeviceDebug;
#endif
    const gpu::Status status = gpu::CreateDevice(window, flags, d3dDevice, d3dContext);
    if (gpu::Failed(status))
        TraceHResult(0, "Could not create d3d device.", "graphics_system", status);
}

void CreateSwapChain(bool& fullscreen, bool editorMode, SDL_Window* window, uint32_t width, uint32_t height,
                     uint32_t refreshRate)
{
    // The choice goes back to the caller through the reference. In editor mode the caller's value
    // stands, so false there gives windowed = true below; outside it windowed is always false.
    if (!editorMode)
        fullscreen = true;
    // Filled from scratch and before the device test, so the global description holds the
    // requested size and mode even when no chain can be made. The refresh rate is a fraction: 60
    // becomes 60/1.
    swapChainDescription = {};
    swapChainDescription.width = width;
    swapChainDescription.height = height;
    swapChainDescription.refreshRate = {refreshRate, 1};
    swapChainDescription.format = gpu::Format::RGBA8_UNORM;
    swapChainDescription.sampleDesc = {1, 0};
    swapChainDescription.bufferCount = 1;
    swapChainDescription.outputWindow = window;
    swapChainDescription.windowed = !fullscreen;

    swapChain.reset();
    if (!d3dDevice)
        return;
    const gpu::Status status = d3dDevice->CreateSwapChain(swapChainDescription, swapChain);
    if (gpu::Failed(status))
        TraceHResult(0,
                     std::string("Could not create swap chain.") + "\n\n" + "error in file: " + __FILE__ +
                         " at line " + std::to_string(__LINE__),
                     kCategory, status);
}

void CreateBackBufferView()
{
    // Dropped before the guard, so that a missing device or swap chain leaves no view of an
    // earlier buffer behind.
    backBufferView.reset();
    if (!d3dDevice || !swapChain)
        return;
    std::shared_ptr<gpu::Texture2D> buffer;
    gpu::Status status = swapChain->GetBuffer(0, buffer);
    if (gpu::Failed(status))
        TraceHResult(0, "Could not get swap chain buffer.", kCategory, status);
    status = d3dDevice->CreateRenderTargetView(buffer, backBufferView);
    if (gpu::Failed(status))
        TraceHResult(0, "Could not create render target view", kCategory, status);
}

void CreateDepthBuffer(std::shared_ptr<gpu::Texture2D>& depthTexture, uint32_t width, uint32_t height)
{
    // The texture belongs to the caller while the view and the state are globals; all three are
    // emptied together so that none of them outlives a failed rebuild.
    depthTexture.reset();
    depthStencilView.reset();
    depthTestOnState.reset();
    if (!d3dDevice)
        return;
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = gpu::Format::D32_FLOAT;
    // One sample, as in the swap chain: colour and depth targets bound together must agree in
    // sample count.
    desc.sampleDesc = {1, 0};
    desc.bindFlags = gpu::BindDepthStencil;
    gpu::Status status = d3dDevice->CreateTexture2D(desc, nullptr, depthTexture);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create depth buffer texture", kCategory, status);
    status = d3dDevice->CreateDepthStencilView(depthTexture, depthStencilView);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create depth buffer view", kCategory, status);

    gpu::DepthStencilDesc on;
    on.depthEnable = true;
    on.depthWriteMask = gpu::DepthWriteMask::All;
    // Equal depth passes, so of two items at depth 0.5 the one drawn later wins, while one at 0.6
    // behind them is rejected.
    on.depthFunc = gpu::ComparisonFunc::LessEqual;
    status = d3dDevice->CreateDepthStencilState(on, depthTestOnState);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create blend state (depth test on)", kCategory, status);
}

void CreateDepthTestOffState()
{
    depthTestOffState.reset();
    if (!d3dDevice)
        return;
    gpu::DepthStencilDesc off;
    // The test stays enabled but lets every fragment through and writes no depth. Drawing
    // therefore ignores the depth buffer and leaves its contents intact for draws that test
    // against it later.
    off.depthEnable = true;
    off.depthWriteMask = gpu::DepthWriteMask::Zero;
    off.depthFunc = gpu::ComparisonFunc::Always;
    const gpu::Status status = d3dDevice->CreateDepthStencilState(off, depthTestOffState);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create blend state (depth test off)", kCategory, status);
}

void CreateRasterizerState(std::shared_ptr<gpu::RasterizerState>& rasterizerState)
{
    rasterizerState.reset();
    if (!d3dDevice)
        return;
    gpu::RasterizerDesc desc;
    // Triangles of either winding are drawn, so an item mirrored by a negative scale does not
    // disappear. With no culling, the front-face setting below removes nothing.
    desc.cullMode = gpu::CullMode::None;
    desc.frontCounterClockwise = false;
    desc.depthClipEnable = true;
    const gpu::Status status = d3dDevice->CreateRasterizerState(desc, rasterizerState);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create rasterizer state", kCategory, status);
}

void SetViewport(uint32_t width, uint32_t height)
{
    if (!d3dContext)
        return;
    gpu::Viewport viewport;
    viewport.topLeftX = 0;
    viewport.topLeftY = 0;
    viewport.width = static_cast<float>(width);
    viewport.height = static_cast<float>(height);
    viewport.minDepth = 0.0f;
    viewport.maxDepth = 1.0f;
    d3dContext->RSSetViewports(1, &viewport);
}

void UnbindPixelShaderResources()
{
    if (!d3dContext)
        return;
    // The call reads an array of pointers, so emptying the slots takes three null entries. Slots
    // from 3 upward keep what they hold.
    gpu::ShaderResourceView* none[3] = {nullptr, nullptr, nullptr};
    d3dContext->PSSetShaderResources(0, 3, none);
}

void StartGraphicsDevice(SDL_Window* window, uint32_t width, uint32_t height, uint32_t refreshRate,
                         bool editorMode, bool& fullscreen, std::shared_ptr<gpu::Texture2D>& depthTexture,
                         std::shared_ptr<gpu::RasterizerState>& rasterizerState)
{
    // The device comes first because every creation below needs it. The swap chain must precede
    // the back-buffer view, and the depth buffer must precede the binding of depthTestOnState,
    // which CreateDepthBuffer makes.
    CreateDevice(window);
    CreateSwapChain(fullscreen, editorMode, window, width, height, refreshRate);
    CreateDepthBuffer(depthTexture, width, height);
    CreateDepthTestOffState();
    CreateRasterizerState(rasterizerState);
    CreateBackBufferView();
    if (d3dContext)
        d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
    SetViewport(width, height);
    if (d3dContext)
        d3dContext->RSSetState(rasterizerState.get());
}

void ResizeGraphicsBuffers(std::shared_ptr<gpu::Texture2D>& depthTexture, uint32_t width, uint32_t height)
{
    // By the Direct3D rule a swap chain cannot be resized while its buffers are still referenced,
    // so both the binding and the view are let go before ResizeBuffers.
    if (d3dContext)
        d3dContext->OMSetRenderTargets(0, nullptr, nullptr);
    backBufferView.reset();
    if (swapChain)
    {
        // Zero for the size takes the window's client area, and zero for the count and Unknown for
        // the format keep the present ones. The width and height passed in serve only the depth
        // buffer, the render targets and the viewport, so they must match the window.
        const gpu::Status status = swapChain->ResizeBuffers(0, 0, 0, gpu::Format::Unknown, 0);
        if (gpu::Failed(status))
            TraceHResult(0, "could not resize buffers", kCategory, status);
    }
    CreateDepthBuffer(depthTexture, width, height);
    CreateBackBufferView();
    renderTargetFactory.Rebuild(width, height);
    if (d3dContext)
    {
        // Looked up only after Rebuild, so that the view bound is the one of the new size. An
        // absent target gives a null view for the slot.
        const std::shared_ptr<renderTargetContainer>* target =
            renderTargetFactory.Find("nonWarpEntityTextureRT");
        gpu::RenderTargetView* view = target && *target ? (*target)->renderTargetView.get() : nullptr;
        d3dContext->OMSetRenderTargets(1, &view, depthStencilView.get());
    }
    SetViewport(width, height);
}

void SetSwapChainFullscreen(bool fullscreen)
{
    if (swapChain)
        swapChain->SetFullscreenState(fullscreen);
}

void ReleaseGraphicsDevice()
{
    // The registries are emptied while the device and context still exist. The depth texture and
    // the rasterizer state belong to the caller and are not let go here.
    blendStateFactory.Clear();
    samplerStateFactory.Clear();
    renderTargetFactory.Clear();
    // The context holds references to whatever is bound, so clearing it first lets the resets
    // below really free the views and states.
    if (d3dContext)
        d3dContext->ClearState();
    backBufferView.reset();
    depthStencilView.reset();
    depthTestOnState.reset();
    depthTestOffState.reset();
    if (swapChain)
    {
        // A swap chain should not be released while it is fullscreen, so it is switched to
        // windowed first. When the query fails, the mode is left alone.
        bool fullscreen = false;
        if (!gpu::Failed(swapChain->GetFullscreenState(fullscreen)) && fullscreen)
            swapChain->SetFullscreenState(false);
    }
    swapChain.reset();
    d3dContext.reset();
    d3dDevice.reset();
}
