/*
 * Computes a circle's mass and finds where its boundary faces a given point. Mass rests on the
 * scaled radius alone, while both boundary queries first pass that radius and the entity's
 * transform through ContactRadius and then work on four-component vectors. ComputeMass does
 * nothing until a physics component owns the collider.
 */
#include "engine/component/physics/collidercircle.h"

#include "engine/component/physics/magnetpair.h"
#include "engine/component/physics/rigidbody.h"
#include "math/placement.h"

#include <cmath>

namespace
{
// v / length over all four components.
vector4 Divided(const vector4& v, float length)
{
    return {v.x / length, v.y / length, v.z / length, v.w / length};
}
} // namespace

colliderCircle::colliderCircle()
{
    colliderType = colliderKind::Circle;
}

colliderCircle::colliderCircle(float radius, const transform& modelTransform, bool isGhost_,
                               bool isInteractableParts_)
    : circleShape(radius, modelTransform)
{
    colliderType = colliderKind::Circle;
    isGhost = isGhost_;
    isInteractableParts = isInteractableParts_;
}

std::shared_ptr<component> colliderCircle::Clone() const
{
    return std::make_shared<colliderCircle>(*this);
}

void colliderCircle::ComputeMass()
{
    rigidBody* body = OwnerBody();
    if (!body)
        return;
    const float r = circleShape.scaledRadius;
    body->mass = circleShape.Area() * body->density;
    body->inverseMass = InverseOrZero(body->mass);
    body->inertia = body->mass * r * r;
    body->inverseInertia = InverseOrZero(body->inertia);
}

float colliderCircle::RadiusToward(transform& t, const vector4& target, vector4& boundary)
{
    const float r = ContactRadius(t, circleShape.scaledRadius);
    const vector4 d = target - t.position;
    const float distance = std::sqrt(LengthSquared4(d));
    // Within the radius the target itself is the boundary, though r is still returned. With r = 2,
    // a target 10 away puts the boundary 2 along the direction, and one 1 away is its own
    // boundary.
    if (distance > r && distance > 0.0f)
        boundary = t.position + Divided(d, distance) * r;
    else
        boundary = target;
    return r;
}

bool colliderCircle::ClosestPointTo(magnetPair& record, collider& /*other*/, transform& tm, transform& ts,
                                    transform& /*probe*/)
{
    const float r = ContactRadius(ts, circleShape.scaledRadius);
    const vector4 d = tm.position - ts.position;
    const float distance = std::sqrt(LengthSquared4(d));
    // Coinciding centres give no direction and would divide by zero, so the centre stands in.
    if (distance != 0.0f)
        record.point = ts.position + Divided(d, distance) * r;
    else
        record.point = ts.position;
    record.distanceSquared = LengthSquared4(tm.position - record.point);
    return true;
}
