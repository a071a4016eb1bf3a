#pragma once
// A collider holding a convex polygon, with the two probes of the player's platform
// response.
#include "engine/component/physics/collider.h"

#include <span>

class colliderPolygon : public collider
{
public:
    ::polygon polygonShape;

    // The unit square of half-extent 0.5, neither ghost nor interactable.
    colliderPolygon();

    // The hull of the points under the given model transform. Points that give no proper
    // polygon (fewer than 3 distinct, all on a line, more than cMaxPolyVertexCount, or
    // collapsed by the model transform) are reported and the unit square is used instead.
    colliderPolygon(std::span<const vector4> points, const transform& modelTransform, bool isGhost_,
                    bool isInteractableParts_);

    std::shared_ptr<component> Clone() const override;

    // Over the placed vertices about the entity origin: mass = density x the fan area,
    // inertia = density x the fan's second moment.
    void ComputeMass() override;
    int32_t GetColliderType() const override { return colliderKind::Polygon; }

    // The first edge (in order) that the segment from t's position to the target crosses
    // gives the boundary (x, y, 0, 0); with none the boundary is the target. Returns the
    // x-y distance from t's position to the boundary.
    float RadiusToward(transform& t, const vector4& target, vector4& boundary) override;

    ::polygon& GetShape() override { return polygonShape; }
    const ::polygon& GetShape() const override { return polygonShape; }
    // Takes over the model vertices only; the placed lists are rebuilt from them.
    void SetShape(const shape& s) override { polygonShape.CopyFrom(s); }

    // Casts one ray per face from the probe's position along the face's inward normal
    // (turned and lengthened by the probe) and keeps the nearest edge crossing; when no ray
    // hits, the nearest vertex closer than the probe scale's length.
    bool ClosestPointTo(magnetPair& record, collider& other, transform& tm, transform& ts,
                        transform& probe) override;

    // Called on the platform's collider: true when a probe running 1 unit straight down
    // from one of the player polygon's placed vertices crosses an exactly horizontal
    // platform edge. A player collider that is no polygon always lands.
    bool ProbeLanding(transform& platform, const collider& player, transform& playerTransform);

    // Called on the platform's collider: for each platform face in order, a probe from a
    // quarter of the player's height below its centre along the face's stored normal
    // reversed, half the player's width long and carried by the platform's rotation-scale
    // block. The first probe that crosses a platform edge moves the player 0.01 along that
    // stored normal and ends the call; probes with no x extent are skipped.
    void PushOutPlayer(transform& playerTransform, transform& platform);
};
