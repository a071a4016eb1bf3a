#pragma once
// The once-per-process GPU objects and the operations that rebuild what depends on the
// window size: the steps the graphics system's Init, resize and fullscreen handling
// call. Every failing step is reported through TraceHResult at level 0 and leaves its
// result empty; later steps go on. Without a device (its failure already reported) the
// steps do nothing. Main thread only.
#include "engine/graphics/d3dglobals.h"

#include <cstdint>
#include <memory>

// The device and its immediate context on the main window (made with OpenGL support).
void CreateDevice(SDL_Window* window);

// Sets `fullscreen` unless the program runs with --editor, fills swapChainDescription
// (the client size, the graphics rate over 1, RGBA8, one buffer, windowed exactly when
// not fullscreen) and creates swapChain; a fullscreen chain starts in fullscreen.
void CreateSwapChain(bool& fullscreen, bool editorMode, SDL_Window* window, uint32_t width, uint32_t height,
                     uint32_t refreshRate);

// backBufferView := a view of the swap chain's buffer 0.
void CreateBackBufferView();

// Replaces the depth texture, depthStencilView and depthTestOnState by new ones of the
// given size.
void CreateDepthBuffer(std::shared_ptr<gpu::Texture2D>& depthTexture, uint32_t width, uint32_t height);

// Made once, at start-up.
void CreateDepthTestOffState();
void CreateRasterizerState(std::shared_ptr<gpu::RasterizerState>& rasterizerState);

// One viewport over the whole client area, depth 0 to 1.
void SetViewport(uint32_t width, uint32_t height);

// Empties pixel-stage resource slots 0 to 2, so that a target just read can be drawn
// into next.
void UnbindPixelShaderResources();

// The device part of the graphics system's Init, in its order: the device, the swap
// chain, the depth buffer, the two fixed states, the back-buffer view, depth testing on,
// the viewport and the rasterizer state. The graphics system then makes its instance
// buffers and fills the registries.
void StartGraphicsDevice(SDL_Window* window, uint32_t width, uint32_t height, uint32_t refreshRate,
                         bool editorMode, bool& fullscreen, std::shared_ptr<gpu::Texture2D>& depthTexture,
                         std::shared_ptr<gpu::RasterizerState>& rasterizerState);

// The graphics system's resize once the window metrics hold the new client size:
// unbinds the targets, lets go of the back-buffer view, resizes the swap chain to the
// window, rebuilds the depth buffer, the back-buffer view and every render target at
// the new size, binds "nonWarpEntityTextureRT" with the depth view and sets the viewport.
// A failed swap-chain resize is reported and the rest still runs.
void ResizeGraphicsBuffers(std::shared_ptr<gpu::Texture2D>& depthTexture, uint32_t width, uint32_t height);

// Switches the swap chain between fullscreen and windowed presentation (the result is
// not examined). The graphics system's SetFullscreen calls it and then resizes; it never
// changes the graphics system's own fullscreen flag.
void SetSwapChainFullscreen(bool fullscreen);

// Shutdown, while the window still exists: empties the blend-state, sampler and
// render-target registries, unbinds everything, leaves fullscreen and lets go of the
// globals, the device last. GPU objects held anywhere else are inert afterwards.
void ReleaseGraphicsDevice();
