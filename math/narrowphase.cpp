#include "math/narrowphase.h"

#include "math/placement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

// A contact record with anything non-finite in it is worth nothing to the solver.
void DropIfNotFinite(manifold& m)
{
    if (m.contactCount == 0)
        return;
    bool finite = std::isfinite(m.penetration) && IsFinite4(m.normal);
    for (uint32_t i = 0; i < m.contactCount && i < 2; ++i)
        finite = finite && IsFinite4(m.contacts[i]);
    if (!finite)
        m.contactCount = 0;
}

bool FinitePlacement(const transform& t)
{
    return IsFinite4(t.position) && std::isfinite(t.rotation) && std::isfinite(t.scale.x) &&
           std::isfinite(t.scale.y);
}

// Both transforms present and finite: a body placed at NaN or infinity touches nothing.
bool Placeable(const manifold& m)
{
    return m.transformA && m.transformB && FinitePlacement(*m.transformA) && FinitePlacement(*m.transformB);
}

bool UsablePolygon(const polygon& p)
{
    return p.vertices.size() >= 3 && p.normals.size() == p.vertices.size();
}

} // namespace

void CollideCircleCircle(const circle& a, manifold& m, const circle& b)
{
    m.contactCount = 0;
    if (!Placeable(m))
        return;
    transform& ta = *m.transformA;
    transform& tb = *m.transformB;
    const vector4 ca = PlacePoint(ta, a.offset);
    const vector4 cb = PlacePoint(tb, b.offset);
    const vector4 d = ca - cb;
    const float ra = ContactRadius(ta, a.scaledRadius);
    const float rb = ContactRadius(tb, b.scaledRadius);
    const float reach = ra + rb;
    const float distanceSquared = LengthSquared4(d);
    // Written so that NaN means apart.
    if (!(distanceSquared < reach * reach))
        return;

    m.contactCount = 1;
    const float distance = std::sqrt(distanceSquared);
    if (distance != 0.0f)
    {
        m.penetration = reach - distance;
        m.normal = {-d.x / distance, -d.y / distance, -d.z / distance, -d.w / distance};
        m.contacts[0] = ta.position + m.normal * ra;
    }
    else
    {
        m.penetration = ra;
        m.normal = {1, 0, 0, 0};
        m.contacts[0] = ta.position;
    }
    DropIfNotFinite(m);
}

void CollidePolygonCircle(const polygon& p, manifold& m, const circle& c)
{
    m.contactCount = 0;
    if (!Placeable(m) || !UsablePolygon(p))
        return;
    transform& ta = *m.transformA;
    transform& tb = *m.transformB;
    const vector4 centre = PlacePoint(tb, c.offset);
    const float r = ContactRadius(tb, c.scaledRadius);
    const size_t n = p.vertices.size();

    float best = -FLT_MAX;
    size_t face = n; // none yet
    for (size_t i = 0; i < n; ++i)
    {
        const vector4 normal = WorldNormal(ta, p.normals[i]);
        const vector4 corner = PlacePoint(ta, p.vertices[i]);
        const float s = Dot2(normal, centre - corner);
        if (s > r)
            return;
        if (s > best)
        {
            best = s;
            face = i;
        }
    }
    if (face == n)
        return; // every distance was NaN

    const vector4 p1 = PlacePoint(ta, p.vertices[face]);
    const vector4 p2 = PlacePoint(ta, p.vertices[(face + 1) % n]);
    const vector4 faceNormal = WorldNormal(ta, p.normals[face]);

    if (best < 0.0f)
    {
        // The centre is inside: push out through the face it is nearest to.
        m.contactCount = 1;
        m.penetration = r;
        m.normal = {faceNormal.x, faceNormal.y, 0, 0};
        m.contacts[0] = tb.position - m.normal * r;
        DropIfNotFinite(m);
        return;
    }

    m.penetration = r - best;
    const float dot1 = Dot2(centre - p1, p2 - p1);
    const float dot2 = Dot2(centre - p2, p1 - p2);
    if (dot1 <= 0.0f || dot2 <= 0.0f)
    {
        const vector4& nearest = dot1 <= 0.0f ? p1 : p2;
        const vector4 corner{nearest.x, nearest.y, 0.0f, ta.position.w};
        const vector4 toCorner = corner - centre;
        if (LengthSquared4(toCorner) > r * r)
            return;
        vector4 normal = toCorner * -1.0f;
        if (LengthSquared4(normal) > 0.0f)
            normal.Normalize();
        else
            normal = {faceNormal.x, faceNormal.y, 0, 0}; // the centre sits on the corner
        m.contactCount = 1;
        m.normal = normal;
        m.contacts[0] = corner;
    }
    else
    {
        if (Dot2(faceNormal, centre - p1) > r)
            return;
        m.contactCount = 1;
        m.normal = {faceNormal.x, faceNormal.y, 0, 0};
        m.contacts[0] = tb.position - m.normal * r;
    }
    DropIfNotFinite(m);
}

