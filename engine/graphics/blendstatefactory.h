#pragma once
// The named blend states the passes pick at draw time, and the names of the hue blend
// modes whose positions the texture and hue passes send to their pixel stages.
#include "engine/factory.h"
#include "platform/gpu/gpu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BlendStateFactory : public factory<std::string, std::shared_ptr<gpu::BlendState>>
{
public:
    // "additive", "multiply", "alpha", "alternateAlpha", "TextureMergeBlend" (one
    // description for every target) and "AddAndAlpha", "AddAndMultiply" (targets 0 and 1
    // apart, the others written never), then the ten hue blend mode names. A state that
    // cannot be made stays registered empty, which draws as no blending.
    void Init() override;

    // The position of `name` in hueBlendModeNames (exact match), or the list's length
    // for any other name.
    int32_t HueBlendIndex(const std::string& name) const;

    std::vector<std::string> hueBlendModeNames;
};

extern BlendStateFactory blendStateFactory;
