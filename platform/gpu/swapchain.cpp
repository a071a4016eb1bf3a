/*
 * Creates and runs the window's swap chain over one off-screen texture. Creation and resizing both
 * allocate that texture from the chain's description, and Present blits it to the window's
 * framebuffer and swaps. The calls that touch GL or change the window first go through
 * DeviceState::Enter, which fails once the device is gone or on a foreign thread.
 */
#include "platform/gpu/swapchain.h"

#include "platform/gpu/device.h"
#include "platform/gpu/devicestate.h"
#include "platform/gpu/status.h"

namespace gpu
{

namespace
{

// The size is in pixels, which can exceed the window's size on high-density displays. A side of 0
// becomes 1, so that a texture can still be allocated from the result.
void DrawableSize(SDL_Window* window, uint32_t& width, uint32_t& height)
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    width = w > 0 ? static_cast<uint32_t>(w) : 1;
    height = h > 0 ? static_cast<uint32_t>(h) : 1;
}

Texture2DDesc BufferDescOf(const SwapChainDesc& desc)
{
    Texture2DDesc texture;
    texture.width = desc.width;
    texture.height = desc.height;
    texture.format = desc.format;
    texture.sampleDesc = desc.sampleDesc;
    texture.bindFlags = BindRenderTarget;
    return texture;
}

} // namespace

Status Device::CreateSwapChain(const SwapChainDesc& requested, std::shared_ptr<SwapChain>& swapChain)
{
    swapChain.reset();
    if (requested.outputWindow != state->window)
        return Fail(kInvalidArgument, "a swap chain presents to the window its device was made on");
    if (requested.format != Format::RGBA8_UNORM)
        return Fail(kUnsupported, "back buffers other than RGBA8");
    if (requested.bufferCount == 0)
        return Fail(kInvalidArgument, "a swap chain of no buffers");
    if (!state->Enter())
        return Fail(kDeviceLost);

    SwapChainDesc desc = requested;
    // One missing side replaces both: a request for 800 by 0 takes the window's width as well as
    // its height.
    if (desc.width == 0 || desc.height == 0)
        DrawableSize(state->window, desc.width, desc.height);
    GLuint name = 0;
    if (Status status = detail::AllocateTexture(BufferDescOf(desc), nullptr, name); Failed(status))
        return status;
    // The constructor is private and open to friends only, so std::make_shared cannot be used
    // here.
    auto buffer = std::shared_ptr<Texture2D>(new Texture2D(state, BufferDescOf(desc), name));
    // The chain starts as windowed whatever was requested; SetFullscreenState changes this once
    // SDL has agreed.
    desc.windowed = true;
    swapChain.reset(new SwapChain(state, desc, std::move(buffer)));
    if (!requested.windowed)
        swapChain->SetFullscreenState(true); // a refusal leaves the chain windowed, as its desc says
    return kOk;
}

SwapChain::SwapChain(std::shared_ptr<detail::DeviceState> state, const SwapChainDesc& desc,
                     std::shared_ptr<Texture2D> buffer)
    : state(std::move(state)), desc(desc), buffer(std::move(buffer))
{
}

Status SwapChain::GetBuffer(uint32_t index, std::shared_ptr<Texture2D>& out)
{
    out.reset();
    if (index != 0)
        return Fail(kInvalidArgument, "the swap chain has buffer 0 only");
    if (!buffer)
        return Fail(kDeviceLost);
    out = buffer;
    return kOk;
}

Status SwapChain::ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format,
                                uint32_t)
{
    if (bufferCount > 1)
        return Fail(kUnsupported, "more than one back buffer");
    if (format != Format::Unknown && format != Format::RGBA8_UNORM)
        return Fail(kUnsupported, "back buffers other than RGBA8");
    if (!state->Enter())
        return Fail(kDeviceLost);
    // The new size is worked out on a copy, so a failed allocation leaves the present buffer and
    // description as they were.
    SwapChainDesc resized = desc;
    if (width == 0 || height == 0)
        DrawableSize(state->window, resized.width, resized.height);
    else
    {
        resized.width = width;
        resized.height = height;
    }
    GLuint name = 0;
    if (Status status = detail::AllocateTexture(BufferDescOf(resized), nullptr, name); Failed(status))
        return status;
    // This drops only the chain's own reference. Callers that hold the old texture keep it alive
    // and must call GetBuffer again to draw into the one that is presented.
    buffer.reset(new Texture2D(state, BufferDescOf(resized), name));
    desc = resized;
    return kOk;
}

Status SwapChain::SetFullscreenState(bool fullscreen)
{
    if (!state->Enter())
        return Fail(kDeviceLost);
    if (SDL_SetWindowFullscreen(state->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return Fail(kWindowSystemFailed, SDL_GetError());
    desc.windowed = !fullscreen;
    return kOk;
}

Status SwapChain::GetFullscreenState(bool& fullscreen) const
{
    fullscreen = false;
    // Only SDL is asked here, so a living device is enough and the context need not be made
    // current.
    if (!state->Alive())
        return Fail(kDeviceLost);
    // SDL's desktop fullscreen flag includes this bit, so the mode set by SetFullscreenState is
    // recognised.
    fullscreen = (SDL_GetWindowFlags(state->window) & SDL_WINDOW_FULLSCREEN) != 0;
    return kOk;
}

Status SwapChain::Present(uint32_t syncInterval, uint32_t)
{
    if (!state->Enter())
        return Fail(kDeviceLost);
    // Intervals above 1 count as 1, so 2 waits for one refresh. The applied value starts at -1,
    // which makes the first Present set the interval in either case.
    const int interval = syncInterval > 0 ? 1 : 0;
    if (interval != appliedSwapInterval)
    {
        SDL_GL_SetSwapInterval(interval); // a display that cannot choose keeps its own
        appliedSwapInterval = interval;
    }

    uint32_t width = 0, height = 0;
    DrawableSize(state->window, width, height);
    const Texture2DDesc& source = buffer->GetDesc();
    // Errors left by earlier calls are dropped, so that the check below reports only those of this
    // present.
    detail::ClearGLErrors();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state->readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffer->GLName(), 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test also clips blits, so a rectangle left from drawing would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Equal sizes copy texel for texel. They differ when, say, the window has grown but
    // ResizeBuffers has not been called yet, and linear filtering then smooths the scaling.
    const bool sameSize = source.width == width && source.height == height;
    glBlitFramebuffer(0, 0, static_cast<GLint>(source.width), static_cast<GLint>(source.height), 0, 0,
                      static_cast<GLint>(width), static_cast<GLint>(height), GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    // Detaching matters because a texture attached to a framebuffer that is not bound keeps its
    // storage even after its name is deleted.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->drawFramebuffer);
    // The scissor, colour mask and framebuffer bindings were changed without the context knowing,
    // so it has to send its state again.
    ++state->stateEpoch;
    // The status is taken before the swap, and the swap happens even when the blit failed.
    Status status = detail::CheckGL("presenting");
    SDL_GL_SwapWindow(state->window);
    return status;
}

} // namespace gpu
