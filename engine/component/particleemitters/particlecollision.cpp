// The bounce of an emitter's particles off a polygon collider.
#include "engine/component/particleemitters/particleemitter.h"
#include "engine/component/physics/collider.h"
#include "engine/component/physics/physics.h"
#include "math/placement.h"
#include "math/random.h"

#include <algorithm>
#include <cmath>

namespace
{
// Edges and normals placed by the body's rotation-scale block. The normals go through
// the same block, scale included, unnormalised: the inside test only needs their
// direction, and the bounce normalises the one it uses.
struct placedPolygon
{
    std::vector<vector4> vertices;
    std::vector<vector4> normals;
};

placedPolygon Place(transform& BT, const polygon& shape)
{
    placedPolygon out;
    const size_t n = std::min(shape.vertices.size(), shape.normals.size());
    for (size_t i = 0; i < n; ++i)
    {
        out.vertices.push_back(PlacePoint(BT, shape.vertices[i]));
        out.normals.push_back(CarryByBlock(BT, shape.normals[i]));
    }
    return out;
}

bool SamePoint(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y;
}

// Whether the segment P-Q crosses the edge A-B at a point that is none of the four ends.
bool CrossesEdge(const vector4& A, const vector4& B, const vector4& P, const vector4& Q)
{
    const vector4 e = B - A;
    const vector4 w = Q - P;
    const float den = w.y * e.x - w.x * e.y;
    if (den == 0.0f)
        return false;
    const float t = ((A.y - P.y) * e.x - (A.x - P.x) * e.y) / den;
    const float u = ((A.y - P.y) * w.x - (A.x - P.x) * w.y) / den;
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
        return false;
    const vector4 X{A.x + u * e.x, A.y + u * e.y, 0.0f, 0.0f};
    return !SamePoint(X, A) && !SamePoint(X, B) && !SamePoint(X, P) && !SamePoint(X, Q);
}

// The point 0.2 units back along the particle's last move (P itself when it did not move).
vector4 BackAlongLastMove(const vector4& P, const vector4& previous)
{
    const vector4 back = previous - P;
    const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z + back.w * back.w);
    if (!(length > 0.0f))
        return P;
    const vector4 unit{back.x / length, back.y / length, back.z / length, back.w / length};
    return P + unit * 0.2f;
}
} // namespace

void particleEmitter::CollideWithPolygon(transform& BT, const collider& body)
{
    if (body.GetColliderType() != colliderKind::Polygon)
        return;
    const auto* shape = dynamic_cast<const polygon*>(&body.GetShape());
    if (!shape)
        return;
    const placedPolygon placed = Place(BT, *shape);
    const size_t n = placed.vertices.size();
    if (n == 0)
        return;

    vector4 V{0, 0, 0, 0};
    if (body.owner && body.owner->rigidBody)
        V = body.owner->rigidBody->velocity;
    const bool isRain = settings.emitterName == "rain";

    for (int32_t k = 0; k < liveCount && static_cast<size_t>(k) < states.size(); ++k)
    {
        particleState& s = states[static_cast<size_t>(k)];
        const vector4 P = instances[s.instanceIndex].transform.position;
        const vector4 Q = BackAlongLastMove(P, s.previousPosition);

        bool outside = false;
        size_t hit = n; // none
        for (size_t i = 0; i < n; ++i)
        {
            const vector4& A = placed.vertices[i];
            const vector4& B = placed.vertices[(i + 1) % n];
            const vector4& N = placed.normals[i];
            if (Dot2(N, P) - Dot2(N, A) > 0.0f)
            {
                outside = true;
                break;
            }
            if (CrossesEdge(A, B, P, Q))
                hit = i; // the last crossing edge wins
        }
        if (outside || hit == n)
            continue;

        vector4 N = placed.normals[hit];
        const float length = std::sqrt(N.x * N.x + N.y * N.y);
        if (length > 0.0f)
            N = {N.x / length, N.y / length, 0.0f, 0.0f};
        N = N * 1.2f;

        const float g = RandomFraction();
        float r = settings.particleRestitution + g * 0.4f - 0.2f;
        r = r < 0.0f ? 0.0f : r;
        r = r > 1.0f ? 1.0f : r;

        const float kn = N.x * (V.x - s.velocity.x) + N.y * (V.y - s.velocity.y);
        const float vx = s.velocity.x + kn * N.x;
        const float vy = s.velocity.y + kn * N.y;
        s.velocity.x = vx * r;
        s.velocity.y = vy * r;

        // A slow drop dies at its next update; the speed is the one before the factor r.
        if (isRain && vx * vx + vy * vy + s.velocity.z * s.velocity.z + s.velocity.w * s.velocity.w < 1.0f)
            s.age = s.lifetime;
    }
}
