/*
 * Defines the shared GPU objects. The pointers start out null, so code that may run before they
 * are filled must test them.
 */
#include "engine/graphics/d3dglobals.h"

std::shared_ptr<gpu::Device> d3dDevice;
std::shared_ptr<gpu::DeviceContext> d3dContext;
std::shared_ptr<gpu::SwapChain> swapChain;
std::shared_ptr<gpu::RenderTargetView> backBufferView;
std::shared_ptr<gpu::DepthStencilView> depthStencilView;
std::shared_ptr<gpu::DepthStencilState> depthTestOnState;
std::shared_ptr<gpu::DepthStencilState> depthTestOffState;
gpu::SwapChainDesc swapChainDescription;
