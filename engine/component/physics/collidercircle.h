#pragma once
// A collider holding a circle.
#include "engine/component/physics/collider.h"

class colliderCircle : public collider
{
public:
    ::circle circleShape;

    // A circle of radius 1 with the default model transform.
    colliderCircle();
    // The circle's offset is the model position; its scaled radius model scale x x 0.5 x radius.
    colliderCircle(float radius, const transform& modelTransform, bool isGhost_, bool isInteractableParts_);

    std::shared_ptr<component> Clone() const override;

    // mass = pi x scaledRadius^2 x density, inertia = mass x scaledRadius^2.
    void ComputeMass() override;
    int32_t GetColliderType() const override { return colliderKind::Circle; }

    // The boundary at the contact radius along the direction to the target, or the
    // target when it lies within that radius. Returns the contact radius.
    float RadiusToward(transform& t, const vector4& target, vector4& boundary) override;

    ::circle& GetShape() override { return circleShape; }
    const ::circle& GetShape() const override { return circleShape; }
    void SetShape(const shape& s) override { circleShape.CopyFrom(s); }

    // The point of the rim (around ts's position; the offset is not used) facing tm's
    // position. Always found.
    bool ClosestPointTo(magnetPair& record, collider& other, transform& tm, transform& ts,
                        transform& probe) override;
};
