/*
 * Pins the vertices and bounds of the registry's built-in meshes, along with the builders behind
 * the magnet ring and the lookup of an unknown name. The global registry is filled before a test
 * and emptied after it, without a device, so vertex lists exist but GPU buffers do not. Error
 * boxes are collected in a vector on the fixture, which lets tests count them. Expected positions
 * are written out by hand or derived from the angle step, the scale and the offsets.
 */
#include "engine/graphics/mesh.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The registry built without a device: the vertices and bounds, no GPU buffers.
class Meshes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before Init, so a box raised while the registry is built is captured too. The
        // callback holds this fixture's address, so TearDown must remove it before the fixture is
        // destroyed.
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { boxes.push_back(text); });
        meshFactory.Init();
    }
    void TearDown() override
    {
        meshFactory.Clear();
        platform::SetMessageBoxPresenter(nullptr);
    }

    // A missing name fails the test but still yields a reference, to a static mesh without
    // vertices, because a function returning a reference cannot return nothing.
    const mesh& Mesh(const std::string& name)
    {
        const std::shared_ptr<mesh>* found = meshFactory.Find(name);
        EXPECT_TRUE(found && *found) << name;
        static const mesh none(nullptr);
        return found && *found ? **found : none;
    }

    testsupport::ScopedWorkingDir logs;
    std::vector<std::string> boxes;
};

TEST_F(Meshes, EveryNamedMeshHasItsVerticesAndBounds)
{
    struct expected
    {
        const char* name;
        size_t vertices;
        float center[3];
        float extents[3];
    };
    // Extents are half sizes: the arrow runs from x = 0 to 14, so its centre and its x extent are
    // both 7. The counts follow from the shapes: 101 is a centre and 100 rim points, 60 is 20
    // triangles, and 48 is the 16 triangles of the magnet frame.
    const expected table[] = {
        {"unitSquare", 6, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"unitSquareGradient", 6, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"unitSquareWireframe", 5, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"unitCircleWireframe", 101, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"unitCircleFilled", 60, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"unitLine", 2, {0, 0, 0}, {0.5f, 0, 0}},
        {"point", 1, {0, 0, 0}, {0, 0, 0}},
        {"arrow", 9, {7, 0, 0}, {7, 1.25f, 0}},
        // The placeholder magnet meshes are built for a zero scale: no ring, finite bounds.
        {"magnetEffectMesh", 48, {0, 0, 0}, {0.5f, 0.5f, 0}},
        {"magnetEffectVectorMesh", 48, {0, 0, 0}, {0.5f, 0.5f, 0}},
    };
    // Compares the totals, so a mesh added to the registry needs its own row here.
    EXPECT_EQ(meshFactory.Entries().size(), std::size(table));
    for (const expected& e : table)
    {
        const mesh& m = Mesh(e.name);
        ASSERT_TRUE(m.vertices);
        EXPECT_EQ(m.vertices->size(), e.vertices) << e.name;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(m.bounds.center[i], e.center[i], 1e-6f) << e.name << " centre " << i;
            EXPECT_NEAR(m.bounds.extents[i], e.extents[i], 1e-6f) << e.name << " extent " << i;
        }
        EXPECT_FALSE(m.vertexBuffer) << "no device, no buffer";
    }
    EXPECT_TRUE(boxes.empty());
}

// Position x and y get a tolerance, since some come from sines and cosines. The remaining values
// are set directly and must match exactly.
void ExpectVertex(const vertex& v, float x, float y, float w, const vector4& color, float u, float t,
                  const std::string& what)
{
    EXPECT_NEAR(v.position.x, x, 1e-6f) << what;
    EXPECT_NEAR(v.position.y, y, 1e-6f) << what;
    EXPECT_EQ(v.position.z, 0.0f) << what;
    EXPECT_EQ(v.position.w, w) << what;
    EXPECT_FALSE(v.color != color) << what;
    EXPECT_EQ(v.texCoord[0], u) << what;
    EXPECT_EQ(v.texCoord[1], t) << what;
}

// Texture coordinates run right and down from the top-left corner: u = x + 0.5 and v = 0.5 - y, so
// (0.5, -0.5) gets (1, 1). Both triangles wind clockwise, which Direct3D treats as front-facing by
// default.
TEST_F(Meshes, SquaresListTheirTrianglesCornerByCorner)
{
    const std::vector<vertex>& square = *Mesh("unitSquare").vertices;
    // TL, BR, BL then TL, TR, BR.
    const float corners[6][4] = {{-0.5f, 0.5f, 0, 0}, {0.5f, -0.5f, 1, 1}, {-0.5f, -0.5f, 0, 1},
                                 {-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 1, 0},  {0.5f, -0.5f, 1, 1}};
    for (int i = 0; i < 6; ++i)
        ExpectVertex(square[i], corners[i][0], corners[i][1], 1, BLUE, corners[i][2], corners[i][3],
                     "square " + std::to_string(i));

    const std::vector<vertex>& gradient = *Mesh("unitSquareGradient").vertices;
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(gradient[i].color != (gradient[i].position.x < 0 ? WHITE : BLACK)) << "gradient " << i;

    const std::vector<vertex>& outline = *Mesh("unitSquareWireframe").vertices;
    // The fifth point repeats the first, which closes the outline when it is drawn as a line
    // strip.
    EXPECT_EQ(outline.front().position.x, outline.back().position.x);
    EXPECT_EQ(outline.front().position.y, outline.back().position.y);
    ExpectVertex(outline[1], 0.5f, 0.5f, 1, BLUE, 1, 0, "outline TR");
}

