#pragma once
// The GPU objects. Each is made by the Device, held by shared pointer, and owns its GL
// names; the last holder to let go deletes them. Objects that outlive their device, or
// that are let go on another thread, never touch GL from their destructor: the first
// are inert, the names of the second are deleted on the device's thread later.
#include "platform/gpu/types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gpu
{

class Device;
class DeviceContext;
class SwapChain;

namespace detail
{
class DeviceState;
}

class Buffer : public std::enable_shared_from_this<Buffer>
{
public:
    ~Buffer();
    const BufferDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    friend class DeviceContext;
    Buffer(std::shared_ptr<detail::DeviceState> state, const BufferDesc& desc, uint32_t name);

    std::shared_ptr<detail::DeviceState> state;
    BufferDesc desc;
    uint32_t name;
    bool mapped = false;
};

class Texture2D : public std::enable_shared_from_this<Texture2D>
{
public:
    ~Texture2D();
    const Texture2DDesc& GetDesc() const { return desc; }

    // The GL texture name, for libraries that draw with GL textures themselves.
    uint32_t GLName() const { return name; }

private:
    friend class Device;
    friend class DeviceContext;
    friend class SwapChain;
    Texture2D(std::shared_ptr<detail::DeviceState> state, const Texture2DDesc& desc, uint32_t name);

    // Textures that can be drawn into (colour or depth) keep GL's row order (the bottom row
    // first), so that what is drawn and what is sampled agree; the others keep the uploaded
    // order.
    bool RowsBottomUp() const { return (desc.bindFlags & (BindRenderTarget | BindDepthStencil)) != 0; }

    std::shared_ptr<detail::DeviceState> state;
    Texture2DDesc desc;
    uint32_t name;
    // Set by a colour clear made while the texture was not bound as an output, and
    // dropped when it is bound as one: while set, every texel holds `clearedTo`, and a
    // clear to the same colour has nothing to do. Whatever draws into a texture (this
    // layer, or GL code drawing where it points) does so while the texture is bound.
    bool holdsClear = false;
    float clearedTo[4] = {0, 0, 0, 0};
};

class RenderTargetView : public std::enable_shared_from_this<RenderTargetView>
{
public:
    ~RenderTargetView();
    const std::shared_ptr<Texture2D>& GetResource() const { return texture; }

private:
    friend class Device;
    friend class DeviceContext;
    RenderTargetView(std::shared_ptr<detail::DeviceState> state, std::shared_ptr<Texture2D> texture,
                     uint32_t framebuffer);

    std::shared_ptr<detail::DeviceState> state;
    std::shared_ptr<Texture2D> texture;
    uint32_t framebuffer; // the texture alone, for clears
};

class DepthStencilView : public std::enable_shared_from_this<DepthStencilView>
{
public:
    ~DepthStencilView();
    const std::shared_ptr<Texture2D>& GetResource() const { return texture; }

private:
    friend class Device;
    friend class DeviceContext;
    DepthStencilView(std::shared_ptr<detail::DeviceState> state, std::shared_ptr<Texture2D> texture,
                     uint32_t framebuffer);

    std::shared_ptr<detail::DeviceState> state;
    std::shared_ptr<Texture2D> texture;
    uint32_t framebuffer; // the texture alone, for clears
};

class ShaderResourceView : public std::enable_shared_from_this<ShaderResourceView>
{
public:
    const std::shared_ptr<Texture2D>& GetResource() const { return texture; }

    // The GL name of the viewed texture, for user-interface libraries that take one.
    uint32_t GLName() const { return texture->GLName(); }

private:
    friend class Device;
    friend class DeviceContext;
    explicit ShaderResourceView(std::shared_ptr<Texture2D> texture) : texture(std::move(texture)) {}

    std::shared_ptr<Texture2D> texture;
};

class BlendState : public std::enable_shared_from_this<BlendState>
{
public:
    const BlendDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    friend class DeviceContext;
    explicit BlendState(const BlendDesc& desc) : desc(desc) {}
    BlendDesc desc;
};

class SamplerState : public std::enable_shared_from_this<SamplerState>
{
public:
    ~SamplerState();
    const SamplerDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    friend class DeviceContext;
    SamplerState(std::shared_ptr<detail::DeviceState> state, const SamplerDesc& desc, uint32_t name);

    std::shared_ptr<detail::DeviceState> state;
    SamplerDesc desc;
    uint32_t name;
};

class DepthStencilState : public std::enable_shared_from_this<DepthStencilState>
{
public:
    const DepthStencilDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    friend class DeviceContext;
    explicit DepthStencilState(const DepthStencilDesc& desc) : desc(desc) {}
    DepthStencilDesc desc;
};

class RasterizerState : public std::enable_shared_from_this<RasterizerState>
{
public:
    const RasterizerDesc& GetDesc() const { return desc; }

private:
    friend class Device;
    friend class DeviceContext;
    explicit RasterizerState(const RasterizerDesc& desc) : desc(desc) {}
    RasterizerDesc desc;
};

// A compiled stage. The context links each pair of stages it draws with once.
class VertexShader : public std::enable_shared_from_this<VertexShader>
{
public:
    ~VertexShader();

private:
    friend class Device;
    friend class DeviceContext;
    VertexShader(std::shared_ptr<detail::DeviceState> state, uint32_t name, uint64_t serial);

    std::shared_ptr<detail::DeviceState> state;
    uint32_t name;
    uint64_t serial;
};

class PixelShader : public std::enable_shared_from_this<PixelShader>
{
public:
    ~PixelShader();

private:
    friend class Device;
    friend class DeviceContext;
    PixelShader(std::shared_ptr<detail::DeviceState> state, uint32_t name, uint64_t serial);

    std::shared_ptr<detail::DeviceState> state;
    uint32_t name;
    uint64_t serial;
};

class InputLayout : public std::enable_shared_from_this<InputLayout>
{
public:
    ~InputLayout();

private:
    friend class Device;
    friend class DeviceContext;

    struct element
    {
        uint32_t slot;
        uint32_t offset; // resolved, never kAppendAlignedElement
        int32_t components;
        bool perInstance;
        uint32_t stepRate;
    };

    InputLayout(std::shared_ptr<detail::DeviceState> state, std::vector<element> elements,
                uint32_t vertexArray);

    std::shared_ptr<detail::DeviceState> state;
    std::vector<element> elements; // element i feeds attribute location i
    uint32_t vertexArray;
};

} // namespace gpu
