/*
 * Lets callers with shapes and transforms use the placed narrow phase. Each such entry point sizes
 * the thread's room for both shapes, places them in it, runs the placed routine and hands back
 * copies of the results. The room is reused by the next call on the same thread, so nothing placed
 * in it may be kept. ClipToSidePlane needs no room and works on bare points.
 */
#include "math/narrowphase.h"

#include "math/placedshape.h"

namespace
{
// Room for the shapes of one call, kept so that a call allocates nothing once it has
// grown (a pair's two polygons are placed side by side in it).
placedShapeStore& Room()
{
    thread_local placedShapeStore room;
    return room;
}

// The shape placed under t; a shape of neither kind touches nothing.
placedShape Place(const shape& s, transform& t, placedShapeStore& room)
{
    if (const auto* p = dynamic_cast<const polygon*>(&s))
        return PlacePolygon(*p, t, room);
    if (const auto* c = dynamic_cast<const circle*>(&s))
        return PlaceCircle(*c, t);
    return {};
}

size_t VertexCount(const shape& s)
{
    const auto* p = dynamic_cast<const polygon*>(&s);
    return p ? p->vertices.size() : 0;
}

// The placed narrow phase on the manifold's two transforms; a missing transform touches
// nothing.
void Collide(const shape& a, manifold& m, const shape& b)
{
    m.contactCount = 0;
    if (!m.transformA || !m.transformB)
        return;
    placedShapeStore& room = Room();
    // One Reset covers both shapes; another between the two placements would hand A's entries out
    // again to B.
    room.Reset(VertexCount(a) + VertexCount(b));
    const placedShape pa = Place(a, *m.transformA, room);
    const placedShape pb = Place(b, *m.transformB, room);
    placedContact c;
    CollidePlaced(pa, pb, c);
    m.contactCount = c.contactCount;
    if (c.contactCount == 0)
        return;
    // Without a contact these fields keep their earlier values, so they mean something only when
    // contactCount is above 0.
    m.penetration = c.penetration;
    m.normal = c.normal;
    for (uint32_t i = 0; i < c.contactCount && i < 2; ++i)
        m.contacts[i] = c.contacts[i];
}
} // namespace

void CollideCircleCircle(const circle& a, manifold& m, const circle& b)
{
    Collide(a, m, b);
}

void CollidePolygonCircle(const polygon& p, manifold& m, const circle& c)
{
    Collide(p, m, c);
}

void CollidePolygonPolygon(const polygon& a, manifold& m, const polygon& b)
{
    Collide(a, m, b);
}

float LeastPenetrationFace(int32_t& faceIndex, const polygon& p, transform& tp, const polygon& q, transform& tq)
{
    placedShapeStore& room = Room();
    room.Reset(p.vertices.size() + q.vertices.size());
    const placedShape pp = PlacePolygon(p, tp, room);
    const placedShape pq = PlacePolygon(q, tq, room);
    return LeastPenetrationPlaced(faceIndex, pp, pq);
}

bool IncidentFace(vector4 face[2], const polygon& ref, transform& refT, const polygon& inc, transform& incT,
                  int32_t refIndex)
{
    placedShapeStore& room = Room();
    room.Reset(ref.vertices.size() + inc.vertices.size());
    const placedShape pr = PlacePolygon(ref, refT, room);
    const placedShape pi = PlacePolygon(inc, incT, room);
    // The two face points are copied into `face`, so they stay valid when the room is reused.
    return IncidentFacePlaced(face, pr, pi, refIndex);
}

int ClipToSidePlane(const vector4& n, float c, vector4 face[2], int count)
{
    if (count <= 0)
        return 0;
    // Only the sign of a distance and the ratio of two matter here, so n need not have unit
    // length.
    const float d0 = n.x * face[0].x + n.y * face[0].y - c;
    if (count == 1)
        return d0 <= 0.0f ? 1 : 0;

    const float d1 = n.x * face[1].x + n.y * face[1].y - c;
    // The survivors are gathered apart from `face` because the crossing point below still needs
    // both original points.
    vector4 kept[2];
    int survivors = 0;
    if (d0 <= 0.0f)
        kept[survivors++] = face[0];
    if (d1 <= 0.0f)
        kept[survivors++] = face[1];
    // Strictly opposite signs mean one point was kept and the divisor is not 0. With d0 = -1 and
    // d1 = 3 the factor is -1 / -4, a quarter of the way from face[0]. A point on the plane has
    // distance 0 and adds no crossing.
    if (d0 * d1 < 0.0f && survivors < 2)
        kept[survivors++] = face[0] + (face[1] - face[0]) * (d0 / (d0 - d1));
    for (int i = 0; i < survivors; ++i)
        face[i] = kept[i];
    return survivors;
}
