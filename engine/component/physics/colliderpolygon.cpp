/*
 * Builds a convex polygon from points and answers mass, boundary, magnet and platform queries on
 * it. Mass uses the stored placed vertices as they stand, while the other queries place each
 * vertex by the entity transform they are given and test segments against the edges. Edges run
 * from vertex i to (i + 1) % n, so the last one closes the outline.
 */
#include "engine/component/physics/colliderpolygon.h"

#include "engine/component/physics/magnetpair.h"
#include "engine/component/physics/physicsjsonread.h"
#include "engine/component/physics/rigidbody.h"
#include "engine/trace.h"
#include "math/placement.h"
#include "math/segmentcrossing.h"

#include <cfloat>
#include <cmath>

colliderPolygon::colliderPolygon()
{
    colliderType = colliderKind::Polygon;
}

colliderPolygon::colliderPolygon(std::span<const vector4> points, const transform& modelTransform,
                                 bool isGhost_, bool isInteractableParts_)
{
    colliderType = colliderKind::Polygon;
    isGhost = isGhost_;
    isInteractableParts = isInteractableParts_;

    // Built in place (a level builds many colliders); points that make no polygon leave
    // the unit square as a fresh collider has it.
    polygonShape.modelTransform = modelTransform;
    // The shape is checked twice: the points must give a hull, and the hull must still be proper
    // once the model transform is applied, which a scale of 0, for example, would flatten.
    bool wellFormed = polygonShape.SetVertices(points);
    if (wellFormed)
    {
        polygonShape.UpdateWorldVertices();
        wellFormed = polygonShape.IsWellFormed();
    }
    if (!wellFormed)
    {
        // This resets the model transform along with the points, while the two flags keep the
        // given values.
        polygonShape = ::polygon();
        Trace(0,
              "Polygon collider: the " + std::to_string(points.size()) +
                  " points given make no convex polygon with area (at least 3 distinct points, at most " +
                  std::to_string(cMaxPolyVertexCount) + ", not on one line); the unit square is used instead",
              physicsjson::cTraceCategory);
    }
}

std::shared_ptr<component> colliderPolygon::Clone() const
{
    return std::make_shared<colliderPolygon>(*this);
}

void colliderPolygon::ComputeMass()
{
    rigidBody* body = OwnerBody();
    if (!body)
        return;
    const auto& v = polygonShape.vertices;
    const size_t n = v.size();
    float area = 0.0f;
    float moment = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const vector4& a = v[i];
        const vector4& b = v[(i + 1) % n];
        // c is twice the signed area of the triangle from the origin to this edge; fabs makes the
        // sums independent of winding. In the unit square each of the four edges has c = 0.5 and
        // adds 0.25 to the area and 1/24 to the moment, giving mass = density and inertia =
        // density / 6.
        const float c = a.x * b.y - a.y * b.x;
        area += std::fabs(c * 0.5f);
        moment += (a.x * a.x + a.x * b.x + b.x * b.x + a.y * a.y + a.y * b.y + b.y * b.y) * std::fabs(c) *
                  0.083333336f;
    }
    body->mass = body->density * area;
    body->inverseMass = InverseOrZero(body->mass);
    body->inertia = body->density * moment;
    body->inverseInertia = InverseOrZero(body->inertia);
}

