#pragma once
// "bt_camera": the view follows the player with a look-ahead offset chosen from its
// motion, inside camera-weight zones where present, and runs the death sequence's
// screen fades.
#include "engine/behaviors/behavior.h"
#include "math/vector4.h"

// Animates one vector from `from` to `to` over `duration` seconds.
struct timedInterpolation
{
    vector4* target = nullptr; // not owned
    vector4 from{0, 0, 0, 0};
    vector4 to{0, 0, 0, 0};
    bool running = false;
    bool finished = false;
    float elapsed = 0.0f;
    float duration = 1.0f;
};

class behaviorCamera : public behavior
{
public:
    behaviorCamera();
    // The fades point into their own behaviour: a copy is made by Clone only.
    behaviorCamera(const behaviorCamera&) = delete;
    behaviorCamera& operator=(const behaviorCamera&) = delete;

    void Init() override;
    void BehaviorUpdate(float dt) override;
    // The seven settings; the fades and the slide start afresh.
    std::shared_ptr<behavior> Clone() const override;

    // One step of a fade; a fade of no length ends at once.
    static void InterpolationStep(timedInterpolation& r, float dt);
    // Lets the camera-weight zones around the player position `p` hold the offset `o`
    // and the goal `g` still, and sets the slide time `T` of a zone.
    void ApplyCameraWeights(const vector4& p, vector4& o, vector4& g, float& T) const;
    // Leaves the pinned view and restarts the slide at the player.
    void SnapToPlayer();

    vector4 screenHue{0, 0, 0, 0};
    timedInterpolation fadeOut;
    timedInterpolation fadeIn;
    float distRunning = 3.0f;
    vector4 distFalling{3, -3, 0, 0};
    float yVelocityTrigger = 6.0f;
    float distanceIdle = 1.0f;
    bool followPlayer = false;
    float timeToGetToDistRunning = 2.0f;
    float timeToDistFalling = 0.5f;
    float timeToDistlIdle = 4.0f;
    float weightTime = 2.0f;
    float moveElapsed = 0.0f;
    vector4 moveStart{0, 0, 0, 0};
    vector4 lastOffset{0, 0, 0, 0};
    vector4 cameraPosition{0, 0, 0, 0};
};
