#pragma once
// "ct_animationParticles": ties an entity's particle emitters to its sprite animation.
// While the animation shows one of the listed frames, every emitter of the named emitter
// is restarted (the animation-particles system does it on every tick).
#include "engine/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class animationParticles : public component
{
public:
    std::vector<int32_t> framesList; // values of currentFrame; duplicates allowed
    std::string emitterName;         // emitterName of the emitters to restart

    std::shared_ptr<component> Clone() const override;

    // Whether `frame` occurs in framesList.
    bool Lists(int32_t frame) const;
};
