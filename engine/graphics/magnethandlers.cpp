/*
 * Draws a magnet's ring in two ways: as warp vectors and colours into two render targets, and as
 * field lines through the shader's own target. Both share one registered ring mesh, which each
 * Draw reshapes from the first instance's scale and the magnet pass's ranges just before using it.
 * The rebuild must stay next to the draw, since another entity's draw overwrites the same mesh.
 * After it come the constants, the blend state, the targets and the instanced draw.
 */
#include "engine/graphics/magnethandlers.h"

#include "engine/component/renderer/renderer.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/shader.h"

#include <cmath>

namespace
{

// RebuildRing writes to the mesh of this name while DrawRing draws the handler's meshName, so the
// reshaped ring shows only when the two names agree.
const char* const kVectorMeshName = "magnetEffectVectorMesh";
constexpr float kTwoPi = 6.28318530718f;
// Below this, r / |scale| would make the ring reach past any sensible size.
constexpr float kSmallestScale = 1e-6f;

// Null when the name is not registered or its entry is empty.
gpu::RenderTargetView* TargetView(const std::string& name)
{
    const std::shared_ptr<renderTargetContainer>* target = renderTargetFactory.Find(name);
    return target && *target ? (*target)->renderTargetView.get() : nullptr;
}

// The shader of the type when both of its stages exist and there is a context to draw on.
shader* DrawableShader(ShadingType type)
{
    shader* s = FindShader(type);
    if (!s || !s->vertexShader || !s->pixelShader || !d3dContext)
        return nullptr;
    return s;
}

void UploadParameters(ShadingType type, const void* block, size_t bytes)
{
    shader* s = FindShader(type);
    if (!s || !d3dContext)
        return;
    UpdateConstantBuffer(s->parameterConstants.get(), block, bytes);
    gpu::Buffer* buffer = s->parameterConstants.get();
    d3dContext->PSSetConstantBuffers(0, 1, &buffer);
}

// Untextured records of the instances, the shared ring with them, and the draw.
void DrawRing(shaderHandler& handler, const std::string& meshName,
              const std::vector<renderInstance>& instances, uint32_t count)
{
    // The records go up before the buffers are bound, because an instance buffer that grows is
    // replaced by a new one.
    if (!handler.UploadInstances(instances, count))
        return;
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!drawing || !drawing->SetMeshAndInstanceBuffers(meshName, 0))
        return;
    d3dContext->DrawInstanced(MeshVertexCount(meshName), count, 0, 0);
}

} // namespace

bool MagnetScaleDrawable(const vector4& scale)
{
    // The absolute value lets mirrored scales through: -2 passes, while 0, 1e-7, NaN and infinity
    // fail. Only x and y are tested.
    return std::isfinite(scale.x) && std::isfinite(scale.y) && std::fabs(scale.x) >= kSmallestScale &&
           std::fabs(scale.y) >= kSmallestScale;
}

float WarpPhase(float warpOffset)
{
    if (!std::isfinite(warpOffset))
        return 0.0f;
    // fmod keeps the sign of its input, so negative results are moved up by one turn: 7 gives
    // about 0.717, and -1 gives about 5.283.
    float phase = std::fmod(warpOffset, kTwoPi);
    if (phase < 0.0f)
        phase += kTwoPi;
    // Adding a full turn to a tiny negative such as -1e-9 rounds to kTwoPi itself. That becomes 0,
    // which keeps the result below one turn.
    return phase < kTwoPi ? phase : 0.0f;
}

