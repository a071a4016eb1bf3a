#pragma once
// "ct_animationSfx": ties one sound event of the entity's "ct_sound" to animation frames.
// While the animation shows a listed frame the event is wanted; eight frames further on
// it is no longer wanted. Comes only from entity and archetype files.
#include "engine/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class animationSfx : public component
{
public:
    // Sprite-sheet cell indices, numbered as the animation's current frame; order and
    // repeats do not matter.
    std::vector<int32_t> framesList;
    // The event's path in the entity's "ct_sound".
    std::string soundEffectName;

    std::shared_ptr<component> Clone() const override;
};
