#pragma once
// The process-wide GPU objects every rendering step reaches: the device and its
// immediate context, the swap chain with the view of its back buffer, the depth view
// and the two depth states the passes switch between. Replacing one lets go of the old
// object once its last holder does. Main thread only.
#include "platform/gpu/gpu.h"

#include <memory>

extern std::shared_ptr<gpu::Device> d3dDevice;
extern std::shared_ptr<gpu::DeviceContext> d3dContext;
extern std::shared_ptr<gpu::SwapChain> swapChain;

// The target called "BackBuffer": the view of the swap chain's buffer 0.
extern std::shared_ptr<gpu::RenderTargetView> backBufferView;
extern std::shared_ptr<gpu::DepthStencilView> depthStencilView;

// Ordinary scene drawing: depth tested (less or equal) and written.
extern std::shared_ptr<gpu::DepthStencilState> depthTestOnState;
// Transparent items, full-screen passes and debug drawing: every pixel passes, nothing
// is written.
extern std::shared_ptr<gpu::DepthStencilState> depthTestOffState;

// The description the swap chain was made from; render targets take their sample count
// and quality from it.
extern gpu::SwapChainDesc swapChainDescription;