float colliderPolygon::RadiusToward(transform& t, const vector4& target, vector4& boundary)
{
    const auto& v = polygonShape.vertices;
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
    {
        vector4 crossing;
        if (SegmentsCross(t.position, target, PlacePoint(t, v[i]), PlacePoint(t, v[(i + 1) % n]), crossing))
        {
            boundary = crossing;
            const float dx = crossing.x - t.position.x;
            const float dy = crossing.y - t.position.y;
            return std::sqrt(dx * dx + dy * dy);
        }
    }
    // Unlike the circle, this case returns the target's own distance. Under an identity transform
    // the unit square gives 0.5 for a target at (2, 0) but 0.2 for one at (0.2, 0).
    boundary = target;
    const float dx = target.x - t.position.x;
    const float dy = target.y - t.position.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool colliderPolygon::ClosestPointTo(magnetPair& record, collider& /*other*/, transform& tm, transform& ts,
                                     transform& probe)
{
    const auto& v = polygonShape.vertices;
    const auto& normals = polygonShape.normals;
    const size_t n = v.size();
    float best = FLT_MAX;
    bool found = false;

    for (size_t i = 0; i < normals.size(); ++i)
    {
        // Each ray is tested against all edges, since the edge it hits need not be the face it
        // belongs to.
        const vector4 rayEnd = PlacePoint(probe, normals[i] * -1.0f);
        for (size_t j = 0; j < n; ++j)
        {
            vector4 crossing;
            if (!SegmentsCross(probe.position, rayEnd, PlacePoint(ts, v[j]), PlacePoint(ts, v[(j + 1) % n]),
                               crossing))
                continue;
            const float d2 = LengthSquared4(crossing - tm.position);
            if (d2 < best)
            {
                best = d2;
                record.point = crossing;
                found = true;
            }
        }
    }

    // The rays can miss when the other centre lies diagonally off a corner. For an unturned unit
    // square at the origin and a centre at (2, 2), the corner (0.5, 0.5) has d2 = 4.5 and is taken
    // if the probe scale's squared length is larger.
    if (!found)
    {
        const float reachSquared = LengthSquared4(probe.scale);
        for (size_t k = 0; k < n; ++k)
        {
            const vector4 corner = PlacePoint(ts, v[k]);
            const float d2 = LengthSquared4(corner - tm.position);
            if (d2 < best && d2 < reachSquared)
            {
                best = d2;
                record.point = corner;
                found = true;
            }
        }
    }

    // With nothing found this is FLT_MAX and record.point keeps its old value, so the result must
    // be checked before the point is used.
    record.distanceSquared = best;
    return found;
}

bool colliderPolygon::ProbeLanding(transform& platform, const collider& player, transform& playerTransform)
{
    const auto* playerPolygon = dynamic_cast<const colliderPolygon*>(&player);
    if (player.GetColliderType() != colliderKind::Polygon || !playerPolygon)
        return true;

    const auto& edges = polygonShape.vertices;
    const size_t n = edges.size();
    for (const vector4& local : playerPolygon->polygonShape.vertices)
    {
        const vector4 top = PlacePoint(playerTransform, local);
        const vector4 bottom{top.x, top.y - 1.0f, top.z, top.w};
        for (size_t i = 0; i < n; ++i)
        {
            const vector4 a = PlacePoint(platform, edges[i]);
            const vector4 b = PlacePoint(platform, edges[(i + 1) % n]);
            vector4 crossing;
            // The exact comparison leaves out edges with the slightest tilt, and coming first it
            // spares them the crossing test.
            if (a.y == b.y && SegmentsCross(top, bottom, a, b, crossing))
                return true;
        }
    }
    return false;
}

void colliderPolygon::PushOutPlayer(transform& playerTransform, transform& platform)
{
    const auto& v = polygonShape.vertices;
    const size_t n = v.size();
    for (const vector4& normal : polygonShape.normals)
    {
        const vector4 start{playerTransform.position.x,
                            playerTransform.position.y - 0.25f * playerTransform.scale.y, 0.0f, 0.0f};
        const vector4 reach = CarryByBlock(platform, normal * (-0.5f * playerTransform.scale.x));
        const vector4 end{start.x + reach.x, start.y + reach.y, 0.0f, 0.0f};
        // Faces whose probe runs straight up or down, such as the top of an unturned platform, do
        // not push the player.
        if (end.x == start.x)
            continue;
        for (size_t i = 0; i < n; ++i)
        {
            vector4 crossing;
            if (SegmentsCross(start, end, PlacePoint(platform, v[i]), PlacePoint(platform, v[(i + 1) % n]),
                              crossing))
            {
                // Only one small step is made per call, so a deeper overlap takes several calls to
                // clear.
                playerTransform.position = playerTransform.position + normal * 0.01f;
                playerTransform.dirty = true;
                return;
            }
        }
    }
}
