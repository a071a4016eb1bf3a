#pragma once
// The swap chain of the device's window. Its buffer 0 is an off-screen RGBA8 target,
// since GL's window framebuffer cannot take the engine's own depth texture; Present
// copies it onto the window (scaled when the sizes differ) and swaps. Tests read buffer
// 0 back like any other target.
#include "platform/gpu/resources.h"
#include "platform/gpu/types.h"

#include <memory>

namespace gpu
{

class SwapChain
{
public:
    SwapChain(const SwapChain&) = delete;
    SwapChain& operator=(const SwapChain&) = delete;

    // Only buffer 0 exists.
    Status GetBuffer(uint32_t index, std::shared_ptr<Texture2D>& buffer);

    // A new buffer 0 of the given size, or of the window's drawable size for 0; the
    // buffer count and format stay (count 0, format Unknown) or must be 1 and RGBA8.
    // Views of the old buffer keep the old texture.
    Status ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format,
                         uint32_t flags);

    // Fullscreen on the window's display at the desktop's mode, or back to the window.
    Status SetFullscreenState(bool fullscreen);
    Status GetFullscreenState(bool& fullscreen) const;

    // Shows buffer 0. A sync interval of 0 does not wait for the display.
    Status Present(uint32_t syncInterval, uint32_t flags);

    // The description as it stands: the buffer size and the windowed state follow
    // ResizeBuffers and SetFullscreenState.
    const SwapChainDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    SwapChain(std::shared_ptr<detail::DeviceState> state, const SwapChainDesc& desc,
              std::shared_ptr<Texture2D> buffer);

    std::shared_ptr<detail::DeviceState> state;
    SwapChainDesc desc;
    std::shared_ptr<Texture2D> buffer;
    int appliedSwapInterval = -1;
};

} // namespace gpu
