/*
 * Places circles and polygons in the world and finds the contacts between placed pairs. Placing
 * gives each shape its kind, its world geometry and a padded box; a polygon's lists are spans into
 * the store, so the store must be Reset with enough room first, and the placed polygon lasts only
 * until the next Reset. CollidePlaced clears the contact count and picks a routine by the two
 * kinds, and that routine returns early when it finds no contact. A shape that could not be placed
 * stays Bare and matches no routine.
 */
#include "math/placedshape.h"

#include "math/narrowphase.h"
#include "math/placement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Placement is written exactly as math/placement.cpp places one point or normal, so that
// a placed shape agrees to the last bit with the queries that place points one at a time
// (the build keeps the compiler from fusing or reordering float operations).

namespace
{

// A little more than the narrow phase can be off by rounding at coordinates of this size.
float BoundsPadding(float extent)
{
    // Rounding grows with the coordinates and so does the padding: an extent of 999 gives 0.01,
    // and the added 1 keeps some padding at the origin.
    return 1e-5f * (1.0f + extent);
}

void Pad(placedShape& s)
{
    const float extent = std::max(std::max(std::fabs(s.minX), std::fabs(s.maxX)),
                                  std::max(std::fabs(s.minY), std::fabs(s.maxY)));
    const float pad = BoundsPadding(extent);
    s.minX -= pad;
    s.minY -= pad;
    s.maxX += pad;
    s.maxY += pad;
    // Tested after padding, so a bound that overflows through the padding counts as well. An
    // unbounded shape is never ruled out by BoundsApart.
    s.bounded =
        std::isfinite(s.minX) && std::isfinite(s.minY) && std::isfinite(s.maxX) && std::isfinite(s.maxY);
}

bool FinitePlacement(const transform& t)
{
    return IsFinite4(t.position) && std::isfinite(t.rotation) && std::isfinite(t.scale.x) &&
           std::isfinite(t.scale.y);
}

void DropIfNotFinite(placedContact& m)
{
    if (m.contactCount == 0)
        return;
    // One bad component discards the whole contact. Entries of `contacts` past the count are unset
    // for this pair and are not looked at.
    bool finite = std::isfinite(m.penetration) && IsFinite4(m.normal);
    for (uint32_t i = 0; i < m.contactCount && i < 2; ++i)
        finite = finite && IsFinite4(m.contacts[i]);
    if (!finite)
        m.contactCount = 0;
}

void CircleCircle(const placedShape& a, placedContact& m, const placedShape& b)
{
    const vector4 d = a.centre - b.centre;
    const float ra = a.radius;
    const float rb = b.radius;
    const float reach = ra + rb;
    const float distanceSquared = LengthSquared4(d);
    // The negated test also returns for a NaN distance, and circles that exactly touch give no
    // contact.
    if (!(distanceSquared < reach * reach))
        return;

    m.contactCount = 1;
    const float distance = std::sqrt(distanceSquared);
    if (distance != 0.0f)
    {
        // With radii 2 and 1 and centres at x = 0 and 2.5, the depth is 0.5 and the normal (1, 0),
        // from A to B.
        m.penetration = reach - distance;
        m.normal = {-d.x / distance, -d.y / distance, -d.z / distance, -d.w / distance};
        m.contacts[0] = a.position + m.normal * ra;
    }
    else
    {
        // Coinciding centres give no direction and would divide by zero, so the x axis serves as
        // the normal.
        m.penetration = ra;
        m.normal = {1, 0, 0, 0};
        m.contacts[0] = a.position;
    }
    DropIfNotFinite(m);
}

// The polygon is body A, the circle body B.
void PolygonCircle(const placedShape& p, placedContact& m, const placedShape& c)
{
    const vector4 centre = c.centre;
    const float r = c.radius;
    const size_t n = p.world.size();

    float best = -FLT_MAX;
    size_t face = n;
    for (size_t i = 0; i < n; ++i)
    {
        // How far the circle's centre lies outside face i; negative means behind it. One face
        // farther away than the radius separates the pair.
        const float s = Dot2(p.normals[i], centre - p.world[i]);
        if (s > r)
            return;
        if (s > best)
        {
            best = s;
            face = i;
        }
    }
    // Reached with no face chosen when there are no faces or the distances are NaN.
    if (face == n)
        return;

    const vector4 p1 = p.world[face];
    const vector4 p2 = p.world[(face + 1) % n];
    const vector4 faceNormal = p.normals[face];

    // The centre is behind every face that could be compared. The depth is then the full radius,
    // however deep the centre lies.
    if (best < 0.0f)
    {
        m.contactCount = 1;
        m.penetration = r;
        m.normal = {faceNormal.x, faceNormal.y, 0, 0};
        m.contacts[0] = c.position - m.normal * r;
        DropIfNotFinite(m);
        return;
    }

    m.penetration = r - best;
    // A value of 0 or less puts the centre at or beyond that end of the edge, where the corner is
    // nearest. For an edge from (0, 0) to (4, 0) and a centre at x = -1, dot1 is -4 and dot2 is
    // 20, so p1 is chosen.
    const float dot1 = Dot2(centre - p1, p2 - p1);
    const float dot2 = Dot2(centre - p2, p1 - p2);
    if (dot1 <= 0.0f || dot2 <= 0.0f)
    {
        const vector4& nearest = dot1 <= 0.0f ? p1 : p2;
        const vector4 corner{nearest.x, nearest.y, 0.0f, p.position.w};
        const vector4 toCorner = corner - centre;
        if (LengthSquared4(toCorner) > r * r)
            return;
        vector4 normal = toCorner * -1.0f;
        // A centre exactly on the corner leaves no direction to normalise, so the face normal
        // stands in.
        if (LengthSquared4(normal) > 0.0f)
            normal.Normalize();
        else
            normal = {faceNormal.x, faceNormal.y, 0, 0};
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
        m.contacts[0] = c.position - m.normal * r;
    }
    DropIfNotFinite(m);
}

} // namespace

