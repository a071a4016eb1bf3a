/*
 * Draws all instances of one mesh with a texture in a single instanced call. Draw wraps
 * DrawTextured, which picks text characters or the given instances, has UploadTexturedInstances
 * turn them into records, and then binds blend state, shader, buffers, texture, sampler and pixel
 * block. Nothing is bound to the pipeline by DrawTextured until the upload has succeeded. SetFrame
 * and SetTextureName only change fields, which take effect at the next draw.
 */
#include "engine/graphics/textureshaderhandler.h"

#include "engine/component/renderer/renderer.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/text.h"
#include "engine/graphics/texturefactory.h"

// The factors apply from left to right. With a horizontal flip, scale 0.25 and offset 0.5, u =
// 0.25 goes to -0.25, 0.25, 0.75, then 0.1875 and finally 0.6875. Flipping after the scale would
// mirror about the wrong centre and leave the chosen frame.
matrix4 TextureMatrix(const vector4& scale, const vector4& offset, const textureFlip& flip)
{
    const float fx = flip.horizontal ? -1.0f : 1.0f;
    const float fy = flip.vertical ? -1.0f : 1.0f;
    return matrix4::Translation(-0.5f, -0.5f, 0.0f) * matrix4::Scaling(fx, fy, 1.0f) *
           matrix4::Translation(0.5f, 0.5f, 0.0f) * matrix4::Scaling(scale.x, scale.y, 1.0f) *
           matrix4::Translation(offset.x, offset.y, 0.0f);
}

textureShaderHandler::textureShaderHandler(ShadingType type)
{
    shadingType = type;
}

void textureShaderHandler::Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count,
                                float /*dt*/)
{
    const bool warp = shadingType == ShadingType::TextureWarp;
    // The depth state stays on the context after the draw, so it is set back below even when
    // DrawTextured returned early.
    if (warp && d3dContext)
        d3dContext->OMSetDepthStencilState(depthTestOffState.get(), 0);
    DrawTextured(r, instances, count);
    if (warp && d3dContext)
        d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
}

// The pass's own settings are used throughout, whatever the renderer holds under its
// type: a renderer read from a file may keep it under another key, or none.
void textureShaderHandler::DrawTextured(renderer& r, const std::vector<renderInstance>& instances,
                                        uint32_t count)
{
    shader* s = FindShader(shadingType);
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!s || !s->vertexShader || !s->pixelShader || !drawing || !d3dContext)
        return;

    uint32_t drawn = 0;
    bool uploaded = false;
    // The cast gives null when a handler has the Text type but is not a text object; it is then
    // drawn like a plain textured pass.
    text* font = shadingType == ShadingType::Text ? dynamic_cast<text*>(this) : nullptr;
    if (font)
    {
        // Clearing keeps the characters of an earlier draw from showing again. Otherwise the first
        // instance alone places the text, and each character becomes an instance.
        if (instances.empty())
            font->characters.clear();
        else
            font->LayoutCharacters(instances[0].transform);
        drawn = static_cast<uint32_t>(font->characters.size());
        uploaded = UploadTexturedInstances(r, font->characters, drawn);
    }
    else
    {
        drawn = DrawableCount(instances, count);
        uploaded = UploadTexturedInstances(r, instances, drawn);
    }
    if (!uploaded)
        return;

    const bool warp = shadingType == ShadingType::TextureWarp;
    // A warp pass ignores its own blendStateID, so that overlapping warps add up.
    SetNamedBlendState(warp ? "additive" : blendStateID);
    s->Bind();
    s->SetRenderTarget();
    BindViewProjection(*s);
    if (!drawing->SetMeshAndInstanceBuffers(r.meshID, 1))
        return;

    gpu::ShaderResourceView* view = textureFactory.View(textureID);
    d3dContext->PSSetShaderResources(0, 1, &view);
    const std::shared_ptr<gpu::SamplerState>* sampler = samplerStateFactory.Find(samplerStateID);
    // An unknown sampler name leaves a null pointer, for which Direct3D uses its default sampler
    // state.
    gpu::SamplerState* samplerState = sampler ? sampler->get() : nullptr;
    d3dContext->PSSetSamplers(0, 1, &samplerState);

    // The blend name is resolved at each draw, so a changed hueBlendID needs no further call.
    hueBlendIndex = blendStateFactory.HueBlendIndex(hueBlendID);
    isWarp = warp ? 1.0f : 0.0f;
    const texturePixelBlock block{hueBlendIndex, isWarp, warpStrength, padding};
    UpdateConstantBuffer(s->parameterConstants.get(), &block, sizeof block);
    gpu::Buffer* parameters = s->parameterConstants.get();
    d3dContext->PSSetConstantBuffers(0, 1, &parameters);

    d3dContext->DrawInstanced(MeshVertexCount(r.meshID), drawn, 0, 0);
    // Direct3D does not let a resource be shader input and render target at once, so a view left
    // bound could hinder a later pass that renders into it.
    UnbindPixelShaderResources();
}