TEST_F(Meshes, CirclesFollowTheirAnglesClockwise)
{
    const std::vector<vertex>& wire = *Mesh("unitCircleWireframe").vertices;
    ExpectVertex(wire[0], 0, 0, 0, WHITE, 1, 1, "the centre keeps w 0");
    ExpectVertex(wire[1], 0.5f, 0, 1, WHITE, 1, 1, "the first rim point");
    // Clockwise: the second rim point lies below the x axis.
    EXPECT_LT(wire[2].position.y, 0.0f);
    // Rim point n is at index n + 1, and a step is 2 pi / 100. Index 26 is therefore 25 steps, a
    // quarter turn clockwise, at (0, -0.5).
    EXPECT_NEAR(wire[26].position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(wire[26].position.y, -0.5f, 1e-5f);
    // One step short of closing.
    EXPECT_NEAR(wire[100].position.y, 0.5f * std::sin(0.06283186f), 1e-4f);

    const std::vector<vertex>& filled = *Mesh("unitCircleFilled").vertices;
    // Triangle k holds the centre at 3k and its two rim points at 3k + 1 and 3k + 2, so index 3k -
    // 1 is the last rim point of the triangle before. Exact equality there means neighbours share
    // an edge with no gap.
    for (int k = 0; k < 20; ++k)
    {
        const std::string what = "triangle " + std::to_string(k);
        ExpectVertex(filled[3 * k], 0, 0, 1, WHITE, 1, 1, what);
        // Each triangle starts where the one before it ended.
        if (k > 0)
        {
            EXPECT_EQ(filled[3 * k + 1].position.x, filled[3 * k - 1].position.x) << what;
            EXPECT_EQ(filled[3 * k + 1].position.y, filled[3 * k - 1].position.y) << what;
        }
    }
    ExpectVertex(filled[1], 0.5f, 0, 1, WHITE, 1, 1, "first rim point");
    // One step is 2 pi / 20 = 0.314; y is negative because the angles run clockwise.
    EXPECT_NEAR(filled[2].position.x, 0.5f * std::cos(0.31415927f), 1e-6f);
    EXPECT_NEAR(filled[2].position.y, -0.5f * std::sin(0.31415927f), 1e-6f);
}

TEST_F(Meshes, TheArrowPointsAlongX)
{
    const std::vector<vertex>& arrow = *Mesh("arrow").vertices;
    // Six points form a shaft 10 long and 0.5 thick, and the last three a head that runs from x =
    // 10 to the tip at 14.
    const float points[9][2] = {{0, 0.25f},   {10, -0.25f}, {0, -0.25f}, {0, 0.25f},  {10, 0.25f},
                                {10, -0.25f}, {10, 1.25f},  {14, 0},     {10, -1.25f}};
    for (int i = 0; i < 9; ++i)
        ExpectVertex(arrow[i], points[i][0], points[i][1], 1, WHITE, 0, 0, "arrow " + std::to_string(i));

    const std::vector<vertex>& line = *Mesh("unitLine").vertices;
    ExpectVertex(line[0], 0.5f, 0, 1, WHITE, 0, 0, "line start");
    ExpectVertex(line[1], -0.5f, 0, 1, WHITE, 0, 0, "line end");
    ExpectVertex(Mesh("point").vertices->at(0), 0, 0, 1, BLUE, 0, 0, "point");
}

TEST_F(Meshes, TheMagnetFrameSurroundsTheUnitSquare)
{
    const vector4 none{0, 0, 0, 0};
    // The border is the range over the scale: 1 / 2 = 0.5 in x and 1 / 4 = 0.25 in y. Added to the
    // square's half size, this gives the outer corner (-1, 0.75). Indices 0, 3 and 6 are the outer
    // top-left, top-right and bottom-right corners; 12 and 14 are inner ones.
    const std::vector<vector4> p = BuildMagnetFrameCorners({2, 4, 0, 0}, 1.0f, none, none);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_FLOAT_EQ(p[0].x, -1.0f);  // X0
    EXPECT_FLOAT_EQ(p[3].x, 1.0f);   // X3
    EXPECT_FLOAT_EQ(p[0].y, 0.75f);  // Y0
    EXPECT_FLOAT_EQ(p[6].y, -0.75f); // Y3
    // The inner square.
    EXPECT_FLOAT_EQ(p[12].x, -0.5f);
    EXPECT_FLOAT_EQ(p[12].y, 0.5f);
    EXPECT_FLOAT_EQ(p[14].x, 0.5f);
    EXPECT_FLOAT_EQ(p[14].y, -0.5f);

    // Offsets: the inner one pulls both edges in, the outer one widens the ring.
    const std::vector<vector4> q =
        BuildMagnetFrameCorners({1, 1, 0, 0}, 0.5f, {0.25f, 0, 0, 0}, {0.1f, 0.2f, 0, 0});
    // The third argument is the outer offset and the fourth the inner one. The left edge comes to
    // 0.1 - 0.5 - 0.25 - 0.5 = -1.15 and the top edge to 0.5 - 0.2 + 0 + 0.5 = 0.8.
    EXPECT_FLOAT_EQ(q[0].x, 0.1f - 0.5f - 0.25f - 0.5f);
    EXPECT_FLOAT_EQ(q[12].x, 0.1f - 0.5f);
    EXPECT_FLOAT_EQ(q[12].y, 0.5f - 0.2f);
    EXPECT_FLOAT_EQ(q[0].y, 0.5f - 0.2f + 0.0f + 0.5f);

    // A zero or negative scale axis: finite points, no ring along a zero axis.
    const std::vector<vector4> flat = BuildMagnetFrameCorners({0, -2, 0, 0}, 1.0f, none, none);
    // The zero axis gets no border instead of a division by zero, so x stays at -0.5. On the other
    // axis 1 / |-2| = 0.5 gives y = 1.
    EXPECT_FLOAT_EQ(flat[0].x, -0.5f);
    EXPECT_FLOAT_EQ(flat[0].y, 1.0f);
    for (const vector4& corner : flat)
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
}

// Both builders place the same corners and differ in their texture coordinates: one keeps the sign
// of the outward direction, the other its absolute value. Since inner points carry (0, 0) and
// WHITE and outer ones BLACK, interpolation across the ring yields a direction that grows outwards
// and a colour that fades.
TEST_F(Meshes, TheMagnetMeshesCarryTheOutwardDirection)
{
    const vector4 none{0, 0, 0, 0};
    const auto vectors = MakeMagnetEffectVectorMesh({2, 4, 0, 0}, 1.0f, none, none);
    const auto plain = MakeMagnetEffectMesh({2, 4, 0, 0}, 1.0f, none, none);
    ASSERT_EQ(vectors->vertices->size(), 48u);
    const std::vector<vector4> p = BuildMagnetFrameCorners({2, 4, 0, 0}, 1.0f, none, none);
    // The first triangles are (0, 12, 11) and (0, 1, 12); the last (11, 12, 15).
    const int expectedPoints[] = {0, 12, 11, 0, 1, 12};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ((*vectors->vertices)[i].position.x, p[expectedPoints[i]].x) << i;
        EXPECT_EQ((*vectors->vertices)[i].position.y, p[expectedPoints[i]].y) << i;
    }
    // Index 47 is the last corner of the last triangle.
    EXPECT_EQ((*vectors->vertices)[47].position.x, p[15].x);

    // P0 (top-left outer corner): BLACK, (-1, 1) signed and (1, 1) unsigned; P12 inner: WHITE, (0, 0).
    const vertex& outer = (*vectors->vertices)[0];
    EXPECT_FALSE(outer.color != BLACK);
    EXPECT_EQ(outer.texCoord[0], -1.0f);
    EXPECT_EQ(outer.texCoord[1], 1.0f);
    EXPECT_EQ((*plain->vertices)[0].texCoord[0], 1.0f);
    const vertex& inner = (*vectors->vertices)[1];
    EXPECT_FALSE(inner.color != WHITE);
    EXPECT_EQ(inner.texCoord[0], 0.0f);
    // P11 (left edge): (-1, 0) and (1, 0).
    EXPECT_EQ((*vectors->vertices)[2].texCoord[0], -1.0f);
    EXPECT_EQ((*vectors->vertices)[2].texCoord[1], 0.0f);
    EXPECT_EQ((*plain->vertices)[2].texCoord[0], 1.0f);
    // The extents reach the outer corner, not the unit square, so the bounds enclose the whole
    // ring.
    EXPECT_FLOAT_EQ(vectors->bounds.extents[0], 1.0f);
    EXPECT_FLOAT_EQ(vectors->bounds.extents[1], 0.75f);
}

TEST_F(Meshes, AnUnknownNameIsReportedOnceAndHeldEmpty)
{
    const std::shared_ptr<mesh>& first = meshFactory.Get("noSuchMesh");
    EXPECT_FALSE(first);
    const std::shared_ptr<mesh>& second = meshFactory.Get("noSuchMesh");
    // Equal addresses show that the first miss stored an empty entry under that name and the
    // second call found it, which is why no second box appears.
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the message is left open.
    EXPECT_EQ(boxes[0].rfind("the mesh you tried to get does not exist", 0), 0u) << boxes[0];
    EXPECT_TRUE(meshFactory.Get("unitSquare"));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(Meshes, AnEmptyVertexListHasZeroBounds)
{
    // With no points there is no minimum or maximum, so the bounds must come out as zeros, not as
    // the starting values of a search.
    const mesh empty(std::make_shared<std::vector<vertex>>());
    EXPECT_EQ(empty.bounds.extents[0], 0.0f);
    EXPECT_EQ(empty.bounds.center[1], 0.0f);
    EXPECT_FALSE(empty.vertexBuffer);
}

} // namespace