float LeastPenetrationPlaced(int32_t& faceIndex, const placedShape& p, const placedShape& q)
{
    float best = -FLT_MAX;
    faceIndex = cNoFace;
    const size_t faces = p.world.size();
    for (size_t i = 0; i < faces; ++i)
    {
        const vector4& n = p.axes[i];

        float deepest = -FLT_MAX;
        vector4 support{0, 0, 0, 0};
        for (const vector4& carried : q.carried)
        {
            // The support point is the vertex of q reaching farthest against the face normal. It
            // is picked from the carried offsets, so q's position has no influence on the choice.
            const float projection = -Dot2(n, carried);
            if (projection >= deepest)
            {
                deepest = projection;
                support = carried;
            }
        }

        // Adding q's position puts the support point in the world. If the face lies at x = 1
        // facing right and the point at x = 0.75, d is -0.25, an overlap of 0.25.
        const float d = Dot2(n, support + q.position - p.world[i]);
        if (d >= best)
        {
            best = d;
            faceIndex = static_cast<int32_t>(i);
        }
        // Earlier distances that compared were at most 0, so faceIndex already names this face.
        if (d > 0.0f)
            return d;
    }
    return best;
}

bool IncidentFacePlaced(vector4 face[2], const placedShape& ref, const placedShape& inc, int32_t refIndex)
{
    // Also turns away cNoFace and a reference without normals, before the index is used.
    if (refIndex < 0 || static_cast<size_t>(refIndex) >= ref.normals.size())
        return false;
    const vector4& refNormal = ref.normals[static_cast<size_t>(refIndex)];
    float least = FLT_MAX;
    const size_t n = inc.world.size();
    size_t chosen = n;
    for (size_t j = 0; j < n; ++j)
    {
        // Facing normals give the smallest product: against (1, 0), a square's normals give 1, 0,
        // -1 and 0, and the face with -1 is chosen.
        const float d = Dot2(refNormal, inc.normals[j]);
        if (d <= least)
        {
            least = d;
            chosen = j;
        }
    }
    if (chosen == n)
        return false;
    face[0] = inc.world[chosen];
    face[1] = inc.world[(chosen + 1) % n];
    return true;
}

