#include "math/polygonshape.h"

#include "math/narrowphase.h"
#include "math/placement.h"

#include <cmath>

namespace
{

// A hull spanning less than this (in model units squared) is treated as having no area.
constexpr float cMinHullArea = 1e-6f;

// Twice the signed area of a closed point list (positive when counter-clockwise).
float TwiceSignedArea(const std::vector<vector4>& points)
{
    float sum = 0.0f;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
        sum += Cross2(points[i], points[(i + 1) % n]);
    return sum;
}

// Gift wrapping from the leftmost point. A point replaces the candidate only when it lies
// strictly clockwise of it, so of collinear points the one met first stays. The walk is
// cut off at cMaxPolyVertexCount entries; a walk that does not come back to its start
// yields an empty hull.
std::vector<vector4> WrapHull(const std::vector<vector4>& points)
{
    const size_t count = points.size();
    size_t start = 0;
    for (size_t i = 1; i < count; ++i)
        if (points[i].x < points[start].x || (points[i].x == points[start].x && points[i].y > points[start].y))
            start = i;

    std::vector<vector4> hull;
    size_t current = start;
    while (true)
    {
        hull.push_back(points[current]);
        size_t candidate = current == count - 1 ? 1 : 0;
        for (size_t j = 0; j < count; ++j)
        {
            if (candidate == current)
                candidate = j;
            else if (Cross2(points[candidate] - points[current], points[j] - points[current]) < 0.0f)
                candidate = j;
        }
        if (candidate == start)
            return hull;
        if (hull.size() == static_cast<size_t>(cMaxPolyVertexCount))
            return {};
        current = candidate;
    }
}

// Convex, counter-clockwise, every vertex distinct and some area: what a hull walk over
// sound input gives. Collinear runs are allowed.
bool IsProperHull(const std::vector<vector4>& hull)
{
    const size_t n = hull.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (hull[i].x == hull[j].x && hull[i].y == hull[j].y)
                return false;
    for (size_t i = 0; i < n; ++i)
    {
        const vector4& a = hull[i];
        const vector4& b = hull[(i + 1) % n];
        const vector4& c = hull[(i + 2) % n];
        if (Cross2(b - a, c - b) < 0.0f)
            return false;
    }
    return TwiceSignedArea(hull) * 0.5f > cMinHullArea;
}

} // namespace

circle::circle() : shape({0, 0, 0, 0})
{
    shapeType = shapeKind::Circle;
    RefreshFromModel();
}

circle::circle(float radius_, const transform& model) : shape({0, 0, 0, 0}), radius(radius_)
{
    shapeType = shapeKind::Circle;
    modelTransform = model;
    RefreshFromModel();
}

void circle::RefreshFromModel()
{
    offset = modelTransform.position;
    scaledRadius = modelTransform.scale.x * 0.5f * radius;
}

void circle::CopyFrom(const shape& other)
{
    const auto* c = dynamic_cast<const circle*>(&other);
    if (!c || c == this)
        return;
    radius = c->radius;
    scaledRadius = c->scaledRadius;
    shapeType = c->GetType();
    offset = c->GetOffset();
    // The offset and radius were derived from the other's model transform: without it
    // a save would write a placement that is not the one in use.
    modelTransform = c->modelTransform;
}

float circle::Area() const
{
    return 3.1415927f * scaledRadius * scaledRadius;
}

vector4 circle::Centroid() const
{
    return {0, 0, 0, 0};
}

void circle::Collide(manifold& m, const shape& other) const
{
    if (const auto* c = dynamic_cast<const circle*>(&other))
    {
        CollideCircleCircle(*this, m, *c);
    }
    else if (const auto* p = dynamic_cast<const polygon*>(&other))
    {
        // The polygon test wants the polygon as body A; the exchange is kept afterwards.
        std::swap(m.bodyA, m.bodyB);
        std::swap(m.transformA, m.transformB);
        CollidePolygonCircle(*p, m, *this);
    }
    else
    {
        m.contactCount = 0;
    }
}

polygon::polygon() : shape({0, 0, 0, 0})
{
    shapeType = shapeKind::Polygon;
    const vector4 square[4] = {{0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}, {-0.5f, -0.5f, 0, 0}, {-0.5f, 0.5f, 0, 0}};
    SetVertices(square);
    UpdateWorldVertices();
}

bool polygon::SetVertices(std::span<const vector4> points)
{
    std::vector<vector4> distinct;
    distinct.reserve(points.size());
    for (const vector4& p : points)
    {
        bool seen = false;
        for (const vector4& q : distinct)
            seen = seen || (p.x == q.x && p.y == q.y);
        if (!seen)
            distinct.push_back(p);
    }
    if (distinct.size() < 3 || distinct.size() > static_cast<size_t>(cMaxPolyVertexCount))
        return false;
    for (const vector4& p : distinct)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;

    std::vector<vector4> hull = WrapHull(distinct);
    if (!IsProperHull(hull))
        return false;
    modelVertices = std::move(hull);
    return true;
}

void polygon::UpdateWorldVertices()
{
    // The model transform is edited in place (by the editor among others), so its cached
    // block cannot be trusted here.
    modelTransform.dirty = true;
    vertices.clear();
    vertices.reserve(modelVertices.size());
    for (const vector4& v : modelVertices)
        vertices.push_back(PlacePoint(modelTransform, v));
    ComputeFaceNormals();
}

void polygon::ComputeFaceNormals()
{
    normals.clear();
    const size_t n = vertices.size();
    normals.reserve(n);
    for (size_t i = 0; i < n; ++i)
    {
        const vector4 face = vertices[(i + 1) % n] - vertices[i];
        vector4 normal{face.y, -face.x, face.z, face.w};
        normal.Normalize();
        normals.push_back(normal);
    }
}

bool polygon::IsWellFormed() const
{
    const size_t n = vertices.size();
    if (n < 3 || normals.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const vector4 edge = vertices[(i + 1) % n] - vertices[i];
        if (!(edge.x * edge.x + edge.y * edge.y > 0.0f) || !IsFinite4(vertices[i]) || !IsFinite4(normals[i]))
            return false;
    }
    return TwiceSignedArea(vertices) > 0.0f;
}

void polygon::CopyFrom(const shape& other)
{
    const auto* p = dynamic_cast<const polygon*>(&other);
    if (!p || p == this)
        return;
    modelVertices = p->modelVertices;
    UpdateWorldVertices();
}

float polygon::Area() const
{
    float area = 0.0f;
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i)
        area += std::fabs(Cross2(vertices[i], vertices[(i + 1) % n])) * 0.5f;
    return area;
}

vector4 polygon::Centroid() const
{
    vector4 sum{0, 0, 0, 0};
    if (vertices.empty())
        return sum;
    for (const vector4& v : vertices)
        sum = sum + v;
    const float n = static_cast<float>(vertices.size());
    return {sum.x / n, sum.y / n, sum.z / n, sum.w / n};
}

void polygon::Collide(manifold& m, const shape& other) const
{
    if (const auto* p = dynamic_cast<const polygon*>(&other))
        CollidePolygonPolygon(*this, m, *p);
    else if (const auto* c = dynamic_cast<const circle*>(&other))
        CollidePolygonCircle(*this, m, *c);
    else
        m.contactCount = 0;
}
