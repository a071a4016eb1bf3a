#pragma once
// The collision half of a physics body: one shape, the ghost and particle flags, the
// mass computation of the owner's rigid body and the geometric queries of the magnets.
#include "engine/component.h"
#include "engine/component/transform/transform.h"
#include "math/polygonshape.h"

#include <cstdint>

class physics;
class rigidBody;
class magnetPair;

namespace colliderKind
{
inline constexpr int32_t Unbuilt = -1;
inline constexpr int32_t Circle = 0;
inline constexpr int32_t Polygon = 1;
} // namespace colliderKind

class collider : public component
{
public:
    int32_t colliderType = colliderKind::Unbuilt;
    physics* owner = nullptr;         // set by the physics component that holds this collider
    bool isGhost = false;             // contacts are reported but never resolved
    bool isInteractableParts = false; // interactive particles bounce off this body

    // Called once by the physics component after `owner` is set.
    virtual void Init() { ComputeMass(); }

    // Writes mass, inertia and their inverses into the owner's rigid body from the shape
    // and the body's density. The entity scale is not applied.
    virtual void ComputeMass() = 0;

    // 0 circle, 1 polygon.
    virtual int32_t GetColliderType() const = 0;

    // Where this body's boundary, placed by t, meets the segment from t's position to
    // `target` (the target itself when it lies within the body).
    virtual float RadiusToward(transform& t, const vector4& target, vector4& boundary) = 0;

    virtual shape& GetShape() = 0;
    virtual const shape& GetShape() const = 0;

    // Takes over the geometry of a shape of the same kind.
    virtual void SetShape(const shape& s) = 0;

    // The point of this body (placed by ts) nearest the other body's centre (tm's
    // position): fills the record's point and distanceSquared and answers whether a point
    // was found. The probe is placed at tm's position with ts's rotation; its scale sets
    // how far the search reaches.
    virtual bool ClosestPointTo(magnetPair& record, collider& other, transform& tm, transform& ts,
                                transform& probe) = 0;

protected:
    // The owner's rigid body, or null before the collider is owned.
    rigidBody* OwnerBody() const;
};