namespace
{

void PolygonPolygon(const placedShape& a, placedContact& m, const placedShape& b)
{
    int32_t faceA = cNoFace;
    const float penA = LeastPenetrationPlaced(faceA, a, b);
    // Without a face penA is -FLT_MAX and would pass for an overlap, hence the separate index
    // check. The negated comparison stops touching pairs and NaN.
    if (faceA == cNoFace || !(penA < 0.0f))
        return;
    int32_t faceB = cNoFace;
    const float penB = LeastPenetrationPlaced(faceB, b, a);
    if (faceB == cNoFace || !(penB < 0.0f))
        return;

    // Both depths are negative, so the greater is the shallower. With penA = -1 and penB = -2 the
    // right side is -1.8 and A is the reference; swapped, it is -1.2 and B is.
    const bool referenceIsA = penA >= 0.8f * penB + 0.2f * penA;
    const placedShape& ref = referenceIsA ? a : b;
    const placedShape& inc = referenceIsA ? b : a;
    const int32_t refIndex = referenceIsA ? faceA : faceB;

    vector4 face[2];
    if (!IncidentFacePlaced(face, ref, inc, refIndex))
        return;

    const size_t index = static_cast<size_t>(refIndex);
    const vector4 r1 = ref.world[index];
    const vector4 r2 = ref.world[(index + 1) % ref.world.size()];
    const vector4 side = r2 - r1;
    // Turning the side clockwise points it out of a counter-clockwise polygon: a side of (0, 2)
    // gives (2, 0), then (1, 0) once normalised.
    vector4 refNormal{side.y, -side.x, side.z, side.w};
    if (!(LengthSquared4(refNormal) > 0.0f))
        return;
    refNormal.Normalize();
    const float refC = Dot2(refNormal, r1);

    // The first clip keeps what lies at or past r1 along the side, the second what lies at or
    // before r2. The second must take the first one's count, since only that many points are still
    // valid.
    int kept = ClipToSidePlane(side * -1.0f, -Dot2(side, r1), face, 2);
    kept = ClipToSidePlane(side, Dot2(side, r2), face, kept);

    // The reference normal points away from the reference polygon, so it is reversed when that is
    // B, to keep the direction from A to B.
    m.normal = referenceIsA ? refNormal : refNormal * -1.0f;
    float depthSum = 0.0f;
    uint32_t contacts = 0;
    for (int i = 0; i < kept; ++i)
    {
        // Clipped points in front of the reference face or on it are not contacts.
        const float separation = Dot2(refNormal, face[i]) - refC;
        if (separation < 0.0f)
        {
            m.contacts[contacts++] = face[i];
            depthSum += -separation;
        }
    }
    m.contactCount = contacts;
    // The depth is the mean over the contacts: separations of -0.25 and -0.75 give 0.5.
    if (contacts > 0)
        m.penetration = depthSum / static_cast<float>(contacts);
    DropIfNotFinite(m);
}

} // namespace

void placedShapeStore::Reset(size_t vertexCount)
{
    // Growing only: a smaller scene keeps the room, so stepping it allocates nothing.
    if (world_.size() < vertexCount)
    {
        world_.resize(vertexCount);
        carried_.resize(vertexCount);
        normals_.resize(vertexCount);
        axes_.resize(vertexCount);
    }
    used_ = 0;
}

bool placedShapeStore::Take(size_t count, std::span<vector4>& world, std::span<vector4>& carried,
                            std::span<vector4>& normals, std::span<vector4>& axes)
{
    // used_ never exceeds the size, so the subtraction cannot wrap, and the four arrays grow
    // together, so one check serves them all. With 8 entries and 4 used, 4 more fit and 5 do not.
    if (world_.size() - used_ < count)
        return false;
    world = std::span<vector4>(world_).subspan(used_, count);
    carried = std::span<vector4>(carried_).subspan(used_, count);
    normals = std::span<vector4>(normals_).subspan(used_, count);
    axes = std::span<vector4>(axes_).subspan(used_, count);
    used_ += count;
    return true;
}

