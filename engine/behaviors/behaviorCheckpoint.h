#pragma once
// "bt_checkpoint": a checkpoint whose animation, sound and music step wait for the
// player's first touch.
#include "engine/behaviors/behavior.h"

class behaviorCheckpoint : public behavior
{
public:
    void Init() override;
    // Copies the activated flag.
    std::shared_ptr<behavior> Clone() const override;

    // The player's first touch: plays the animation and the sound, moves the music on.
    void Activate();

    bool activated = false;
};
