/*
 * Creates the off-screen textures that passes draw into and later read, and keeps them by name.
 * Init takes the size from the swap chain and registers one container per table row; Rebuild
 * replaces the containers at a new size, and ClearTargets resets their contents. Each container
 * remembers its format and clear colour, which is all Rebuild needs to make it again.
 */
#include "engine/graphics/rendertargetfactory.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/trace.h"

RenderTargetFactory renderTargetFactory;

namespace
{

const char* const kCategory = "GraphicsSystem";

struct targetRow
{
    const char* name;
    // The signed format holds values from -1 to 1, which the vector target needs; an unsigned one
    // would clamp negative directions to 0.
    gpu::Format format;
    std::array<float, 4> clearColor;
};

constexpr std::array<float, 4> kTransparent = {0, 0, 0, 0};
constexpr std::array<float, 4> kOpaque = {0, 0, 0, 1};

// In creation order. The "halfSize" targets are full size too.
const targetRow kTargets[] = {
    {"magStrVectorsRT", gpu::Format::RGBA16_SNORM, kTransparent},
    {"magStrColorsRT", gpu::Format::RGBA8_UNORM, kTransparent},
    {"nonWarpEntityTextureRT", gpu::Format::RGBA8_UNORM, kOpaque},
    {"warpEntityTextureRT", gpu::Format::RGBA8_UNORM, kOpaque},
    {"hueChangeRT", gpu::Format::RGBA8_UNORM, kOpaque},
    {"blurRT", gpu::Format::RGBA8_UNORM, kTransparent},
    {"halfSizeblurRT", gpu::Format::RGBA8_UNORM, kTransparent},
    {"bloomEntityRT", gpu::Format::RGBA8_UNORM, kTransparent},
    {"halfSizeExtractedBloomColorsRT", gpu::Format::RGBA8_UNORM, kTransparent},
    {"halfSizebloomEntityRT", gpu::Format::RGBA8_UNORM, kTransparent},
};

} // namespace

// A failed step is traced and construction goes on, so a container can exist without usable views
// and its users have to check them, as Clear does.
renderTargetContainer::renderTargetContainer(int32_t format, const std::array<float, 4>& clearColor,
                                             const gpu::Texture2DDesc& texture)
    : format(format), clearColor(clearColor)
{
    if (!d3dDevice)
        return;
    gpu::Status status = d3dDevice->CreateTexture2D(texture, nullptr, targetTexture);
    if (gpu::Failed(status))
        TraceHResult(
            0,
            "Could not create texture render target (PostProcessingShaderFactory::CreateRenderTargetTexture)",
            kCategory, status);
    status = d3dDevice->CreateRenderTargetView(targetTexture, renderTargetView);
    if (gpu::Failed(status))
        TraceHResult(0,
                     "Could not create texture render target view "
                     "(PostProcessingShaderFactory::CreateRenderTargetTexture)",
                     kCategory, status);
    status = d3dDevice->CreateShaderResourceView(targetTexture, shaderResourceView);
    if (gpu::Failed(status))
        TraceHResult(0, "texture render target Resource View could not be created", kCategory, status);
}

void renderTargetContainer::Clear()
{
    if (renderTargetView && d3dContext)
        d3dContext->ClearRenderTargetView(renderTargetView.get(), clearColor.data());
}

std::shared_ptr<renderTargetContainer>
CreateRenderTarget(int32_t format, const std::array<float, 4>& clearColor, uint32_t width, uint32_t height)
{
    gpu::Texture2DDesc texture;
    texture.width = width;
    texture.height = height;
    texture.format = static_cast<gpu::Format>(format);
    // The sample settings follow the swap chain's description, because Direct3D wants targets and
    // depth buffer bound together to have matching sample counts.
    texture.sampleDesc = swapChainDescription.sampleDesc;
    texture.bindFlags = gpu::BindRenderTarget | gpu::BindShaderResource;
    return std::make_shared<renderTargetContainer>(format, clearColor, texture);
}

void RenderTargetFactory::Init()
{
    // Before a swap chain exists, the stored description supplies the size.
    const gpu::SwapChainDesc& desc = swapChain ? swapChain->GetDesc() : swapChainDescription;
    InitTargets(desc.width, desc.height);
}

void RenderTargetFactory::InitTargets(uint32_t width, uint32_t height)
{
    for (const targetRow& row : kTargets)
        Register(row.name,
                 CreateRenderTarget(static_cast<int32_t>(row.format), row.clearColor, width, height));
}

void RenderTargetFactory::Rebuild(uint32_t width, uint32_t height)
{
    // The old container stays alive until the assignment, so its colour can be passed by
    // reference. Pointers to containers fetched earlier still refer to the old size and must be
    // fetched again.
    for (auto& [name, target] : registry)
        if (target)
            target = CreateRenderTarget(target->format, target->clearColor, width, height);
}

void RenderTargetFactory::ClearTargets(const std::string& overwrittenWhole)
{
    // The named target keeps its previous contents, so the caller has to cover every pixel of it;
    // an empty name clears them all.
    for (auto& [name, target] : registry)
        if (target && (overwrittenWhole.empty() || name != overwrittenWhole))
            target->Clear();
}
