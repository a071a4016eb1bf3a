#pragma once
// A body's collision shape placed in the world once for one physics step: the placed and
// block-carried vertices, the turned face normals, a circle's centre and contact radius,
// and a slightly padded bounding box; and the narrow phase over placed shapes, which
// places no vertex and turns no normal again for every pair. The narrow phase over shapes
// and transforms (math/narrowphase.h) places its two shapes and runs this one.
//
// Placing reads x and y of a shape's local geometry (a polygon's vertices and normals, a
// circle's offset) and its scaled radius, and the transform's position, rotation and scale
// (through its rotation-scale block); nothing else.
#include "math/polygonshape.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct placedShape
{
    // shapeKind::Circle or shapeKind::Polygon; Bare for a body that can touch nothing
    // (a transform that is not finite, a polygon the narrow phase cannot use).
    int32_t kind = shapeKind::Bare;

    // Every point the narrow phase could report a contact for lies inside this box. It is
    // padded by a little more than the narrow phase's rounding, so that a pair whose boxes
    // are apart could not touch even through rounding. Unset (`bounded` false) when a
    // bound is not finite. (Kept next to the kind: the pair search reads these alone.)
    bool bounded = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;

    vector4 position{0, 0, 0, 0}; // the entity position

    // Polygon: one entry per vertex, and one per face (face i runs from vertex i to i + 1).
    std::span<const vector4> world;   // each vertex placed under the entity transform
    std::span<const vector4> carried; // each vertex carried by the rotation-scale block alone
    std::span<const vector4> normals; // each face normal turned into the world
    std::span<const vector4> axes;    // the same, scaled to unit x-y length (the separating axes)

    // Circle.
    vector4 centre{0, 0, 0, 0}; // the offset placed under the entity transform
    float radius = 0.0f;        // the contact radius
};

// The arrays placed polygons point into, kept from step to step so that placing a scene
// of the same size again allocates nothing.
class placedShapeStore
{
public:
    // Makes room for `vertexCount` placed vertices in all; every span handed out before is
    // void afterwards.
    void Reset(size_t vertexCount);

    // The next `count` entries of each array, or false when fewer than that are left.
    bool Take(size_t count, std::span<vector4>& world, std::span<vector4>& carried,
              std::span<vector4>& normals, std::span<vector4>& axes);

private:
    std::vector<vector4> world_, carried_, normals_, axes_;
    size_t used_ = 0;
};

// The circle placed under t (t's block is brought up to date).
placedShape PlaceCircle(const circle& c, transform& t);

// The polygon placed under t, its lists taken from `store`.
placedShape PlacePolygon(const polygon& p, transform& t, placedShapeStore& store);

// The outcome of the narrow phase for one pair.
struct placedContact
{
    float penetration = 0.0f;
    vector4 normal{0, 0, 0, 0}; // from the contact's body A to its body B
    vector4 contacts[2];
    uint32_t contactCount = 0;
    // Set when the contact's body A is the pair's second body: a circle meeting a polygon
    // hands the polygon the role of body A.
    bool exchanged = false;
};

// True when the two boxes are apart, so that the narrow phase would find no contact.
inline bool BoundsApart(const placedShape& a, const placedShape& b)
{
    return a.bounded && b.bounded &&
           (a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
}

// shape::Collide of A's shape with B's, on the placed shapes.
void CollidePlaced(const placedShape& a, const placedShape& b, placedContact& out);

// The greatest separation of polygon Q from the faces of polygon P, and its face. Returns
// at once at a separating face (distance > 0). On equal distances the later face wins.
// faceIndex is cNoFace when no distance could be compared (no faces, NaN distances).
float LeastPenetrationPlaced(int32_t& faceIndex, const placedShape& p, const placedShape& q);

// The face of polygon `inc` most opposed to the normal of face `refIndex` of polygon
// `ref`, as two placed points (later face on ties). False when no face could be chosen.
bool IncidentFacePlaced(vector4 face[2], const placedShape& ref, const placedShape& inc, int32_t refIndex);
