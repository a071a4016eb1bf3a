// The bloom passes of blurShaderHandler: the extraction of the bright colours of the
// bloomable items and the two blur sub-passes of each pass.
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/shader.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace
{

constexpr int32_t kPassBlocks = 4;
constexpr int kWeightSlots = 40;

std::optional<targetRect> contentBounds;

renderTargetContainer* Target(const std::string& name)
{
    std::shared_ptr<renderTargetContainer>* target = renderTargetFactory.Find(name);
    return target && *target ? target->get() : nullptr;
}

// Binds the named target alone, without the depth view: the passes work on whole images.
void BindTargetAlone(const std::string& name)
{
    renderTargetContainer* target = Target(name);
    gpu::RenderTargetView* view = target ? target->renderTargetView.get() : nullptr;
    d3dContext->OMSetRenderTargets(1, &view, nullptr);
}

void BindSource(const std::string& name)
{
    renderTargetContainer* target = Target(name);
    gpu::ShaderResourceView* view = target ? target->shaderResourceView.get() : nullptr;
    d3dContext->PSSetShaderResources(0, 1, &view);
}

// Whatever blend state the last bloomable item left, these passes replace their targets.
void BlendingOff()
{
    d3dContext->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
}

void UploadBlock(shader& s, const void* block, size_t bytes)
{
    UpdateConstantBuffer(s.parameterConstants.get(), block, bytes);
    gpu::Buffer* buffer = s.parameterConstants.get();
    d3dContext->PSSetConstantBuffers(0, 1, &buffer);
}

shader* DrawableShader(ShadingType type)
{
    shader* s = FindShader(type);
    return s && s->vertexShader && s->pixelShader ? s : nullptr;
}

// An unknown distribution is already reported when a file is read; a handler made
// otherwise is reported here once per value, not once per weight and frame (each
// report is a message box).
void ReportUnknownDistribution(int32_t distribution)
{
    static std::mutex guard;
    static std::set<int32_t> reported;
    std::lock_guard<std::mutex> lock(guard);
    if (reported.insert(distribution).second)
        Trace(0, "in SetBlurDistribution, a distro that doesn't exist was chosen", "GraphicsSystem");
}

// Draws only inside `r` of the bound target (its pixels' texture coordinates do not depend
// on the viewport: the shaders take them from the pixel's own place).
void LimitTo(const targetRect& r, uint32_t targetHeight)
{
    gpu::Viewport viewport;
    viewport.topLeftX = static_cast<float>(r.left);
    viewport.topLeftY = static_cast<float>(static_cast<int32_t>(targetHeight) - r.top);
    viewport.width = static_cast<float>(r.right - r.left);
    viewport.height = static_cast<float>(r.top - r.bottom);
    d3dContext->RSSetViewports(1, &viewport);
}

// How many pixels a blur sub-pass moves colour: the farthest tap the shader reads, plus
// the texel that bilinear filtering reads beside it. -1 when it cannot be bounded.
int32_t BlurReach(const blurPassBlock& block, float strideUv, uint32_t targetSize)
{
    const float n = block.numBlurNeighbors;
    const float used = std::clamp(std::ceil(n), 0.0f, static_cast<float>(kWeightSlots));
    const float centre = n * 0.5f;
    const float farthest = std::max(std::fabs(centre), std::fabs(used - 1.0f - centre));
    const float pixels = std::ceil(farthest * std::fabs(strideUv) * static_cast<float>(targetSize)) + 2.0f;
    if (!std::isfinite(pixels) || pixels > static_cast<float>(targetSize))
        return -1;
    return static_cast<int32_t>(pixels);
}

} // namespace

void SetBloomContentBounds(std::optional<targetRect> bounds)
{
    contentBounds = bounds;
}

std::optional<targetRect> BloomContentBounds()
{
    return contentBounds;
}

