/*
 * Turns transforms and colours into the per-instance records meant for the GPU and compares them,
 * number by number, with hand-worked rows. The fixture installs a drawing state that has no GPU
 * buffers, so an upload still fills the staging vectors but returns false, and the tests read
 * those vectors. The first test skips the upload and calls PrepareInstanceTransform before
 * MakeInstanceRecord. The installed drawing pointer and clientSize are global, so TearDown resets
 * both before the fixture's drawing object dies.
 */
#include "engine/component/renderer/renderer.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/instancerecords.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/windowglobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265f;

// A drawing state without GPU buffers: uploads fill the staging records and then report
// that nothing can be drawn.
class InstanceRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size sets the aspect that screen-space copies are corrected by: an x scale is
        // multiplied by 1080 / 1920 = 0.5625.
        clientSize = {1920, 1080};
        SetInstancedDrawing(&drawing);
    }
    void TearDown() override
    {
        SetInstancedDrawing(nullptr);
        clientSize = {};
    }

    static renderInstance Instance(const vector4& position, float rotation, const vector4& scale,
                                   int32_t coordSystem, const vector4& color = {0.1f, 0.2f, 0.3f, 0.4f})
    {
        renderInstance i;
        i.transform.position = position;
        i.transform.rotation = rotation;
        i.transform.scale = scale;
        i.transform.coordSystem = coordSystem;
        i.transform.dirty = true;
        i.color = color;
        return i;
    }

    instancedDrawing drawing;
};

void ExpectRow(const float (&row)[4], std::array<float, 4> expected, const std::string& what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(row[i], expected[i], 1e-6f) << what << " [" << i << "]";
}

