#pragma once
// The shapes the renderer draws: lists of vertices (three per triangle, no index
// buffer) with a vertex buffer made from them and their bounds, built in code at start-up
// and kept under fixed names. The topology belongs to the shader that draws a mesh.
#include "engine/factory.h"
#include "math/vector4.h"
#include "math/viewmath.h"
#include "platform/gpu/gpu.h"

#include <memory>
#include <string>
#include <vector>

// The 40-byte vertex of every mesh: input slot 0 of both input layouts.
struct vertex
{
    vector4 position;                 // POSITION
    vector4 color;                    // COLOR
    float texCoord[2] = {0.0f, 0.0f}; // TEXCOORD
};
static_assert(sizeof(vertex) == 40, "the vertex stream's stride is 40 bytes");

inline constexpr vector4 BLUE{0.11764707f, 0.5647059f, 1.0f, 1.0f};
inline constexpr vector4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr vector4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};

class mesh
{
public:
    // Makes the vertex buffer from the vertices, then the bounds from their x and y only
    // (z 0). A buffer that cannot be made is reported and the mesh goes on without one;
    // an empty list makes no buffer and zero bounds.
    explicit mesh(std::shared_ptr<std::vector<vertex>> vertices);

    viewmath::boundingBox bounds;
    std::shared_ptr<std::vector<vertex>> vertices;
    std::shared_ptr<gpu::Buffer> vertexBuffer;
};

// The bounds of a vertex list as a mesh computes them.
viewmath::boundingBox MeshBounds(const std::vector<vertex>& vertices);

std::shared_ptr<mesh> MakeSquareMesh(const vector4& color);
std::shared_ptr<mesh> MakeGradientSquareMesh(const vector4& left, const vector4& right);
std::shared_ptr<mesh> MakeSquareWireframeMesh(const vector4& color);
std::shared_ptr<mesh> MakeCircleWireframeMesh();
std::shared_ptr<mesh> MakeFilledCircleMesh();
std::shared_ptr<mesh> MakeLineMesh();
// An arrow along +x from the origin: a shaft of the given width and length, then a head.
std::shared_ptr<mesh> MakeArrowMesh(float shaftWidth, float shaftLength, float headWidth, float headLength);

// The sixteen corner points of the ring around the unit square in which the magnet
// effect is drawn, for an entity scale (x, y used), the ring's width and its outer and
// inner offsets (x, y used). A scale axis of (nearly) zero gives that axis no ring, so
// the points stay finite.
std::vector<vector4> BuildMagnetFrameCorners(const vector4& scale, float range, const vector4& outerOffset,
                                             const vector4& innerOffset);
// The eight cells around the inner square as sixteen triangles of the points' vertices.
std::shared_ptr<std::vector<vertex>> ExpandMagnetFrameTriangles(const std::vector<vertex>& points);

// The ring's triangles with the outward direction of each point as its texture
// coordinates, signed or not: the vertices of the two meshes below, for rebuilding a
// registered ring in place.
std::vector<vertex> MagnetRingVertices(const vector4& scale, float range, const vector4& outerOffset,
                                       const vector4& innerOffset, bool signedDirections);

// The ring with the outward direction of each point as its texture coordinates, unsigned
// in the first, signed in the second.
std::shared_ptr<mesh> MakeMagnetEffectMesh(const vector4& scale, float range, const vector4& outerOffset,
                                           const vector4& innerOffset);
std::shared_ptr<mesh> MakeMagnetEffectVectorMesh(const vector4& scale, float range,
                                                 const vector4& outerOffset, const vector4& innerOffset);

class MeshFactory : public factory<std::string, std::shared_ptr<mesh>>
{
public:
    // "unitSquare", "unitSquareGradient", "unitSquareWireframe", "unitCircleWireframe",
    // "unitCircleFilled", "unitLine", "point", "arrow", "magnetEffectMesh" and
    // "magnetEffectVectorMesh", built in that order.
    void Init() override;

    // An absent name is reported once ("the mesh you tried to get does not exist") and
    // then held as an empty entry, which callers take as "nothing to draw".
    std::shared_ptr<mesh>& Get(std::string name) override;
};

extern MeshFactory meshFactory;
