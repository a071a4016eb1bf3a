/*
 * Checks the geometry that collision relies on: building a hull from loose points, placing
 * vertices and normals by the model transform, copying, area and centroid, and a circle's derived
 * radius. The polygon tests change the model vertices or the model transform, call
 * UpdateWorldVertices, and only then read the placed lists; without that call the lists would
 * still describe the earlier state. Values that pass through unchanged are compared exactly, those
 * that went through a rotation within a tolerance.
 */
#include "math/polygonshape.h"

#include "tests/math/shapetestsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using shapetest::ExpectEqual4;
using shapetest::ExpectNear4;

namespace
{
// Corners and edge midpoints of the unit square. The coordinates are exact in float, so hull
// results can be compared exactly and the midpoints are truly collinear with the corners.
const vector4 TL{-0.5f, 0.5f, 0, 0};
const vector4 BL{-0.5f, -0.5f, 0, 0};
const vector4 BR{0.5f, -0.5f, 0, 0};
const vector4 TR{0.5f, 0.5f, 0, 0};
const vector4 L{-0.5f, 0.0f, 0, 0};
const vector4 B{0.0f, -0.5f, 0, 0};
const vector4 R{0.5f, 0.0f, 0, 0};
const vector4 T{0.0f, 0.5f, 0, 0};

// Points on the unit circle, counter-clockwise from (1, 0). None lies inside the hull of the
// others, so inner points cannot bring the count below the vertex limit.
std::vector<vector4> PointsOnCircle(int count)
{
    std::vector<vector4> points;
    for (int i = 0; i < count; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / count;
        points.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0, 0});
    }
    return points;
}
} // namespace

TEST(PolygonHull, OrdersPointsIntoTheCounterClockwiseHullFromTheLeftmostTopPoint)
{
    // The hull starts at the smallest x, and at the higher point where two share it: TL rather
    // than BL. The triangle has a single leftmost point, so it starts at (-1, -1).
    struct Case
    {
        const char* name;
        std::vector<vector4> points;
        std::vector<vector4> hull; // empty: the points are rejected
    } cases[] = {
        {"counter-clockwise square", {BL, BR, TR, TL}, {TL, BL, BR, TR}},
        {"clockwise square", {TR, BR, BL, TL}, {TL, BL, BR, TR}},
        {"square with an interior point", {{0.1f, 0.2f, 0, 0}, TR, BL, TL, BR}, {TL, BL, BR, TR}},
        {"triangle", {{0, 1, 0, 0}, {-1, -1, 0, 0}, {1, -1, 0, 0}}, {{-1, -1, 0, 0}, {1, -1, 0, 0}, {0, 1, 0, 0}}},
        // Of collinear points the one met first in input order becomes the hull vertex,
        // so midpoints given before the corners stay on the hull.
        {"corners before edge midpoints", {TL, BL, BR, TR, L, B, R, T}, {TL, BL, BR, TR}},
        {"edge midpoints before corners", {L, B, R, T, TL, BL, BR, TR}, {TL, L, BL, B, BR, R, TR, T}},
        {"exact duplicates are dropped", {TL, TL, BL, BR, BR, TR, TL}, {TL, BL, BR, TR}},
        {"three collinear points", {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}}, {}},
        {"two points", {BL, TR}, {}},
        {"no points", {}, {}},
        {"one point repeated", {BL, BL, BL, BL}, {}},
        {"65 points", PointsOnCircle(65), {}},
    };
    for (const auto& c : cases)
    {
        polygon p;
        // The default square's vertices, which a rejected set of points must leave as they were.
        const std::vector<vector4> before = p.modelVertices;
        const bool accepted = p.SetVertices(c.points);
        EXPECT_EQ(accepted, !c.hull.empty()) << c.name;
        const std::vector<vector4>& expected = c.hull.empty() ? before : c.hull;
        ASSERT_EQ(p.modelVertices.size(), expected.size()) << c.name;
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectEqual4(p.modelVertices[i], expected[i], std::string(c.name) + " vertex " + std::to_string(i));
    }
}

TEST(PolygonHull, SixtyFourPointsAreTheMost)
{
    polygon p;
    ASSERT_TRUE(p.SetVertices(PointsOnCircle(cMaxPolyVertexCount)));
    p.UpdateWorldVertices();
    EXPECT_EQ(p.GetVertexCount(), 64u);
    EXPECT_TRUE(p.IsWellFormed());
}

TEST(Polygon, DefaultIsTheUnitSquareWithOutwardNormals)
{
    const polygon p;
    EXPECT_EQ(p.GetType(), 2);
    EXPECT_EQ(p.shapeType, 2);
    const vector4 vertices[] = {TL, BL, BR, TR};
    // Normal i belongs to the edge from vertex i to the next one: TL to BL is the left side, so
    // normal 0 is (-1, 0).
    const vector4 normals[] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
    ASSERT_EQ(p.modelVertices.size(), 4u);
    ASSERT_EQ(p.vertices.size(), 4u);
    ASSERT_EQ(p.normals.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        ExpectEqual4(p.modelVertices[i], vertices[i], "model vertex " + std::to_string(i));
        ExpectEqual4(p.vertices[i], vertices[i], "vertex " + std::to_string(i));
        ExpectEqual4(p.normals[i], normals[i], "normal " + std::to_string(i));
    }
    EXPECT_TRUE(p.IsWellFormed());
}

