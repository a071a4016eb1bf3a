#pragma once
// The immediate context: the Direct3D-shaped binding state and the draws. Bindings are
// recorded and reach GL at the next draw, except the targets, which are bound at once
// so that other GL code (the editor's interface) draws where the engine points. Bound
// objects stay alive while bound.
//
// Direct3D behaviours kept here: clears ignore blend masks, depth-write masks and
// scissor; null views, samplers, constant buffers, blend, depth and rasterizer states
// act as Direct3D's defaults; a shader resource whose texture is bound as a target
// reads as null; the viewport's origin is the top-left; depth runs 0 to 1.
#include "platform/gpu/resources.h"
#include "platform/gpu/types.h"

#include <memory>
#include <vector>

namespace gpu
{

namespace detail
{
struct linkedProgram;
}

class DeviceContext
{
public:
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Targets 0..count-1 (null entries allowed) and a depth view (or null).
    void OMSetRenderTargets(uint32_t count, RenderTargetView* const* views, DepthStencilView* depth);
    // The blend factor and sample mask are not used by any state this layer makes.
    void OMSetBlendState(BlendState* state, const float blendFactor[4], uint32_t sampleMask);
    void OMSetDepthStencilState(DepthStencilState* state, uint32_t stencilRef);
    void RSSetState(RasterizerState* state);
    // The first viewport applies; until one is set nothing is drawn.
    void RSSetViewports(uint32_t count, const Viewport* viewports);

    void ClearRenderTargetView(RenderTargetView* view, const float color[4]);
    void ClearDepthStencilView(DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil);

    void IASetInputLayout(InputLayout* layout);
    void IASetPrimitiveTopology(PrimitiveTopology topology);
    void IASetVertexBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers,
                            const uint32_t* strides, const uint32_t* offsets);

    void VSSetShader(VertexShader* shader);
    void PSSetShader(PixelShader* shader);
    void VSSetConstantBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers);
    void PSSetConstantBuffers(uint32_t startSlot, uint32_t count, Buffer* const* buffers);
    void PSSetShaderResources(uint32_t startSlot, uint32_t count, ShaderResourceView* const* views);
    void PSSetSamplers(uint32_t startSlot, uint32_t count, SamplerState* const* samplers);

    // Write with discard: `*data` points at fresh storage for the whole buffer, so draws
    // already made keep what they read. Dynamic buffers with CPU write access only.
    Status Map(Buffer* buffer, void** data);
    void Unmap(Buffer* buffer);
    // Replaces a default-usage buffer's whole contents.
    void UpdateSubresource(Buffer* buffer, const void* data);

    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void DrawInstanced(uint32_t vertexCountPerInstance, uint32_t instanceCount, uint32_t startVertex,
                       uint32_t startInstance);

    // Unbinds everything: the state of a new context.
    void ClearState();

    // After other code has used GL directly: every binding reaches GL again at the next draw.
    void InvalidateState();

    // A texture's texels as floats, top row first: 4 per texel for colour formats (signed
    // ones keep their sign), 1 for depth. For targets, the top row is the top of what
    // was drawn.
    Status ReadPixels(const Texture2D& texture, std::vector<float>& texels);

private:
    friend Status CreateDevice(SDL_Window*, uint32_t, std::shared_ptr<Device>&,
                               std::shared_ptr<DeviceContext>&);
    explicit DeviceContext(std::shared_ptr<detail::DeviceState> state);

    bool PrepareDraw(uint32_t startInstance);
    void ApplyFramebuffer();
    void ApplyViewport();
    void ApplyBlend();
    void ApplyDepth();
    void ApplyRasterizer();
    void ApplyConstantBuffers(const detail::linkedProgram& program);
    void ApplyShaderResources();
    void ApplySamplers();
    void ApplyInput(uint32_t startInstance);
    void MarkAllDirty();
    bool BoundAsOutput(const Texture2D* texture) const;

    std::shared_ptr<detail::DeviceState> state;

    std::shared_ptr<RenderTargetView> targets[kRenderTargetSlots];
    std::shared_ptr<DepthStencilView> depthView;
    std::shared_ptr<BlendState> blendState;
    std::shared_ptr<DepthStencilState> depthState;
    std::shared_ptr<RasterizerState> rasterizerState;
    Viewport viewport;
    bool hasViewport = false;

    std::shared_ptr<InputLayout> inputLayout;
    PrimitiveTopology topology = PrimitiveTopology::Undefined;
    std::shared_ptr<Buffer> vertexBuffers[kInputSlots];
    uint32_t vertexStrides[kInputSlots] = {};
    uint32_t vertexOffsets[kInputSlots] = {};

    std::shared_ptr<VertexShader> vertexShader;
    std::shared_ptr<PixelShader> pixelShader;
    std::shared_ptr<Buffer> vertexConstants[kConstantBufferSlots];
    std::shared_ptr<Buffer> pixelConstants[kConstantBufferSlots];
    std::shared_ptr<ShaderResourceView> shaderResources[kShaderResourceSlots];
    std::shared_ptr<SamplerState> samplers[kSamplerSlots];

    // What GL holds; re-sent when marked.
    bool framebufferComplete = false;
    bool viewportDirty = true, blendDirty = true, depthDirty = true, rasterizerDirty = true;
    bool inputDirty = true, resourcesDirty = true, samplersDirty = true;
    uint32_t appliedProgram = 0;
    uint32_t appliedBlocks[2 * kConstantBufferSlots] = {};
    uint32_t appliedStartInstance = 0;
    uint64_t seenEpoch = 0;
};

} // namespace gpu