std::shared_ptr<shaderHandler> textureShaderHandler::Clone() const
{
    return ShareHandler(*this);
}

bool textureShaderHandler::TextureDiffers(const shaderHandler& other) const
{
    if (EntityDiffers(other))
        return true;
    // The cast is unchecked: by this point `other` must be a textureShaderHandler.
    const auto& o = static_cast<const textureShaderHandler&>(other);
    return textureID != o.textureID || textureOffset != o.textureOffset || textureScale != o.textureScale ||
           texFlip.horizontal != o.texFlip.horizontal || texFlip.vertical != o.texFlip.vertical ||
           texLockScale != o.texLockScale || hueBlendID != o.hueBlendID || samplerStateID != o.samplerStateID;
}

bool textureShaderHandler::Differs(const shaderHandler& other) const
{
    return TextureDiffers(other);
}

bool textureShaderHandler::UploadTexturedInstances(renderer& /*r*/,
                                                   const std::vector<renderInstance>& instances,
                                                   uint32_t count)
{
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!drawing)
        return false;
    count = DrawableCount(instances, count);
    matrix4 textureMatrix;
    if (!instances.empty())
    {
        // A locked scale ties the texture's repeats to the instance's size: at scale 4 by 2 the
        // coordinates run from 0 to 4 and from 0 to 2.
        if (texLockScale)
            textureScale = instances[0].transform.scale;
        textureMatrix = TextureMatrix(textureScale, textureOffset, texFlip);
    }
    // The staging vector only grows here, so later draws reuse its memory; entries from `count` on
    // may be left over from a larger batch.
    if (drawing->texturedInstanceStaging.size() < count)
        drawing->texturedInstanceStaging.resize(count);
    const float aspect = AspectRatio();
    for (uint32_t i = 0; i < count; ++i)
    {
        transform t;
        // The work is done on a copy because PrepareInstanceTransform takes the transform to
        // adjust, and the caller's instances must stay as they were.
        t = instances[i].transform;
        PrepareInstanceTransform(t, aspect);
        drawing->texturedInstanceStaging[i] =
            MakeTexturedInstanceRecord(t, instances[i].color, textureMatrix);
    }
    return drawing->CopyInstanceRecords(true, count);
}

void textureShaderHandler::SetTextureName(const std::string& name)
{
    textureID = name;
}

// The sizes are tested as negated comparisons so that NaN is turned away along with zero and
// negative values.
void textureShaderHandler::SetFrame(float x0, float y0, float x1, float y1, float width, float height)
{
    // A sheet whose size is unknown (its file could not be read) has no frames to pick.
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    // For the rectangle (64, 32)-(128, 64) of a 256 by 128 sheet, scale and offset are both (0.25,
    // 0.25), so the unit square covers 0.25 to 0.5 on each axis.
    textureScale = {(x1 - x0) / width, (y1 - y0) / height, 1.0f, 1.0f};
    textureOffset = {x0 / width, y0 / height, 0.0f, 1.0f};
}
