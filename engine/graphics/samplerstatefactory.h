#pragma once
// The named samplers the texture passes pick at draw time: one per address mode, all
// filtering linearly, with a transparent-black border.
#include "engine/factory.h"
#include "platform/gpu/gpu.h"

#include <memory>
#include <string>

class SamplerStateFactory : public factory<std::string, std::shared_ptr<gpu::SamplerState>>
{
public:
    // "wrap", "mirror", "clamp", "border" and "mirrorOnce". A sampler that cannot be made
    // stays registered empty, which samples as the default (linear, clamped).
    void Init() override;
};

extern SamplerStateFactory samplerStateFactory;