placedShape PlaceCircle(const circle& c, transform& t)
{
    placedShape s;
    s.position = t.position;
    if (!FinitePlacement(t))
        return s;
    s.kind = shapeKind::Circle;
    s.centre = PlacePoint(t, c.offset);
    s.radius = ContactRadius(t, c.scaledRadius);
    // A negative scale makes the radius negative, which would turn the box inside out.
    const float reach = std::fabs(s.radius);
    s.minX = s.centre.x - reach;
    s.maxX = s.centre.x + reach;
    s.minY = s.centre.y - reach;
    s.maxY = s.centre.y + reach;
    Pad(s);
    return s;
}

placedShape PlacePolygon(const polygon& p, transform& t, placedShapeStore& store)
{
    placedShape s;
    s.position = t.position;
    const size_t n = p.vertices.size();
    // The loop reads one normal per vertex, so the lists must match in length.
    if (!FinitePlacement(t) || n < 3 || p.normals.size() != n)
        return s;
    std::span<vector4> world, carried, normals, axes;
    if (!store.Take(n, world, carried, normals, axes))
        return s;

    const auto& o = t.GetOrientation();
    const float c = std::cos(t.rotation);
    const float sn = std::sin(t.rotation);
    // The bounds start inverted so that the first finite vertex replaces them all.
    s.minX = FLT_MAX;
    s.minY = FLT_MAX;
    s.maxX = -FLT_MAX;
    s.maxY = -FLT_MAX;
    for (size_t i = 0; i < n; ++i)
    {
        const vector4& v = p.vertices[i];
        world[i] = {o[0] * v.x + o[1] * v.y + t.position.x, o[2] * v.x + o[3] * v.y + t.position.y,
                    t.position.z, t.position.w};
        carried[i] = {o[0] * v.x + o[1] * v.y, o[2] * v.x + o[3] * v.y, 0.0f, 0.0f};
        normals[i] = WorldNormal(t, c, sn, p.normals[i]);
        vector4 axis = normals[i];
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
        // A normal of zero length stays as it is, avoiding a division by zero.
        if (length > 0.0f)
        {
            axis.x /= length;
            axis.y /= length;
        }
        axes[i] = axis;
        // A NaN vertex leaves min and max untouched, so it is caught after the loop.
        s.minX = std::min(s.minX, world[i].x);
        s.maxX = std::max(s.maxX, world[i].x);
        s.minY = std::min(s.minY, world[i].y);
        s.maxY = std::max(s.maxY, world[i].y);
    }
    s.world = world;
    s.carried = carried;
    s.normals = normals;
    s.axes = axes;
    s.kind = shapeKind::Polygon;
    Pad(s);
    // A bad vertex among good ones could leave a finite box that is too small, and the pair would
    // be skipped wrongly.
    for (const vector4& v : world)
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            s.bounded = false;
    return s;
}

void CollidePlaced(const placedShape& a, const placedShape& b, placedContact& out)
{
    out.contactCount = 0;
    out.exchanged = false;
    if (a.kind == shapeKind::Circle && b.kind == shapeKind::Circle)
    {
        CircleCircle(a, out, b);
    }
    else if (a.kind == shapeKind::Circle && b.kind == shapeKind::Polygon)
    {
        // Set even if no contact follows. The normal then runs from b to a, so callers must read
        // this flag before using it.
        out.exchanged = true;
        PolygonCircle(b, out, a);
    }
    else if (a.kind == shapeKind::Polygon && b.kind == shapeKind::Polygon)
    {
        PolygonPolygon(a, out, b);
    }
    else if (a.kind == shapeKind::Polygon && b.kind == shapeKind::Circle)
    {
        PolygonCircle(a, out, b);
    }
}
