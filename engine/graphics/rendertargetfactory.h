#pragma once
// The named off-screen colour targets the passes draw into and sample from, all at the
// full client size, rebuilt when the window's size changes.
#include "engine/factory.h"
#include "platform/gpu/gpu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// One target: a texture with its render-target and shader-resource views.
class renderTargetContainer
{
public:
    // Makes the texture and then its two views; each failure is reported and the
    // container keeps what could be made.
    renderTargetContainer(int32_t format, const std::array<float, 4>& clearColor,
                          const gpu::Texture2DDesc& texture);

    // Fills the target with its clear colour; a target without a view stays as it is.
    void Clear();

    int32_t format; // a gpu::Format number
    std::array<float, 4> clearColor;
    std::shared_ptr<gpu::Texture2D> targetTexture;
    std::shared_ptr<gpu::RenderTargetView> renderTargetView;
    std::shared_ptr<gpu::ShaderResourceView> shaderResourceView;
};

// A target of the given format and clear colour, single-sampled as the swap chain is.
std::shared_ptr<renderTargetContainer>
CreateRenderTarget(int32_t format, const std::array<float, 4>& clearColor, uint32_t width, uint32_t height);

class RenderTargetFactory : public factory<std::string, std::shared_ptr<renderTargetContainer>>
{
public:
    // The ten targets at the size of the swap chain's back buffer.
    void Init() override;
    void InitTargets(uint32_t width, uint32_t height);

    // Every registered target, in key order, becomes a new one of the same format and
    // clear colour at the new size. Empty entries stay empty.
    void Rebuild(uint32_t width, uint32_t height);

    // Clears every target, in key order, skipping empty entries.
    // Clears every target but the one named `overwrittenWhole` (none when empty), which
    // the caller's next pass writes whole.
    void ClearTargets(const std::string& overwrittenWhole = {});
};

extern RenderTargetFactory renderTargetFactory;
