#pragma once
// "bt_movPlatform": moves its platform back and forth along x or y between two bounds
// around the position it started at.
#include "engine/behaviors/behavior.h"
#include "math/vector4.h"

class behaviorMovablePlatform : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    void Stop() override;
    // Every member.
    std::shared_ptr<behavior> Clone() const override;

    float platformSpeed = 5.0f;
    float posXRange = 0.0f;
    float negXRange = 0.0f;
    float posYRange = 0.0f;
    float negYRange = 0.0f;
    vector4 startPosition{0, 0, 0, 0};
    // The starting direction: towards +x (or +y when moving vertically).
    bool isMovingRight = true;
    // The current direction; starts equal to isMovingRight.
    bool movingPositive = true;
    bool movesHorizontally = true;
    float maxX = 0.0f;
    float minX = 0.0f;
    float maxY = 0.0f;
    float minY = 0.0f;
};