float LeastPenetrationFace(int32_t& faceIndex, const polygon& p, transform& tp, const polygon& q, transform& tq)
{
    float best = -FLT_MAX;
    faceIndex = cNoFace;
    const size_t faces = std::min(p.vertices.size(), p.normals.size());
    for (size_t i = 0; i < faces; ++i)
    {
        vector4 n = WorldNormal(tp, p.normals[i]);
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        if (length > 0.0f)
        {
            n.x /= length;
            n.y /= length;
        }

        float deepest = -FLT_MAX;
        vector4 support{0, 0, 0, 0};
        for (const vector4& v : q.vertices)
        {
            const vector4 carried = CarryByBlock(tq, v);
            const float projection = -Dot2(n, carried);
            if (projection >= deepest)
            {
                deepest = projection;
                support = carried;
            }
        }

        const vector4 corner = PlacePoint(tp, p.vertices[i]);
        const float d = Dot2(n, support + tq.position - corner);
        if (d >= best)
        {
            best = d;
            faceIndex = static_cast<int32_t>(i);
        }
        if (d > 0.0f)
            return d;
    }
    return best;
}

bool IncidentFace(vector4 face[2], const polygon& ref, transform& refT, const polygon& inc, transform& incT,
                  int32_t refIndex)
{
    if (refIndex < 0 || static_cast<size_t>(refIndex) >= ref.normals.size() || !UsablePolygon(inc))
        return false;
    const vector4 refNormal = WorldNormal(refT, ref.normals[static_cast<size_t>(refIndex)]);
    float least = FLT_MAX;
    size_t chosen = inc.vertices.size();
    for (size_t j = 0; j < inc.normals.size(); ++j)
    {
        const float d = Dot2(refNormal, WorldNormal(incT, inc.normals[j]));
        if (d <= least)
        {
            least = d;
            chosen = j;
        }
    }
    if (chosen == inc.vertices.size())
        return false;
    face[0] = PlacePoint(incT, inc.vertices[chosen]);
    face[1] = PlacePoint(incT, inc.vertices[(chosen + 1) % inc.vertices.size()]);
    return true;
}

int ClipToSidePlane(const vector4& n, float c, vector4 face[2], int count)
{
    if (count <= 0)
        return 0;
    const float d0 = n.x * face[0].x + n.y * face[0].y - c;
    if (count == 1)
        return d0 <= 0.0f ? 1 : 0;

    const float d1 = n.x * face[1].x + n.y * face[1].y - c;
    vector4 kept[2];
    int survivors = 0;
    if (d0 <= 0.0f)
        kept[survivors++] = face[0];
    if (d1 <= 0.0f)
        kept[survivors++] = face[1];
    if (d0 * d1 < 0.0f && survivors < 2)
        kept[survivors++] = face[0] + (face[1] - face[0]) * (d0 / (d0 - d1));
    for (int i = 0; i < survivors; ++i)
        face[i] = kept[i];
    return survivors;
}

void CollidePolygonPolygon(const polygon& a, manifold& m, const polygon& b)
{
    m.contactCount = 0;
    if (!Placeable(m) || !UsablePolygon(a) || !UsablePolygon(b))
        return;
    transform& ta = *m.transformA;
    transform& tb = *m.transformB;

    int32_t faceA = cNoFace;
    const float penA = LeastPenetrationFace(faceA, a, ta, b, tb);
    if (faceA == cNoFace || !(penA < 0.0f))
        return;
    int32_t faceB = cNoFace;
    const float penB = LeastPenetrationFace(faceB, b, tb, a, ta);
    if (faceB == cNoFace || !(penB < 0.0f))
        return;

    // A stays the reference unless B's face is clearly shallower.
    const bool referenceIsA = penA >= 0.8f * penB + 0.2f * penA;
    const polygon& ref = referenceIsA ? a : b;
    const polygon& inc = referenceIsA ? b : a;
    transform& refT = referenceIsA ? ta : tb;
    transform& incT = referenceIsA ? tb : ta;
    const int32_t refIndex = referenceIsA ? faceA : faceB;

    vector4 face[2];
    if (!IncidentFace(face, ref, refT, inc, incT, refIndex))
        return;

    const size_t index = static_cast<size_t>(refIndex);
    const vector4 r1 = PlacePoint(refT, ref.vertices[index]);
    const vector4 r2 = PlacePoint(refT, ref.vertices[(index + 1) % ref.vertices.size()]);
    const vector4 side = r2 - r1;
    vector4 refNormal{side.y, -side.x, side.z, side.w};
    if (!(LengthSquared4(refNormal) > 0.0f))
        return;
    refNormal.Normalize();
    const float refC = Dot2(refNormal, r1);

    int kept = ClipToSidePlane(side * -1.0f, -Dot2(side, r1), face, 2);
    kept = ClipToSidePlane(side, Dot2(side, r2), face, kept);

    m.normal = referenceIsA ? refNormal : refNormal * -1.0f;
    float depthSum = 0.0f;
    uint32_t contacts = 0;
    for (int i = 0; i < kept; ++i)
    {
        const float separation = Dot2(refNormal, face[i]) - refC;
        if (separation < 0.0f)
        {
            m.contacts[contacts++] = face[i];
            depthSum += -separation;
        }
    }
    m.contactCount = contacts;
    if (contacts > 0)
        m.penetration = depthSum / static_cast<float>(contacts);
    DropIfNotFinite(m);
}
