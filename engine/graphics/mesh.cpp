/*
 * Builds each shape as a plain vertex list, wraps it in a mesh and registers it under a fixed
 * name. The mesh constructor turns the list into a vertex buffer and takes the bounds, so the
 * device must exist before Init runs or the meshes have no buffers. The magnet ring goes through
 * three stages: sixteen corner points, a colour and direction for each, then expansion into 48
 * vertices. Filled shapes list their triangles clockwise with y pointing up, and a new shape
 * should keep to that winding.
 */
#include "engine/graphics/mesh.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/trace.h"

#include <algorithm>
#include <cmath>

MeshFactory meshFactory;

namespace
{

// A scale axis below this gives the magnet ring no width along it.
constexpr float kSmallestMagnetScale = 1e-6f;

vertex Vertex(float x, float y, const vector4& color, float u, float v, float w = 1.0f)
{
    vertex out;
    out.position = {x, y, 0.0f, w};
    out.color = color;
    out.texCoord[0] = u;
    out.texCoord[1] = v;
    return out;
}

std::shared_ptr<mesh> MakeMesh(std::vector<vertex> vertices)
{
    return std::make_shared<mesh>(std::make_shared<std::vector<vertex>>(std::move(vertices)));
}

// The corners of the unit square with their texture coordinates.
struct corner
{
    float x, y, u, v;
};
// y grows upwards but v grows downwards, as in Direct3D textures, so the top left corner has
// texture coordinates (0, 0).
constexpr corner TL{-0.5f, 0.5f, 0.0f, 0.0f};
constexpr corner TR{0.5f, 0.5f, 1.0f, 0.0f};
constexpr corner BR{0.5f, -0.5f, 1.0f, 1.0f};
constexpr corner BL{-0.5f, -0.5f, 0.0f, 1.0f};

vertex At(const corner& c, const vector4& color)
{
    return Vertex(c.x, c.y, color, c.u, c.v);
}

vector4 RimPoint(float angle)
{
    return {0.5f * std::cos(angle), 0.5f * std::sin(angle), 0.0f, 1.0f};
}

std::shared_ptr<mesh> MakeMagnetMesh(const vector4& scale, float range, const vector4& outerOffset,
                                     const vector4& innerOffset, bool signedDirections)
{
    return std::make_shared<mesh>(std::make_shared<std::vector<vertex>>(
        MagnetRingVertices(scale, range, outerOffset, innerOffset, signedDirections)));
}

} // namespace