namespace
{

bool RebuildRing(const MagStrVectorfieldShaderHandler& magnet, const vector4& scale)
{
    // Every test that can fail comes before the mesh is touched, so a false result leaves the
    // previous ring whole.
    std::shared_ptr<mesh>* registered = meshFactory.Find(kVectorMeshName);
    if (!registered || !*registered || !MagnetScaleDrawable(scale))
        return false;
    mesh& target = **registered;
    // Into the registered mesh and its buffer: a mesh made per draw would make and release
    // a GPU buffer each time.
    std::vector<vertex> rebuilt =
        MagnetRingVertices(scale, magnet.magnetRange, magnet.outerOffset, magnet.innerOffset, true);
    // The buffer keeps its size; a registered mesh of another vertex count is not this ring.
    if (!target.vertices || target.vertices->size() != rebuilt.size())
        return false;
    // The bounds are taken before the move, which leaves `rebuilt` without its vertices.
    target.bounds = MeshBounds(rebuilt);
    *target.vertices = std::move(rebuilt);
    // The upload copies as many bytes as the buffer holds, which is why the vertex count may not
    // change. Without a context or buffer the CPU copy is still renewed and the result is true.
    if (d3dContext && target.vertexBuffer)
        d3dContext->UpdateSubresource(target.vertexBuffer.get(), target.vertices->data());
    return true;
}

const MagStrVectorfieldShaderHandler* RendererMagnet(const renderer& r)
{
    auto found = r.shaders.find(ShadingType::MagnetEffect);
    // The cast gives null when the entry is empty or holds another kind of handler. The pointer is
    // borrowed from the renderer and lasts only as long as its entry.
    return found != r.shaders.end() ? dynamic_cast<const MagStrVectorfieldShaderHandler*>(found->second.get())
                                    : nullptr;
}

} // namespace

bool RebuildMagnetVectorMesh(renderer& r, const vector4& scale)
{
    const MagStrVectorfieldShaderHandler* magnet = RendererMagnet(r);
    return magnet && RebuildRing(*magnet, scale);
}

MagStrVectorfieldShaderHandler::MagStrVectorfieldShaderHandler()
{
    shadingType = ShadingType::MagnetEffect;
}

void MagStrVectorfieldShaderHandler::UploadMagnetConstants(float dt)
{
    pixelBlock.magneticPole = static_cast<float>(magneticPole);
    // The offset builds up in pixelBlock from one draw to the next: with dt 0.016 and speed 2 each
    // call adds 0.032. Drawing twice in a frame therefore advances it twice. The other values
    // assigned here are overwritten from the handler's own fields.
    pixelBlock.warpOffset += dt * pixelBlock.warpSpeed;
    pixelBlock.color = color;
    pixelBlock.warpStrength[0] = warpStrength;
    for (int i = 0; i < 3; ++i)
        pixelBlock.warpStrength[i + 1] = strengthPadding[i];
    const magnetPixelBlock block = UploadBlock();
    UploadParameters(ShadingType::MagnetEffect, &block, sizeof block);
}

magnetPixelBlock MagStrVectorfieldShaderHandler::UploadBlock() const
{
    // Only the uploaded copy is wrapped into one turn; the running offset in pixelBlock stays as
    // it is.
    magnetPixelBlock block = pixelBlock;
    block.warpOffset = WarpPhase(pixelBlock.warpOffset);
    return block;
}

void MagStrVectorfieldShaderHandler::Draw(renderer& r, const std::vector<renderInstance>& instances,
                                          uint32_t count, float dt)
{
    shader* s = DrawableShader(shadingType);
    count = DrawableCount(instances, count);
    // The count is tested before instances[0] is read. That first scale shapes the ring for every
    // instance of the draw.
    if (!s || count == 0 || !MagnetScaleDrawable(instances[0].transform.scale))
        return;

    // The state is shared with later draws, so both ways out from here on set depthTestOnState
    // again.
    d3dContext->OMSetDepthStencilState(depthTestOffState.get(), 0);
    // The renderer normally holds this pass under MagnetEffect; the ring is built from
    // that one, and from this pass when the renderer holds none.
    const MagStrVectorfieldShaderHandler* magnet = RendererMagnet(r);
    if (!RebuildRing(magnet ? *magnet : *this, instances[0].transform.scale))
    {
        d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
        return;
    }
    UploadMagnetConstants(dt);
    // A target still bound as a shader input cannot be drawn into, so the slots are emptied before
    // the two targets are set.
    UnbindPixelShaderResources();
    // Fixed for this pass, whereas the field lines use their blendStateID. Neither Draw puts the
    // former blend state back, so whatever draws next has to choose its own.
    SetNamedBlendState("AddAndAlpha");
    // The order is the contract with the pixel shader: its output 0 goes to the vectors and output
    // 1 to the colours.
    gpu::RenderTargetView* targets[2] = {TargetView("magStrVectorsRT"), TargetView("magStrColorsRT")};
    d3dContext->OMSetRenderTargets(2, targets, depthStencilView.get());
    s->Bind();
    BindViewProjection(*s);
    DrawRing(*this, meshName, instances, count);
    UnbindPixelShaderResources();
    d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
}

