#include "engine/behaviors/behaviorCamera.h"

behaviorCamera::behaviorCamera()
{
    fadeOut.target = &screenHue;
    fadeOut.from = {1, 1, 1, 1};
    fadeOut.to = {0, 0, 0, 0};
    fadeIn.target = &screenHue;
    fadeIn.from = {0, 0, 0, 0};
    fadeIn.to = {1, 1, 1, 1};
}

// The camera's following and fading are not built yet: the bodies below that would hold
// them are empty.

void behaviorCamera::Init() {}

void behaviorCamera::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorCamera::Clone() const
{
    auto copy = std::make_shared<behaviorCamera>();
    copy->distRunning = distRunning;
    copy->distFalling = distFalling;
    copy->yVelocityTrigger = yVelocityTrigger;
    copy->distanceIdle = distanceIdle;
    copy->timeToGetToDistRunning = timeToGetToDistRunning;
    copy->timeToDistFalling = timeToDistFalling;
    copy->timeToDistlIdle = timeToDistlIdle;
    return copy;
}