// Both ranges start from the first vertex, which is why an empty list has to leave early. For the
// registered arrow x runs from 0 to 14 and y from -1.25 to 1.25, giving the centre (7, 0) and the
// extents (7, 1.25): extents are half sizes.
viewmath::boundingBox MeshBounds(const std::vector<vertex>& vertices)
{
    viewmath::boundingBox box;
    if (vertices.empty())
    {
        box.center = {0, 0, 0};
        box.extents = {0, 0, 0};
        return box;
    }
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (const vertex& v : vertices)
    {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    box.center = {(minX + maxX) / 2.0f, (minY + maxY) / 2.0f, 0.0f};
    box.extents = {(maxX - minX) / 2.0f, (maxY - minY) / 2.0f, 0.0f};
    return box;
}

// A null list is replaced by an empty one, so the code below can dereference it. The buffer and
// bounds are snapshots: whoever changes the vertices later must refresh both.
mesh::mesh(std::shared_ptr<std::vector<vertex>> vertices_) : vertices(std::move(vertices_))
{
    if (!vertices)
        vertices = std::make_shared<std::vector<vertex>>();
    if (d3dDevice && !vertices->empty())
    {
        gpu::BufferDesc desc;
        desc.byteWidth = static_cast<uint32_t>(sizeof(vertex) * vertices->size());
        desc.usage = gpu::Usage::Default;
        desc.bindFlags = gpu::BindVertexBuffer;
        desc.cpuAccessFlags = 0;
        const gpu::Status status = d3dDevice->CreateBuffer(desc, vertices->data(), vertexBuffer);
        if (gpu::Failed(status))
            TraceHResult(0, "failed in mesh construction. could not create the directx vertex buffer", "Mesh",
                         status);
    }
    bounds = MeshBounds(*vertices);
}

std::shared_ptr<mesh> MakeSquareMesh(const vector4& color)
{
    return MakeMesh(
        {At(TL, color), At(BR, color), At(BL, color), At(TL, color), At(TR, color), At(BR, color)});
}

std::shared_ptr<mesh> MakeGradientSquareMesh(const vector4& left, const vector4& right)
{
    return MakeMesh({At(TL, left), At(BR, right), At(BL, left), At(TL, left), At(TR, right), At(BR, right)});
}

std::shared_ptr<mesh> MakeSquareWireframeMesh(const vector4& color)
{
    // The top left corner is repeated so that a line strip through the five points closes.
    return MakeMesh({At(TL, color), At(TR, color), At(BR, color), At(BL, color), At(TL, color)});
}

std::shared_ptr<mesh> MakeCircleWireframeMesh()
{
    std::vector<vertex> vertices;
    vertices.push_back(Vertex(0.0f, 0.0f, WHITE, 1.0f, 1.0f, 0.0f));
    float angle = 0.0f;
    for (int count = 0; count < 100; ++count)
    {
        const vector4 p = RimPoint(angle);
        vertices.push_back(Vertex(p.x, p.y, WHITE, 1.0f, 1.0f));
        // The step is 2 pi / 100, which spaces the hundred points evenly; the minus sign makes
        // them run clockwise.
        angle += -0.06283186f;
    }
    return MakeMesh(std::move(vertices));
}

std::shared_ptr<mesh> MakeFilledCircleMesh()
{
    std::vector<vertex> vertices;
    float angle = 0.0f;
    for (int k = 0; k < 20; ++k)
    {
        // The angle carries over, so each triangle starts at exactly the rim point where the
        // previous one ended and no crack opens between them. Twenty steps of 2 pi / 20 complete
        // the circle.
        const vector4 first = RimPoint(angle);
        angle -= 0.31415927f;
        const vector4 second = RimPoint(angle);
        vertices.push_back(Vertex(0.0f, 0.0f, WHITE, 1.0f, 1.0f));
        vertices.push_back(Vertex(first.x, first.y, WHITE, 1.0f, 1.0f));
        vertices.push_back(Vertex(second.x, second.y, WHITE, 1.0f, 1.0f));
    }
    return MakeMesh(std::move(vertices));
}

std::shared_ptr<mesh> MakeLineMesh()
{
    return MakeMesh({Vertex(0.5f, 0.0f, WHITE, 0.0f, 0.0f), Vertex(-0.5f, 0.0f, WHITE, 0.0f, 0.0f)});
}

std::shared_ptr<mesh> MakeArrowMesh(float w, float l, float h, float m)
{
    auto v = [](float x, float y) { return Vertex(x, y, WHITE, 0.0f, 0.0f); };
    // With the registered sizes the shaft covers x 0 to 10 and y -0.25 to 0.25, and the head
    // narrows from y -1.25 to 1.25 at x 10 to its tip at x 14.
    return MakeMesh({v(0, w / 2), v(l, -w / 2), v(0, -w / 2), //
                     v(0, w / 2), v(l, w / 2), v(l, -w / 2),  //
                     v(l, h / 2), v(l + m, 0), v(l, -h / 2)});
}

std::vector<vector4> BuildMagnetFrameCorners(const vector4& scale, float r, const vector4& o,
                                             const vector4& i)
{
    // Dividing by the scale cancels a later multiplication by it, so the range is the same width
    // on entities of different sizes: a range of 0.1 at scale 2 gives 0.05 here, and 0.05 x 2 is
    // 0.1 again. The sign is dropped so that a mirrored entity's ring still grows outwards.
    const float bx = std::fabs(scale.x) < kSmallestMagnetScale ? 0.0f : r / std::fabs(scale.x);
    const float by = std::fabs(scale.y) < kSmallestMagnetScale ? 0.0f : r / std::fabs(scale.y);
    // The inner offset pulls the inner edge towards the centre and the outer edge moves with it,
    // so the width stays outer offset plus border. With an inner offset of 0.1, no outer offset
    // and a border of 0.05, X0 to X3 are -0.45, -0.4, 0.4 and 0.45.
    const float X0 = i.x - 0.5f - o.x - bx, X1 = i.x - 0.5f, X2 = 0.5f - i.x, X3 = 0.5f - i.x + o.x + bx;
    const float Y0 = 0.5f - i.y + o.y + by, Y1 = 0.5f - i.y, Y2 = i.y - 0.5f, Y3 = i.y - 0.5f - o.y - by;
    auto p = [](float x, float y) { return vector4{x, y, 0.0f, 1.0f}; };
    // Points 0 to 11 run clockwise round the outer border from its top left; 12 to 15 do the same
    // round the inner square. The triangle and direction tables index this order, so all three
    // must change together.
    return {p(X0, Y0), p(X1, Y0), p(X2, Y0), p(X3, Y0), p(X3, Y1), p(X3, Y2), p(X3, Y3), p(X2, Y3),
            p(X1, Y3), p(X0, Y3), p(X0, Y2), p(X0, Y1), p(X1, Y1), p(X2, Y1), p(X2, Y2), p(X1, Y2)};
}

std::shared_ptr<std::vector<vertex>> ExpandMagnetFrameTriangles(const std::vector<vertex>& points)
{
    static const int triangles[16][3] = {{0, 12, 11}, {0, 1, 12},  {1, 13, 12},  {1, 2, 13},
                                         {2, 4, 13},  {2, 3, 4},   {13, 5, 14},  {13, 4, 5},
                                         {14, 6, 7},  {14, 5, 6},  {15, 7, 8},   {15, 14, 7},
                                         {10, 8, 9},  {10, 15, 8}, {11, 15, 10}, {11, 12, 15}};
    auto out = std::make_shared<std::vector<vertex>>();
    // The table reaches index 15, so a shorter list yields an empty result, not a null one.
    if (points.size() < 16)
        return out;
    for (const auto& triangle : triangles)
        for (int index : triangle)
            out->push_back(points[static_cast<size_t>(index)]);
    return out;
}

// Outer points are black and inner ones white with direction zero, so colour and direction both
// blend across the ring. The result has 48 vertices whatever the arguments, so a rebuilt ring fits
// the buffer of the one it replaces.
std::vector<vertex> MagnetRingVertices(const vector4& scale, float range, const vector4& outerOffset,
                                       const vector4& innerOffset, bool signedDirections)
{
    const std::vector<vector4> p = BuildMagnetFrameCorners(scale, range, outerOffset, innerOffset);
    // The outward direction of each point; the unsigned mesh drops the signs.
    static const float directions[16][2] = {{-1, 1}, {0, 1},  {0, 1},  {1, 1},   {1, 0},  {1, 0},
                                            {1, -1}, {0, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 0},
                                            {0, 0},  {0, 0},  {0, 0},  {0, 0}};
    std::vector<vertex> points;
    for (size_t i = 0; i < p.size(); ++i)
    {
        float u = directions[i][0];
        float v = directions[i][1];
        if (!signedDirections)
        {
            u = std::fabs(u);
            v = std::fabs(v);
        }
        points.push_back(Vertex(p[i].x, p[i].y, i < 12 ? BLACK : WHITE, u, v));
    }
    // The list just returned has no other owner, so its contents can be moved out.
    return std::move(*ExpandMagnetFrameTriangles(points));
}

std::shared_ptr<mesh> MakeMagnetEffectMesh(const vector4& scale, float range, const vector4& outerOffset,
                                           const vector4& innerOffset)
{
    return MakeMagnetMesh(scale, range, outerOffset, innerOffset, false);
}

std::shared_ptr<mesh> MakeMagnetEffectVectorMesh(const vector4& scale, float range,
                                                 const vector4& outerOffset, const vector4& innerOffset)
{
    return MakeMagnetMesh(scale, range, outerOffset, innerOffset, true);
}

void MeshFactory::Init()
{
    Register("unitSquare", MakeSquareMesh(BLUE));
    Register("unitSquareGradient", MakeGradientSquareMesh(WHITE, BLACK));
    Register("unitSquareWireframe", MakeSquareWireframeMesh(BLUE));
    Register("unitCircleWireframe", MakeCircleWireframeMesh());
    Register("unitCircleFilled", MakeFilledCircleMesh());
    Register("unitLine", MakeLineMesh());
    Register("point", MakeMesh({Vertex(0.0f, 0.0f, BLUE, 0.0f, 0.0f)}));
    Register("arrow", MakeArrowMesh(0.5f, 10.0f, 2.5f, 4.0f));
    const vector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    // A zero scale gives no border, so with zero offsets the ring collapses onto the edges of the
    // unit square and covers no area until it is rebuilt for a real scale.
    Register("magnetEffectMesh", MakeMagnetEffectMesh(zero, 0.1f, zero, zero));
    Register("magnetEffectVectorMesh", MakeMagnetEffectVectorMesh(zero, 0.1f, zero, zero));
}

std::shared_ptr<mesh>& MeshFactory::Get(std::string name)
{
    auto it = registry.find(name);
    if (it != registry.end())
        return it->second;
    Trace(0, "the mesh you tried to get does not exist", "meshFactory");
    // The reference returned must refer to a stored entry, so an empty one is added; the next
    // lookup finds it and stays silent.
    return registry[name];
}