TEST_F(InstanceRecords, WorldRowsAreTheColumnsOfTheWorldMatrix)
{
    // With a quarter turn and an x scale of 2, local x maps to (0, 2) and local y to (-1, 0).
    // These are the first two columns of the expected rows, and the position fills the fourth.
    transform t = Instance({3, 4, 5, 0}, kPi / 2, {2, 1, 1, 1}, coordinateSystem::World).transform;
    PrepareInstanceTransform(t, 16.0f / 9.0f);
    const instanceRecord r = MakeInstanceRecord(t, {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectRow(r.world[0], {0, -1, 0, 3}, "WORLD0");
    ExpectRow(r.world[1], {2, 0, 0, 4}, "WORLD1");
    ExpectRow(r.world[2], {0, 0, 1, 5}, "WORLD2");
    ExpectRow(r.world[3], {0, 0, 0, 1}, "WORLD3");
    ExpectRow(r.colorInst, {0.1f, 0.2f, 0.3f, 0.4f}, "COLORINST");
    ExpectRow(r.coordSys, {0, 0, 0, 0}, "COORDSYS");

    // A point through the rows is the point through the matrix: (1, 0) of the local
    // square lands two units up from the position.
    const float p[4] = {1, 0, 0, 1};
    float world[4];
    for (int j = 0; j < 4; ++j)
        world[j] = r.world[j][0] * p[0] + r.world[j][1] * p[1] + r.world[j][2] * p[2] + r.world[j][3] * p[3];
    EXPECT_NEAR(world[0], 3.0f, 1e-6f);
    EXPECT_NEAR(world[1], 6.0f, 1e-6f);
}

TEST_F(InstanceRecords, ScreenSpaceCopiesLoseTheirDepthAndTheAspect)
{
    const std::vector<renderInstance> instances{
        Instance({0.5f, -0.5f, 3, 0}, 0, {0.2f, 0.2f, 1, 1}, coordinateSystem::Screen),
        Instance({0.5f, -0.5f, 3, 0}, 0, {0.2f, 0.2f, 1, 1}, coordinateSystem::World),
    };
    shaderHandler handler;
    EXPECT_FALSE(handler.UploadInstances(instances, 2)) << "no buffer: nothing to draw";
    // The size is asserted first because the records are then indexed directly.
    ASSERT_GE(drawing.instanceStaging.size(), 2u);

    const instanceRecord& screen = drawing.instanceStaging[0];
    // 0.2 * 0.5625 = 0.1125 in x, while y keeps 0.2. The world-space twin below differs in its
    // coordinate system alone, so it shows that neither change touches world instances.
    ExpectRow(screen.world[0], {0.2f * 1080 / 1920, 0, 0, 0.5f}, "screen WORLD0");
    ExpectRow(screen.world[1], {0, 0.2f, 0, -0.5f}, "screen WORLD1");
    ExpectRow(screen.world[2], {0, 0, 1, 0}, "screen WORLD2: depth 0");
    ExpectRow(screen.coordSys, {1, 0, 0, 0}, "screen COORDSYS");

    const instanceRecord& world = drawing.instanceStaging[1];
    ExpectRow(world.world[0], {0.2f, 0, 0, 0.5f}, "world WORLD0");
    ExpectRow(world.world[2], {0, 0, 1, 3}, "world WORLD2");

    // The caller's instances are not changed.
    EXPECT_EQ(instances[0].transform.position.z, 3.0f);
    EXPECT_FLOAT_EQ(instances[0].transform.scale.x, 0.2f);
}

TEST_F(InstanceRecords, ACountBeyondTheInstancesReadsOnlyThoseThere)
{
    // The usable count is the smaller of the request and the vector's size: 1000 gives 3, and 2
    // gives 2.
    const std::vector<renderInstance> instances(3, Instance({0, 0, 0, 0}, 0, {1, 1, 1, 1}, 0));
    shaderHandler handler;
    handler.UploadInstances(instances, 1000);
    EXPECT_EQ(drawing.instanceStaging.size(), 3u);
    EXPECT_EQ(DrawableCount(instances, 1000), 3u);
    EXPECT_EQ(DrawableCount(instances, 2), 2u);
}

// One texture matrix for the whole draw, from the first instance; the scale lock keeps
// the first instance's scale for good.
TEST_F(InstanceRecords, TexturedRecordsShareTheFirstInstancesTextureMatrix)
{
    std::vector<renderInstance> particles;
    // Scales and positions vary with i, so a texture matrix taken from any record's own scale
    // would show up in the loop below.
    for (int i = 0; i < 40; ++i)
        particles.push_back(Instance({float(i), 0, 0, 0}, 0, {1.0f + i, 2, 1, 1}, coordinateSystem::World));
    particles[0].transform.scale = {3, 2, 1, 1};

    textureShaderHandler handler(ShadingType::Texture);
    handler.texLockScale = true;
    renderer r;
    EXPECT_FALSE(handler.UploadTexturedInstances(r, particles, 40));
    ASSERT_GE(drawing.texturedInstanceStaging.size(), 40u);
    EXPECT_FALSE(handler.textureScale != (vector4{3, 2, 1, 1}));
    for (int i = 0; i < 40; ++i)
    {
        const texturedInstanceRecord& record = drawing.texturedInstanceStaging[i];
        ExpectRow(record.texTrans[0], {3, 0, 0, 0}, "TEXTRANS0 of " + std::to_string(i));
        ExpectRow(record.texTrans[1], {0, 2, 0, 0}, "TEXTRANS1 of " + std::to_string(i));
        // The world rows stay per instance even though the texture rows are shared.
        EXPECT_FLOAT_EQ(record.world[0][3], float(i));
    }

    // The lock reads the scale before the screen-space adjustment.
    particles[0].transform.coordSystem = coordinateSystem::Screen;
    // With the lock still on, a new upload takes the new first scale. The texture scale must be 4,
    // not the adjusted 4 * 0.5625 = 2.25, which belongs in the world row.
    particles[0].transform.scale = {4, 1, 1, 1};
    handler.UploadTexturedInstances(r, particles, 1);
    EXPECT_FALSE(handler.textureScale != (vector4{4, 1, 1, 1}));
    EXPECT_NEAR(drawing.texturedInstanceStaging[0].world[0][0], 4.0f * 1080 / 1920, 1e-5f);
}

} // namespace
