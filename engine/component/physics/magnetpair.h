#pragma once
// One magnet interaction of one step: the surface body S whose collider was asked for its
// point nearest the moving body M, and where that point is.
#include "engine/component/physics/rigidbody.h"
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <memory>

class magnetPair
{
public:
    vector4 point{0, 0, 0, 0};    // the point of S nearest M's centre
    float distanceSquared = 0.0f; // from M's position to `point`, over four components
    std::shared_ptr<rigidBody> surfaceBody;
    std::shared_ptr<rigidBody> movingBody;
    std::shared_ptr<transform> surfaceTransform;
    std::shared_ptr<transform> movingTransform;

    // Adds the magnet force of this pair to both bodies (defined with the physics step).
    void ApplyForce();
};
