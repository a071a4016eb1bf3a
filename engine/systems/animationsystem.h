#pragma once
// Plays every entity's sprite-sheet animation at a fixed 60 Hz: counts the current cell's
// time down, moves to the next cell when it is used up (at most one per tick) and shows
// the cell through the renderer's Texture pass. It keeps running while the game is
// paused, but its step is then 0, so every animation holds its cell.
#include "engine/entitysystem.h"

class animation;
class renderer;

class animationSystem : public entitySystem
{
public:
    // Members: entities with "ct_animation", "ct_renderer" and "ct_transform".
    animationSystem();

    // Shows the current cell of an active animation once, before the first tick.
    void SetupEntity(entity* e) override;
    // Advances an active animation's timer.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;

    // One tick of the cell timer: nothing once finished or stopped, or without a current
    // entry (its name was reported when the component was made).
    void AdvanceFrameTimer(animation& anim, renderer& r);
    // The next cell, shown; the overshoot of the timer is carried into the new cell.
    void NextFrame(animation& anim, renderer& r);
};

// Whether the animation names a run to play: neither "" nor "none".
bool IsAnimationActive(const animation& anim);

// Sets the Texture pass's frame to the current cell; nothing without frames or without a
// Texture pass.
void ShowAnimationFrame(const animation& anim, renderer& r);
