/*
 * Builds the named blend states once a device exists and maps hue blend mode names to their
 * positions. Init describes each state by its source and target factors, expands that to eight
 * render targets, and registers the result. The helpers return shared pointers that may be empty,
 * and these are registered like the others.
 */
#include "engine/graphics/blendstatefactory.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/trace.h"

#include <algorithm>

BlendStateFactory blendStateFactory;

namespace
{

using gpu::Blend;

gpu::RenderTargetBlendDesc Target(Blend src, Blend dest, Blend srcAlpha, Blend destAlpha)
{
    gpu::RenderTargetBlendDesc t;
    t.blendEnable = true;
    t.srcBlend = src;
    t.destBlend = dest;
    t.srcBlendAlpha = srcAlpha;
    t.destBlendAlpha = destAlpha;
    t.renderTargetWriteMask = gpu::kColorWriteAll;
    return t;
}

std::shared_ptr<gpu::BlendState> MakeState(const gpu::BlendDesc& desc)
{
    // Without a device the state is empty and nothing is reported, unlike a failed creation, which
    // is traced.
    if (!d3dDevice)
        return nullptr;
    std::shared_ptr<gpu::BlendState> state;
    const gpu::Status status = d3dDevice->CreateBlendState(desc, state);
    if (gpu::Failed(status))
        TraceHResult(0, "could not create blend state", "GraphicsSystem", status);
    return state;
}

// One description for all eight targets.
std::shared_ptr<gpu::BlendState> CreateBlendState(const gpu::RenderTargetBlendDesc& target)
{
    gpu::BlendDesc desc;
    desc.independentBlendEnable = false;
    for (gpu::RenderTargetBlendDesc& t : desc.renderTarget)
        t = target;
    return MakeState(desc);
}

// Targets 0 and 1 as given; the other six neither blend nor write.
std::shared_ptr<gpu::BlendState> CreateTwoTargetBlendState(const gpu::RenderTargetBlendDesc& first,
                                                           const gpu::RenderTargetBlendDesc& second)
{
    gpu::BlendDesc desc;
    // Without this flag the first description would apply to every target, and the second one
    // would be ignored.
    desc.independentBlendEnable = true;
    for (gpu::RenderTargetBlendDesc& t : desc.renderTarget)
    {
        t.blendEnable = false;
        t.renderTargetWriteMask = 0;
    }
    desc.renderTarget[0] = first;
    desc.renderTarget[1] = second;
    return MakeState(desc);
}

} // namespace

void BlendStateFactory::Init()
{
    const auto add = Target(Blend::One, Blend::One, Blend::One, Blend::One);
    const auto sourceAlpha = Target(Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::SrcAlpha, Blend::InvSrcAlpha);
    // The source is weighted by the target's colour and the target by zero: a source of 0.5 over
    // 0.8 gives 0.4.
    const auto multiply = Target(Blend::DestColor, Blend::Zero, Blend::SrcAlpha, Blend::InvSrcAlpha);

    // Register keeps the first value under a name, so running Init again replaces these states
    // only if the registry was cleared before.
    Register("additive", CreateBlendState(add));
    Register("multiply", CreateBlendState(multiply));
    // This state and the next two mix colour alike, by source alpha, and differ in the alpha
    // channel: here the source's alpha replaces the target's, alternateAlpha weights both fully,
    // and TextureMergeBlend keeps the target's.
    Register("alpha", CreateBlendState(Target(Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::Zero)));
    Register("alternateAlpha",
             CreateBlendState(Target(Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::One, Blend::One)));
    Register("TextureMergeBlend",
             CreateBlendState(Target(Blend::SrcAlpha, Blend::InvSrcAlpha, Blend::Zero, Blend::One)));
    Register("AddAndAlpha", CreateTwoTargetBlendState(add, sourceAlpha));
    Register("AddAndMultiply", CreateTwoTargetBlendState(add, multiply));

    // Set rather than appended, so that filling the registry again does not repeat them.
    hueBlendModeNames = {"Darken", "Multiply",    "Color Burn",   "Linear Burn", "Lighten",
                         "Screen", "Color Dodge", "Linear Dodge", "Difference",  "Exclusion"};
}

int32_t BlendStateFactory::HueBlendIndex(const std::string& name) const
{
    // After Init "Lighten" gives 4 and an unknown name 10. Before Init the list is empty and every
    // name gives 0.
    const auto found = std::find(hueBlendModeNames.begin(), hueBlendModeNames.end(), name);
    return static_cast<int32_t>(found - hueBlendModeNames.begin());
}
