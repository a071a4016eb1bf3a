/*
 * Builds five shared samplers that differ in address mode alone and stores them under fixed names.
 * Init runs each mode through one helper, which needs d3dDevice to exist by then.
 */
#include "engine/graphics/samplerstatefactory.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/trace.h"

#include <cfloat>

SamplerStateFactory samplerStateFactory;

namespace
{

// Linear filtering, no bias, a transparent-black border, every mip level.
std::shared_ptr<gpu::SamplerState> CreateSamplerState(gpu::TextureAddressMode mode)
{
    // With no device yet, Init still registers all five names, each with an empty pointer; nothing
    // here retries later.
    if (!d3dDevice)
        return nullptr;
    gpu::SamplerDesc desc;
    // One mode serves all three axes, so no sampler wraps across and clamps up.
    desc.addressU = desc.addressV = desc.addressW = mode;
    for (float& channel : desc.borderColor)
        channel = 0.0f;
    desc.minLOD = 0.0f;
    desc.maxLOD = FLT_MAX;
    std::shared_ptr<gpu::SamplerState> sampler;
    const gpu::Status status = d3dDevice->CreateSamplerState(desc, sampler);
    if (gpu::Failed(status))
        TraceHResult(0, "failed to create the sampler state", "textureFactory", status);
    return sampler;
}

} // namespace

void SamplerStateFactory::Init()
{
    using Mode = gpu::TextureAddressMode;
    Register("wrap", CreateSamplerState(Mode::Wrap));
    Register("mirror", CreateSamplerState(Mode::Mirror));
    Register("clamp", CreateSamplerState(Mode::Clamp));
    Register("border", CreateSamplerState(Mode::Border));
    Register("mirrorOnce", CreateSamplerState(Mode::MirrorOnce));
}
