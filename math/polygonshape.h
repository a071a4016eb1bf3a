#pragma once
// Collision shapes (a circle or a convex polygon) in an entity's local frame, and the
// contact record the narrow phase fills for one pair of bodies. The entity transform
// places a shape in the world only when a query or the narrow phase runs.
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class rigidBody;
class manifold;

// The most vertices a polygon may have.
inline constexpr int32_t cMaxPolyVertexCount = 64;

namespace shapeKind
{
inline constexpr int32_t Bare = 0;
inline constexpr int32_t Circle = 1;
inline constexpr int32_t Polygon = 2;
} // namespace shapeKind

class shape
{
public:
    // The shape's centre relative to the entity position, in the entity's unrotated,
    // unscaled frame. A polygon keeps it at zero: its placement is baked into its vertices.
    vector4 offset{0, 0, 0, 0};
    int32_t shapeType = shapeKind::Bare;
    // The shape's own placement inside the entity; stored as "modelTransform".
    transform modelTransform;

    explicit shape(const vector4& offset_ = {}) : offset(offset_) {}
    virtual ~shape() = default;

    // Takes over the other shape's geometry; `other` must be of the same kind.
    virtual void CopyFrom(const shape& other) = 0;
    // Area in the entity's local frame; the entity scale is not applied.
    virtual float Area() const = 0;
    virtual vector4 Centroid() const = 0;
    virtual void SetOffset(const vector4& o) { offset = o; }
    virtual vector4 GetOffset() const { return offset; }
    // The narrow phase: `this` is the shape of the manifold's body A, `other` that of B.
    // A circle meeting a polygon exchanges the manifold's bodies and transforms, so that
    // afterwards body A is always the polygon's.
    virtual void Collide(manifold& m, const shape& other) const = 0;
    virtual int32_t GetType() const = 0;
};

class circle : public shape
{
public:
    // modelTransform scale x x 0.5 x radius. A contact test halves it once more by the
    // entity scale (ContactRadius): a default circle touches at 0.25 x the entity scale.
    float scaledRadius = 0.5f;
    float radius = 1.0f; // the parameter stored as "radius"

    circle();
    circle(float radius_, const transform& model);

    // Re-derives the offset and scaledRadius after radius or modelTransform changed.
    void RefreshFromModel();

    // Copies radius, scaledRadius, the type, the offset and the model transform they came from.
    void CopyFrom(const shape& other) override;
    float Area() const override;           // pi x scaledRadius^2
    vector4 Centroid() const override;     // (0, 0, 0, 0)
    void Collide(manifold& m, const shape& other) const override;
    int32_t GetType() const override { return shapeKind::Circle; }
};

class polygon : public shape
{
public:
    // The hull after modelTransform, counter-clockwise; z and w are the model position's.
    std::vector<vector4> vertices;
    // One unit outward normal per edge of `vertices` (edge i runs from vertex i to i + 1).
    std::vector<vector4> normals;
    // The hull as supplied, before the model transform; this is what files store.
    std::vector<vector4> modelVertices;

    // The unit square of half-extent 0.5.
    polygon();

    // Orders the points into a counter-clockwise convex hull, starting at the point of
    // smallest x (greatest y on ties), and makes it the model vertices. Exact duplicates
    // are dropped first. Fails, leaving the polygon unchanged, when fewer than 3 or more
    // than cMaxPolyVertexCount distinct points remain or the points span no area.
    bool SetVertices(std::span<const vector4> points);

    // Rebuilds `vertices` from the model vertices and modelTransform (as it stands now,
    // whatever its dirty flag says), and the normals with them, so that the two lists
    // always match.
    void UpdateWorldVertices();

    // Rebuilds `normals` from `vertices`.
    void ComputeFaceNormals();

    size_t GetVertexCount() const { return vertices.size(); }

    // At least 3 vertices, one finite normal per edge, no zero-length edge and a
    // positive area: what the narrow phase and the mass computation rely on.
    bool IsWellFormed() const;

    // Takes over the other polygon's model vertices and rebuilds the placed lists.
    void CopyFrom(const shape& other) override;
    // The triangle fan from the entity origin: exact for a polygon around the origin.
    float Area() const override;
    // The mean of `vertices`.
    vector4 Centroid() const override;
    void Collide(manifold& m, const shape& other) const override;
    int32_t GetType() const override { return shapeKind::Polygon; }
};

// The contact record of one body pair.
class manifold
{
public:
    std::shared_ptr<rigidBody> bodyA;
    std::shared_ptr<rigidBody> bodyB;
    std::shared_ptr<transform> transformA;
    std::shared_ptr<transform> transformB;
    float penetration = 0.0f;        // positive when overlapping
    vector4 normal{0, 0, 0, 0};      // unit, from body A to body B
    vector4 contacts[2];             // world points
    uint32_t contactCount = 0;       // valid entries of contacts
    float restitution = 0.0f;
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;

    manifold(std::shared_ptr<rigidBody> a, std::shared_ptr<transform> ta, std::shared_ptr<rigidBody> b,
             std::shared_ptr<transform> tb)
        : bodyA(std::move(a)), bodyB(std::move(b)), transformA(std::move(ta)), transformB(std::move(tb))
    {
    }

    // The solver's set-up for one step (defined with the physics step): no bounce, and
    // each friction mixed as the square root of the two bodies' product.
    void Initialize(float dt);
    // One solver pass over the contacts, from the bodies' motion as the pass begins.
    void ApplyImpulse();
};
