#pragma once
// Frame-triggered sound effects: for each entity with "ct_animation", "ct_sound" and
// "ct_animationSfx", on every 60 Hz step, the effect's event is wanted while the animation
// shows a listed frame and unwanted from eight frames after one (in that order, so a
// frame that is both ends unwanted). The sound system then starts or stops it. In the
// game and editor lists; paused with the game.
#include "engine/entitysystem.h"

class animationSfxSystem : public entitySystem
{
public:
    animationSfxSystem();

    void UpdateEntity(const componentMap& a, const componentMap& b) override;
};