void blurShaderHandler::SetBlurDistribution()
{
    if (currentPass < 0 || currentPass >= kPassBlocks)
        return;
    blurPassBlock& block = passes[currentPass];
    const float n = block.numBlurNeighbors;
    const float h = n * 0.5f;
    for (int k = 0; k < kWeightSlots && n > static_cast<float>(k); ++k)
    {
        const float a = static_cast<float>(k);
        float& weight = block.weights[k][0];
        switch (distribution)
        {
        case 0:
            weight = a < h ? a / h : 1.0f - (a - h) / h;
            break;
        case 1:
            weight = a < h ? 1.0f - (a - h) / h : a / h;
            break;
        case 2:
            weight = 1.0f;
            break;
        default:
            ReportUnknownDistribution(distribution);
            return;
        }
    }
}

void blurShaderHandler::ExtractBloomColors()
{
    shader* s = DrawableShader(ShadingType::BloomColorExtractor);
    if (!d3dContext || !s)
        return;
    s->Bind();
    UploadBlock(*s, &extraction, sizeof extraction);
    BindTargetAlone("halfSizeExtractedBloomColorsRT");
    UnbindPixelShaderResources();
    BindSource("bloomEntityRT");
    BlendingOff();
    if (!contentBounds || !contentBounds->Empty())
        d3dContext->Draw(6, 0);
    UnbindPixelShaderResources();
}

void blurShaderHandler::Draw(renderer& /*r*/, const std::vector<renderInstance>& /*instances*/,
                             uint32_t /*count*/, float /*dt*/)
{
    if (!d3dContext || currentPass < 0 || currentPass >= kPassBlocks)
        return;
    const int32_t p = currentPass;
    renderTargetContainer* bloom = Target("bloomEntityRT");
    const gpu::Texture2DDesc* size =
        bloom && bloom->targetTexture ? &bloom->targetTexture->GetDesc() : nullptr;
    if (contentBounds && size)
        LimitTo(*contentBounds, size->height);
    shader* s = DrawableShader(shadingType);
    if (p == 0)
    {
        ExtractBloomColors();
        // With its content inside the bounds, the sub-pass that writes it back replaces
        // all of that content: the clear would only rewrite transparent black.
        if (bloom && !(contentBounds && size && s))
            bloom->Clear();
    }

    if (s)
    {
        s->Bind();
        const std::shared_ptr<gpu::SamplerState>* border = samplerStateFactory.Find("border");
        gpu::SamplerState* sampler = border ? border->get() : nullptr;
        d3dContext->PSSetSamplers(0, 1, &sampler);
        BlendingOff();

        struct subPass
        {
            const char* source;
            const char* destination;
        };
        const subPass subPasses[2] = {
            {p == 0 ? "halfSizeExtractedBloomColorsRT" : "bloomEntityRT", "halfSizeblurRT"},
            {"halfSizeblurRT", "bloomEntityRT"},
        };
        for (int sub = 0; sub < 2; ++sub)
        {
            UnbindPixelShaderResources();
            BindTargetAlone(subPasses[sub].destination);
            BindSource(subPasses[sub].source);
            SetBlurDistribution();
            blurPassBlock& block = passes[p];
            block.screenWidth = static_cast<float>(clientSize.width);
            block.screenHeight = static_cast<float>(clientSize.height);
            block.subPass = static_cast<float>(sub);
            UploadBlock(*s, &block, sizeof block);
            if (contentBounds && size)
            {
                // The same stride as the shader's: across by the distance, up by the
                // distance times the screen's aspect.
                const float aspect =
                    block.screenHeight > 0.0f ? block.screenWidth / block.screenHeight : 1.0f;
                const int32_t width = static_cast<int32_t>(size->width),
                              height = static_cast<int32_t>(size->height);
                const int32_t reach = BlurReach(block, sub == 0 ? block.distance : block.distance * aspect,
                                                sub == 0 ? size->width : size->height);
                contentBounds = reach < 0  ? WholeTarget(width, height)
                                : sub == 0 ? Grown(*contentBounds, reach, 0, width, height)
                                           : Grown(*contentBounds, 0, reach, width, height);
                LimitTo(*contentBounds, size->height);
            }
            if (!contentBounds || !contentBounds->Empty())
                d3dContext->Draw(3, 0);
        }
        UnbindPixelShaderResources();
    }
    if (contentBounds && size)
        SetViewport(size->width, size->height);
}
