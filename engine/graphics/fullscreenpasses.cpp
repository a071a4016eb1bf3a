/*
 * Runs the screen-wide passes that turn the scene's render targets into the final picture. Each
 * pass binds its shader and target, looks up its source textures by name, and draws one triangle
 * without vertex data. Passes pass their results on through named targets, so the order of calls
 * matters: the hue blend has to fill hueChangeRT before a pass-through reads it. Blend, depth and
 * texture bindings live in the shared device context, which is why passes set what they need and
 * mostly put depth testing back at the end.
 */
#include "engine/graphics/fullscreenpasses.h"

#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shaderfactory.h"

#include <memory>

// Chooses the source of the pass-through: hueChangeRT while true, warpEntityTextureRT otherwise.
// DrawFinalPicture clears it for the length of one call.
bool hueBlendActive = false;

namespace
{

// An unknown name or an empty entry gives null, which callers bind as an empty slot.
gpu::ShaderResourceView* TargetResource(const std::string& name)
{
    const std::shared_ptr<renderTargetContainer>* target = renderTargetFactory.Find(name);
    return target && *target ? (*target)->shaderResourceView.get() : nullptr;
}

void BindSampler(const std::string& name)
{
    const std::shared_ptr<gpu::SamplerState>* sampler = samplerStateFactory.Find(name);
    // A missing sampler sets the slot to null instead of leaving the previous pass's sampler in
    // it.
    gpu::SamplerState* state = sampler ? sampler->get() : nullptr;
    d3dContext->PSSetSamplers(0, 1, &state);
}

void SetDepthTest(bool on)
{
    d3dContext->OMSetDepthStencilState(on ? depthTestOnState.get() : depthTestOffState.get(), 0);
}

// The pass's shader bound and its target set, or null when there is nothing to draw with.
shader* BeginPass(ShadingType type)
{
    // This test also covers callers that use the context without checking it themselves, since
    // they stop when null comes back.
    if (!d3dContext)
        return nullptr;
    shader* s = FindShader(type);
    if (!s)
        return nullptr;
    s->Bind();
    s->SetRenderTarget();
    return s;
}

void DrawCoveringTriangle()
{
    // With no input layout the vertex shader receives no vertex attributes and has to place the
    // three corners from the vertex index.
    d3dContext->IASetInputLayout(nullptr);
    d3dContext->IASetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    d3dContext->Draw(3, 0);
}

} // namespace

void ApplyWarpPass(postProcessingShaderHandler& pass)
{
    if (!d3dContext)
        return;
    SetDepthTest(false);
    SetNamedBlendState("additive");
    if (BeginPass(ShadingType::WarpEffect))
    {
        pass.UploadParameters();
        // Clears texture slots left over from earlier drawing before the three sources go into
        // slots 0 to 2.
        UnbindPixelShaderResources();
        gpu::ShaderResourceView* views[3] = {TargetResource("warpEntityTextureRT"),
                                             TargetResource("magStrVectorsRT"),
                                             TargetResource("magStrColorsRT")};
        d3dContext->PSSetShaderResources(0, 3, views);
        BindSampler("mirror");
        DrawCoveringTriangle();
        // Direct3D does not let a texture be read and rendered to at once, so the sources are
        // released for later passes that may use them as targets.
        UnbindPixelShaderResources();
    }
    // Stands outside the branch so that depth testing returns even when the shader was not found.
    SetDepthTest(true);
}

void ApplyTextureCombinationPass()
{
    if (!BeginPass(ShadingType::TwoTextureCombiner))
        return;
    // Replace, whatever the last item left bound.
    d3dContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    UnbindPixelShaderResources();
    gpu::ShaderResourceView* views[2] = {TargetResource("nonWarpEntityTextureRT"),
                                         TargetResource("bloomEntityRT")};
    d3dContext->PSSetShaderResources(0, 2, views);
    DrawCoveringTriangle();
}