TEST(Polygon, ModelTransformPlacesVerticesAndNormalsTogether)
{
    polygon p;
    p.modelTransform.position = {1, 2, 0.5f, 0.25f};
    p.modelTransform.rotation = std::numbers::pi_v<float> / 2;
    p.modelTransform.scale = {2, 1, 1, 1}; // edited in place, as the editor does: the flag stays clear
    p.UpdateWorldVertices();
    p.UpdateWorldVertices(); // rebuilding again must not grow the normals
    ASSERT_EQ(p.vertices.size(), 4u);
    ASSERT_EQ(p.normals.size(), 4u);
    // (-0.5, 0.5) scaled to (-1, 0.5), turned a quarter to (-0.5, -1), moved by (1, 2).
    ExpectNear4(p.vertices[0], {0.5f, 1.0f, 0.5f, 0.25f}, 1e-6f, "vertex 0");
    // (0.5, -0.5) scaled to (1, -0.5), turned to (0.5, 1), moved to (1.5, 3).
    ExpectNear4(p.vertices[2], {1.5f, 3.0f, 0.5f, 0.25f}, 1e-6f, "vertex 2");
    // The first edge now runs along +x, so its outward normal points down.
    ExpectNear4(p.normals[0], {0, -1, 0, 0}, 1e-6f, "normal 0");
    ExpectNear4(p.normals[1], {1, 0, 0, 0}, 1e-6f, "normal 1");
    EXPECT_TRUE(p.IsWellFormed());

    // Every x becomes 0 before the turn, so two of the edges have no length and no direction for a
    // normal.
    p.modelTransform.scale = {0, 1, 1, 1}; // collapses the square onto a line
    p.UpdateWorldVertices();
    EXPECT_FALSE(p.IsWellFormed());
}

TEST(Polygon, CopyFromTakesTheModelVerticesAndRebuildsThePlacedLists)
{
    polygon source;
    // The hull reorders these to (0, 2), (0, 0), (2, 0), as two points share the smallest x and
    // the higher one leads. That is why the target's first placed vertex is (10, 2).
    ASSERT_TRUE(source.SetVertices(std::vector<vector4>{{0, 0, 0, 0}, {2, 0, 0, 0}, {0, 2, 0, 0}}));
    source.UpdateWorldVertices();

    polygon target;
    target.modelTransform.position = {10, 0, 0, 0};
    target.CopyFrom(source);
    ASSERT_EQ(target.modelVertices.size(), 3u);
    ASSERT_EQ(target.vertices.size(), 3u);
    ASSERT_EQ(target.normals.size(), 3u);
    // The target keeps its own model transform.
    ExpectEqual4(target.vertices[0], {10, 2, 0, 0}, "placed first vertex");
    EXPECT_TRUE(target.IsWellFormed());

    target.CopyFrom(target); // copying onto itself changes nothing
    EXPECT_EQ(target.vertices.size(), 3u);
}

TEST(Polygon, AreaIsTheFanFromTheEntityOriginAndCentroidTheVertexMean)
{
    // The triangles from the origin to each edge are summed without regard to sign. For the square
    // moved to x = 2 they are 0.75, 0.25, 1.25 and 0.25; with the near edge's 0.75 subtracted the
    // sum would be the true area of 1.
    struct Case
    {
        const char* name;
        vector4 modelPosition;
        float area;
        vector4 centroid;
    } cases[] = {
        {"around the origin", {0, 0, 0, 0}, 1.0f, {0, 0, 0, 0}},
        // The fan from an origin outside the square overcounts: 2.5 rather than 1.
        {"moved off the origin", {2, 0, 0, 0}, 2.5f, {2, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        polygon p;
        p.modelTransform.position = c.modelPosition;
        p.UpdateWorldVertices();
        EXPECT_FLOAT_EQ(p.Area(), c.area) << c.name;
        ExpectNear4(p.Centroid(), c.centroid, 1e-6f, c.name);
    }
}

TEST(Circle, ScaledRadiusAndOffsetComeFromTheModelTransform)
{
    const circle byDefault;
    EXPECT_EQ(byDefault.GetType(), 1);
    EXPECT_EQ(byDefault.shapeType, 1);
    EXPECT_FLOAT_EQ(byDefault.radius, 1.0f);
    EXPECT_FLOAT_EQ(byDefault.scaledRadius, 0.5f);
    EXPECT_FLOAT_EQ(byDefault.Area(), 3.1415927f * 0.25f);

    transform model;
    model.position = {1, 2, 0, 0};
    model.scale = {2, 3, 1, 1};
    // The scaled radius is half of radius times the x scale: 1.5 * 2 / 2 = 1.5, where the y scale
    // would give 2.25. The model position shows up in GetOffset, while Centroid stays at zero.
    const circle placed(1.5f, model);
    EXPECT_FLOAT_EQ(placed.scaledRadius, 1.5f);
    ExpectEqual4(placed.GetOffset(), {1, 2, 0, 0}, "offset");
    ExpectEqual4(placed.Centroid(), {0, 0, 0, 0}, "centroid");
}

TEST(Circle, CopyFromTakesRadiiOffsetAndTheModelTransformTheyCameFrom)
{
    transform model;
    model.position = {4, 5, 0, 0};
    model.scale = {2, 2, 1, 1};
    const circle source(3.0f, model);
    circle target;
    target.CopyFrom(source);
    EXPECT_FLOAT_EQ(target.radius, 3.0f);
    EXPECT_FLOAT_EQ(target.scaledRadius, 3.0f);
    ExpectEqual4(target.offset, {4, 5, 0, 0}, "offset");
    ExpectEqual4(target.modelTransform.position, {4, 5, 0, 0}, "model position");
    EXPECT_EQ(target.modelTransform.scale.x, 2.0f);
    // Rebuilding uses the copied model scale: 3 * 2 / 2 = 3. Had the target kept its own scale of
    // 1, this would give 1.5.
    target.RefreshFromModel();
    EXPECT_FLOAT_EQ(target.scaledRadius, 3.0f) << "the copy re-derives what it was given";
}
