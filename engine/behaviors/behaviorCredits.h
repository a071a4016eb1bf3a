#pragma once
// "bt_credits": the credits screen's timeline: a wait, the screen button's fade-in, a
// long hold, then a fade-out of its own colour.
#include "engine/behaviors/behavior.h"

class behaviorCredits : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    // The alpha of the button's sprite and text, and of the screen's own colour while
    // that is below one half.
    void SetAlpha(float alpha);
    // A new timeline: nothing is copied.
    std::shared_ptr<behavior> Clone() const override;

    // Found by Init; not owned.
    entity* buttonEntity = nullptr;
    float countdown = 3.0f;
    bool fadeInStarted = false;
    bool holdStarted = false;
    bool fadeOutStarted = false;
    // Alpha change per game step.
    float fadeRate = 0.005f;
};