std::shared_ptr<shaderHandler> MagStrVectorfieldShaderHandler::Clone() const
{
    return ShareHandler(*this);
}

bool MagStrVectorfieldShaderHandler::Differs(const shaderHandler& other) const
{
    if (BaseDiffers(other))
        return true;
    // The static_cast is valid only when `other` is of this type, so this line must stay behind
    // the BaseDiffers test.
    const auto& o = static_cast<const MagStrVectorfieldShaderHandler&>(other);
    if (innerOffset != o.innerOffset || outerOffset != o.outerOffset || warpStrength != o.warpStrength ||
        magnetRange != o.magnetRange || magneticPole != o.magneticPole)
        return true;
    for (int i = 0; i < 3; ++i)
        if (strengthPadding[i] != o.strengthPadding[i])
            return true;
    // The block includes the running warpOffset, so two handlers with equal settings differ once
    // one of them has been drawn with a nonzero warp step. The comparisons are exact, with no
    // tolerance.
    const magnetPixelBlock& a = pixelBlock;
    const magnetPixelBlock& b = o.pixelBlock;
    if (a.magneticPole != b.magneticPole || a.warpFrequency != b.warpFrequency ||
        a.warpOffset != b.warpOffset || a.warpSpeed != b.warpSpeed || a.color != b.color)
        return true;
    for (int i = 0; i < 4; ++i)
        if (a.warpStrength[i] != b.warpStrength[i])
            return true;
    return false;
}

std::string MagStrVectorfieldShaderHandler::GetMeshName() const
{
    return meshName;
}

vTBasedFieldLinesShaderHandler::vTBasedFieldLinesShaderHandler()
{
    shadingType = ShadingType::MagFieldLines;
}

fieldLinePixelBlock vTBasedFieldLinesShaderHandler::MakeFieldLineBlock(const vector4& scale) const
{
    fieldLinePixelBlock block;
    block.color = color;
    block.scale = scale;
    block.line = {0.1f, 0.0f, 0.0f, 0.0f};
    return block;
}

void vTBasedFieldLinesShaderHandler::UploadFieldLineConstants(renderer& /*r*/, const vector4& scale,
                                                              float /*dt*/)
{
    // Built anew for each draw from the colour and the scale, so unlike the magnet's block nothing
    // carries over between frames.
    const fieldLinePixelBlock block = MakeFieldLineBlock(scale);
    UploadParameters(ShadingType::MagFieldLines, &block, sizeof block);
}

void vTBasedFieldLinesShaderHandler::Draw(renderer& r, const std::vector<renderInstance>& instances,
                                          uint32_t count, float dt)
{
    shader* s = DrawableShader(shadingType);
    count = DrawableCount(instances, count);
    if (!s || count == 0)
        return;
    // One scale serves both the ring and the pixel constants, so the shader and the geometry
    // agree. RebuildRing rejects an unusable scale, and that return comes before any device state
    // has changed.
    const vector4 scale = instances[0].transform.scale;
    // Without the renderer's MagnetEffect pass there is no ring for this entity, and the
    // shared mesh still holds another entity's.
    if (!RebuildMagnetVectorMesh(r, scale))
        return;
    UploadFieldLineConstants(r, scale, dt);
    SetNamedBlendState(blendStateID);
    s->Bind();
    // The target comes from the shader, and the depth state is left as the caller set it.
    s->SetRenderTarget();
    BindViewProjection(*s);
    DrawRing(*this, meshName, instances, count);
    UnbindPixelShaderResources();
}

std::shared_ptr<shaderHandler> vTBasedFieldLinesShaderHandler::Clone() const
{
    return ShareHandler(*this);
}

std::string vTBasedFieldLinesShaderHandler::GetMeshName() const
{
    return meshName;
}