namespace
{

// The pass-through pass with the named blend state (none: blending off).
void PassThrough(const char* blend)
{
    if (!d3dContext)
        return;
    SetDepthTest(false);
    if (BeginPass(ShadingType::TexturePassThrough))
    {
        if (blend)
            SetNamedBlendState(blend);
        else
            d3dContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
        gpu::ShaderResourceView* source =
            TargetResource(hueBlendActive ? "hueChangeRT" : "warpEntityTextureRT");
        d3dContext->PSSetShaderResources(0, 1, &source);
        BindSampler("wrap");
        DrawCoveringTriangle();
        UnbindPixelShaderResources();
    }
    SetDepthTest(true);
}

// The hue blend of warpEntityTextureRT into the named target, with the named blend state
// (none: blending off).
void HueBlendInto(const char* targetName, const char* blend, const vector4& color,
                  const std::string& hueBlendID)
{
    if (!d3dContext)
        return;
    SetDepthTest(false);
    if (blend)
        SetNamedBlendState(blend);
    else
        d3dContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    // BeginPass is not used here because the target name has to be swapped before SetRenderTarget
    // reads it.
    if (shader* s = FindShader(ShadingType::ScreenHueChanger))
    {
        s->Bind();
        s->targetName = targetName;
        s->SetRenderTarget();
        // The shader object is shared, so the name goes back as soon as the target is set;
        // otherwise a blend into "BackBuffer" would redirect later uses of this shader.
        s->targetName = "hueChangeRT"; // the pass's own target, as the shader table names it

        // Must match the layout the pixel shader reads: 16 bytes of colour, 4 of index and 12 of
        // padding, since constant buffer sizes are multiples of 16.
        struct
        {
            float color[4];
            int32_t hueBlendIndex;
            int32_t padding[3];
        } block{{color.x, color.y, color.z, color.w}, blendStateFactory.HueBlendIndex(hueBlendID), {0, 0, 0}};
        static_assert(sizeof block == 32, "the hue block is 32 bytes");
        if (s->parameterConstants)
        {
            UpdateConstantBuffer(s->parameterConstants.get(), &block, sizeof block);
            gpu::Buffer* buffer = s->parameterConstants.get();
            d3dContext->PSSetConstantBuffers(0, 1, &buffer);
        }
        BindSampler("wrap");
        gpu::ShaderResourceView* source = TargetResource("warpEntityTextureRT");
        d3dContext->PSSetShaderResources(0, 1, &source);
        DrawCoveringTriangle();
        UnbindPixelShaderResources();
    }
    SetDepthTest(true);
}

} // namespace

void ApplyCombinationOntoBackBuffer()
{
    if (!BeginPass(ShadingType::TwoTextureCombiner))
        return;
    const std::shared_ptr<renderTargetContainer>* scene = renderTargetFactory.Find("warpEntityTextureRT");
    gpu::RenderTargetView* views[2] = {scene && *scene ? (*scene)->renderTargetView.get() : nullptr,
                                       backBufferView.get()};
    // Replaces the target BeginPass has just set with two at once, the scene texture in slot 0 and
    // the back buffer in slot 1. No depth view is bound, so the depth state is left alone.
    d3dContext->OMSetRenderTargets(2, views, nullptr);
    d3dContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    UnbindPixelShaderResources();
    gpu::ShaderResourceView* sources[2] = {TargetResource("nonWarpEntityTextureRT"),
                                           TargetResource("bloomEntityRT")};
    d3dContext->PSSetShaderResources(0, 2, sources);
    DrawCoveringTriangle();
    UnbindPixelShaderResources();
}

void ApplyPassThroughPass()
{
    PassThrough("additive");
}

void DrawScreenHueBlend(const vector4& color, const std::string& hueBlendID)
{
    HueBlendInto("hueChangeRT", "additive", color, hueBlendID);
}

void DrawFinalPicture(const vector4* hueColor, const std::string& hueBlendID)
{
    // With a colour, the hue blend goes from warpEntityTextureRT straight to the back buffer with
    // blending off, and hueChangeRT is not touched.
    if (hueColor)
        HueBlendInto("BackBuffer", nullptr, *hueColor, hueBlendID);
    else
    {
        // The pass-through reads hueChangeRT while a hue item is active.
        const bool hue = hueBlendActive;
        // Cleared so that PassThrough reads warpEntityTextureRT, then restored because other
        // passes still depend on the flag.
        hueBlendActive = false;
        PassThrough(nullptr);
        hueBlendActive = hue;
    }
}

void InstallFullScreenPasses()
{
    // Assigning by key replaces an existing pass, so a repeated call installs new objects under
    // the same three names.
    shaderFactory.postProcessPasses["Warp"] = std::make_shared<warpEffectPass>();
    shaderFactory.postProcessPasses["TextureCombiner"] = std::make_shared<twoTextureCombinationPass>();
    shaderFactory.postProcessPasses["PassThrough"] = std::make_shared<textureToBackBufferPass>();
}
