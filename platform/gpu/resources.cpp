/*
 * Ties the GPU objects that own GL names to the lifetime of those names. The constructors take
 * over a name that has already been made, and the destructors hand it to DeviceState::Delete
 * instead of calling GL, because the last holder may let go on another thread or after the device
 * has gone. The shared pointer to the state keeps that call valid however long an object outlives
 * its device.
 */
#include "platform/gpu/resources.h"

#include "platform/gpu/devicestate.h"

namespace gpu
{

using detail::glObject;

Buffer::Buffer(std::shared_ptr<detail::DeviceState> state, const BufferDesc& desc, uint32_t name)
    : state(std::move(state)), desc(desc), name(name)
{
}

Buffer::~Buffer()
{
    state->Delete(glObject::Buffer, name);
}

Texture2D::Texture2D(std::shared_ptr<detail::DeviceState> state, const Texture2DDesc& desc, uint32_t name)
    : state(std::move(state)), desc(desc), name(name)
{
}

Texture2D::~Texture2D()
{
    state->Delete(glObject::Texture, name);
}

RenderTargetView::RenderTargetView(std::shared_ptr<detail::DeviceState> state,
                                   std::shared_ptr<Texture2D> texture, uint32_t framebuffer)
    : state(std::move(state)), texture(std::move(texture)), framebuffer(framebuffer)
{
}

// The body runs before the members are released, so the framebuffer is handed over before this
// view lets go of its texture.
RenderTargetView::~RenderTargetView()
{
    state->Delete(glObject::Framebuffer, framebuffer);
}

DepthStencilView::DepthStencilView(std::shared_ptr<detail::DeviceState> state,
                                   std::shared_ptr<Texture2D> texture, uint32_t framebuffer)
    : state(std::move(state)), texture(std::move(texture)), framebuffer(framebuffer)
{
}

DepthStencilView::~DepthStencilView()
{
    state->Delete(glObject::Framebuffer, framebuffer);
}

SamplerState::SamplerState(std::shared_ptr<detail::DeviceState> state, const SamplerDesc& desc, uint32_t name)
    : state(std::move(state)), desc(desc), name(name)
{
}

SamplerState::~SamplerState()
{
    state->Delete(glObject::Sampler, name);
}

VertexShader::VertexShader(std::shared_ptr<detail::DeviceState> state, uint32_t name, uint64_t serial)
    : state(std::move(state)), name(name), serial(serial)
{
}

VertexShader::~VertexShader()
{
    // The serial goes first, so that programs linked from this shader are forgotten before its
    // name is deleted. GL may give a deleted name to a later shader, while NextSerial only counts
    // up.
    state->Delete(glObject::ShaderSerial, serial);
    state->Delete(glObject::Shader, name);
}

PixelShader::PixelShader(std::shared_ptr<detail::DeviceState> state, uint32_t name, uint64_t serial)
    : state(std::move(state)), name(name), serial(serial)
{
}

PixelShader::~PixelShader()
{
    state->Delete(glObject::ShaderSerial, serial);
    state->Delete(glObject::Shader, name);
}

InputLayout::InputLayout(std::shared_ptr<detail::DeviceState> state, std::vector<element> elements,
                         uint32_t vertexArray)
    : state(std::move(state)), elements(std::move(elements)), vertexArray(vertexArray)
{
}

InputLayout::~InputLayout()
{
    state->Delete(glObject::VertexArray, vertexArray);
}

} // namespace gpu
