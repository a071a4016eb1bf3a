#pragma once
// The device: makes every GPU object, on the GL context it creates on an SDL window.
#include "platform/gpu/resources.h"
#include "platform/gpu/types.h"

#include <functional>
#include <memory>
#include <string>

namespace gpu
{

class DeviceContext;
class SwapChain;

// Where the layer's diagnostics go: GL errors from the driver's debug output (devices
// made with CreateDeviceDebug), stage pairs that fail to link at their first draw, and
// bindings that Direct3D too would refuse. An empty handler restores stderr.
void SetDiagnosticHandler(std::function<void(const std::string& text)> handler);

// Creates the GL context on `window` (made by SDL with SDL_WINDOW_OPENGL), the device
// and its immediate context. Needs OpenGL 3.3 core with clip control, per-target
// blending and mirror-once addressing (each core in later versions). The context ends
// when the device is let go, which must happen before the window is destroyed; objects
// still held then become inert.
Status CreateDevice(SDL_Window* window, uint32_t flags, std::shared_ptr<Device>& device,
                    std::shared_ptr<DeviceContext>& context);

class Device
{
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The swap chain of the device's window, with its off-screen buffer 0; a windowed
    // false desc starts in fullscreen.
    Status CreateSwapChain(const SwapChainDesc& desc, std::shared_ptr<SwapChain>& swapChain);

    // `initialData`: byteWidth bytes, or null.
    Status CreateBuffer(const BufferDesc& desc, const void* initialData, std::shared_ptr<Buffer>& buffer);

    // `initialData`: the rows packed, top row first (texel 0 is the top-left), or null.
    // Sampling at v 0 reads the top row.
    Status CreateTexture2D(const Texture2DDesc& desc, const void* initialData,
                           std::shared_ptr<Texture2D>& texture);

    // Views of the texture in its own format and its one mip level; the texture must have
    // the matching bind flag.
    Status CreateRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                  std::shared_ptr<RenderTargetView>& view);
    Status CreateShaderResourceView(const std::shared_ptr<Texture2D>& texture,
                                    std::shared_ptr<ShaderResourceView>& view);
    Status CreateDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                  std::shared_ptr<DepthStencilView>& view);

    Status CreateBlendState(const BlendDesc& desc, std::shared_ptr<BlendState>& state);
    Status CreateSamplerState(const SamplerDesc& desc, std::shared_ptr<SamplerState>& state);
    Status CreateDepthStencilState(const DepthStencilDesc& desc, std::shared_ptr<DepthStencilState>& state);
    Status CreateRasterizerState(const RasterizerDesc& desc, std::shared_ptr<RasterizerState>& state);

    // Stages from GLSL source (a whole "#version 330 core" shader). The texts of compile
    // failures carry the GLSL log. Uniform blocks and sampler uniforms take their slot
    // from the digits that end their name ("Transform" and "t0" are slot 0, "Params1"
    // is slot 1); a block the vertex stage reads is a vertex-stage constant buffer, any
    // other a pixel-stage one. Fragment output location i writes render target i.
    Status CreateVertexShader(const std::string& source, std::shared_ptr<VertexShader>& shader);
    Status CreatePixelShader(const std::string& source, std::shared_ptr<PixelShader>& shader);

    // Element i feeds the vertex shader's attribute at location i; fails when the shader
    // reads a location the layout does not provide.
    Status CreateInputLayout(const InputElementDesc* elements, uint32_t count, const VertexShader& shader,
                             std::shared_ptr<InputLayout>& layout);

    // Links the pair now, so that a start-up can report a failure with its log; draws
    // link on first use otherwise. `pixel` may be null.
    Status LinkShaders(const VertexShader& vertex, const PixelShader* pixel);

private:
    friend Status CreateDevice(SDL_Window*, uint32_t, std::shared_ptr<Device>&,
                               std::shared_ptr<DeviceContext>&);
    explicit Device(std::shared_ptr<detail::DeviceState> state) : state(std::move(state)) {}

    std::shared_ptr<detail::DeviceState> state;
};

// Reads a whole file, such as a shader's source, through the data-file opener.
Status ReadFileToBlob(const std::string& path, std::string& contents);

} // namespace gpu
