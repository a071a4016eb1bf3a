/*
 * Checks the camera's matrices, its conversions between client pixels and world points, and its
 * visibility test against values worked out by hand. These functions read the globals clientSize,
 * cameraTransform and meshFactory, so the fixture fills them before each test and empties them
 * afterwards. Many conversions are tested as a loop: ToPixels projects a world point with
 * WorldToScreen, and ScreenToWorld must bring the pixel back. The start camera stands at z = -12
 * looking along +z, so a point at world z lies z + 12 in front of it.
 */
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh.h"
#include "engine/windowglobals.h"
#include "math/viewmath.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// The start camera on a 64 x 48 client area; the mesh registry without GPU buffers, for
// the bounds the visibility test reads. Reports go to a list, logs nowhere.
class Camera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The presenter captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { boxes.push_back(text); });
        clientSize = {64, 48};
        cameraTransform = StartCameraTransform();
        meshFactory.Init();
    }
    void TearDown() override
    {
        meshFactory.Clear();
        cameraTransform.reset();
        clientSize = {};
        platform::SetMessageBoxPresenter(nullptr);
    }

    // Client pixels of a world point.
    vector4 ToPixels(const vector4& world)
    {
        // The factors 32 and 24 are half of the 64 x 48 client area, so this is valid only at that
        // size. Clip space (0, 0) becomes pixel (32, 24), and y is flipped because pixels count
        // downwards.
        const vector4 ndc = WorldToScreen(world);
        return {(ndc.x + 1.0f) * 32.0f, (1.0f - ndc.y) * 24.0f, 0.0f, 0.0f};
    }

    testsupport::ScopedWorkingDir logs;
    std::vector<std::string> boxes;
};

void ExpectMatrix(const matrix4& actual, const float (&expected)[4][4], float tolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected[r][c], tolerance) << "row " << r << " column " << c;
}

TEST_F(Camera, ViewAndProjectionMatchHandValues)
{
    // Looking along +z from (0, 0, -12): a translation by +12 along z.
    const float view[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 12, 1}};
    ExpectMatrix(GetViewMatrix(), view);

    // A rolled camera at (3, -2, -12): the picture turns, the axes stay orthonormal.
    cameraTransform->position = {3, -2, -12, 0};
    cameraTransform->rotation = kPi / 2;
    // The last row is the negated position (-3, 2, 12) turned by the rotation block above it: x
    // becomes 2 and y becomes 3.
    const float rolled[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {2, 3, 12, 1}};
    ExpectMatrix(GetViewMatrix(), rolled);

    // The cotangent of half the vertical field of view, which is 45 degrees here; h is about
    // 2.414.
    const float h = 1.0f / std::tan(kPi / 8);
    // This is far / (far - near) for planes at 1 and 1000. Depth is (z * q - q) / z, which gives 0
    // at z = 1 and 1 at z = 1000.
    const float q = 1000.0f / 999.0f;
    const float projection[4][4] = {{h * 48 / 64, 0, 0, 0}, {0, h, 0, 0}, {0, 0, q, 1}, {0, 0, -q, 0}};
    ExpectMatrix(GetProjectionMatrix(), projection);

    // The aspect ratio is read at every call.
    clientSize = {100, 50};
    // The x scale is h * height / width, here h * 50 / 100.
    EXPECT_NEAR(GetProjectionMatrix().m[0][0], h / 2, 1e-5f);
}

TEST_F(Camera, AnEmptyClientAreaKeepsTheMatricesFinite)
{
    // Width and height are each zero alone and then together, since either could end up as a
    // divisor in the aspect ratio or in the pixel conversion.
    for (const windowExtent size : {windowExtent{0, 0}, windowExtent{64, 0}, windowExtent{0, 48}})
    {
        clientSize = size;
        const matrix4 p = GetProjectionMatrix();
        for (const auto& row : p.m)
            for (float v : row)
                EXPECT_TRUE(std::isfinite(v)) << size.width << " x " << size.height;
        vector4 s{0, 0, 0, 0};
        const vector4 w = ScreenToWorld(s, {0, 0, 0, 0});
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y)) << size.width << " x " << size.height;
    }
}

TEST_F(Camera, TheOriginIsTheCentreOfTheScreenAtTheDepthOfTwelve)
{
    const vector4 origin = WorldToScreen({0, 0, 0, 0});
    EXPECT_NEAR(origin.x, 0.0f, 1e-6f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-6f);
    // The origin is 12 in front of the camera, where the depth is already about 0.918: most of the
    // depth range is spent close to the near plane.
    EXPECT_NEAR(origin.z, ScreenDepth(12.0f), 1e-6f);
    EXPECT_EQ(origin.w, 1.0f);
    // The depth of a distance is what the projection gives it: 0 at the near plane, 1 at
    // the far plane.
    EXPECT_NEAR(ScreenDepth(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ScreenDepth(1000.0f), 1.0f, 1e-6f);
    // World z = 988 is 1000 in front of the camera, exactly on the far plane.
    EXPECT_NEAR(WorldToScreen({0, 0, 988, 0}).z, 1.0f, 1e-5f);

    vector4 centre{32, 24, 0, 0};
    const vector4 back = ScreenToWorld(centre, {0, 0, 0, 0});
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
    EXPECT_NEAR(back.w, 1.0f, 1e-6f);
}

// Screen y runs down, world y up, and the screen's right is world +x.
TEST_F(Camera, ConversionsRoundTripWithTheAxesTheRightWayRound)
{
    struct probe
    {
        vector4 world;
        float rotation;
        bool right, up; // where the point lies on the screen relative to the centre
    };
    const probe probes[] = {
        {{2, 1, 0, 0}, 0, true, true},
        {{-3, 2, 5, 0}, 0, false, true},
        {{1.5f, -2, -4, 0}, 0, true, false},
        // A quarter turn of the camera puts world +x on the screen's vertical axis.
        {{1, 0, 0, 0}, kPi / 2, false, false},
    };
    for (const probe& p : probes)
    {
        cameraTransform->rotation = p.rotation;
        const vector4 ndc = WorldToScreen(p.world);
        // After the quarter turn the point lies on the vertical axis, where the sign of x would be
        // mere rounding noise, so this probe is checked here and its right and up flags are not
        // used. World +x maps to view -y, hence a negative y.
        if (p.rotation != 0)
        {
            EXPECT_NEAR(ndc.x, 0.0f, 1e-6f);
            EXPECT_LT(ndc.y, 0.0f);
            continue;
        }
        EXPECT_EQ(ndc.x > 0, p.right);
        EXPECT_EQ(ndc.y > 0, p.up);
        vector4 s = ToPixels(p.world);
        const vector4 back = ScreenToWorld(s, p.world);
        EXPECT_NEAR(back.x, p.world.x, 1e-3f);
        EXPECT_NEAR(back.y, p.world.y, 1e-3f);
        EXPECT_NEAR(back.z, p.world.z, 1e-3f);
        // The screen point is passed by reference and its z, zero on entry, is overwritten with
        // the depth of the reference point's plane.
        EXPECT_NEAR(s.z, ScreenDepth(p.world.z + 12.0f), 1e-6f) << "the screen point takes the depth used";
    }
}

TEST_F(Camera, ScreenToWorldLandsOnTheReferencePlane)
{
    vector4 s{10, 40, 0, 0};
    // Only the z of the reference point picks the plane, at 3 + 12 = 15 from the camera. Pixel
    // (10, 40) is left of and below the centre (32, 24), so x and y come out negative although the
    // reference x is 7.
    const vector4 w = ScreenToWorld(s, {7, -3, 3, 0});
    EXPECT_NEAR(w.z, 3.0f, 1e-3f);
    EXPECT_NEAR(s.z, ScreenDepth(15.0f), 1e-6f);
    EXPECT_LT(w.x, 0.0f);
    EXPECT_LT(w.y, 0.0f);
}

// A camera wheeled up to or past the plane gives finite points, never infinities or NaNs.
TEST_F(Camera, ScreenToWorldStaysFiniteWhenTheCameraReachesThePlane)
{
    // The plane at z = 3 is then 3 in front of the camera, exactly at it, and 17 behind it.
    for (float cameraZ : {0.0f, 3.0f, 20.0f})
    {
        cameraTransform->position.z = cameraZ;
        vector4 s{40, 10, 0, 0};
        const vector4 w = ScreenToWorld(s, {0, 0, 3, 0});
        EXPECT_TRUE(std::isfinite(s.z)) << cameraZ;
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z)) << cameraZ;

        auto t = std::make_shared<transform>();
        t->position = {0, 0, 3, 0};
        vector4 s2{40, 10, 0, 0};
        const vector4 local = ScreenToWorldAtTransform(s2, t);
        EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y)) << cameraZ;
    }
}

TEST_F(Camera, ScreenToWorldAtTransformGivesTheTransformsLocalPoint)
{
    auto t = std::make_shared<transform>();
    t->position = {2, 1, 0, 0};
    t->scale = {4, 2, 1, 0};
    // Position and scale were written directly, so the flag is needed to have the cached world
    // matrix rebuilt.
    t->dirty = true;

    vector4 centre = ToPixels({2, 1, 0, 0});
    vector4 local = ScreenToWorldAtTransform(centre, t);
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);

    // World x = 4 is 2 to the right of the transform's centre; divided by its scale of 4 that is
    // 0.5 in local units.
    vector4 rightEdge = ToPixels({4, 1, 0, 0});
    local = ScreenToWorldAtTransform(rightEdge, t);
    EXPECT_NEAR(local.x, 0.5f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_EQ(t->position.x, 2.0f) << "the transform itself is not changed";
    EXPECT_EQ(t->scale.z, 1.0f);

    // A flat transform (scale z 0) converts as one of scale z 1.
    auto flat = std::make_shared<transform>(*t);
    // A zero scale makes the world matrix singular, so it has no inverse to convert with. The
    // substitute scale must not be written back, which the last check on flat confirms.
    flat->scale.z = 0;
    vector4 again = ToPixels({4, 1, 0, 0});
    const vector4 flatLocal = ScreenToWorldAtTransform(again, flat);
    EXPECT_NEAR(flatLocal.x, 0.5f, 1e-3f);
    EXPECT_NEAR(flatLocal.y, 0.0f, 1e-3f);
    EXPECT_EQ(flat->scale.z, 0.0f);

    // No transform: the world point on z = 0.
    vector4 s = ToPixels({-3, 2, 0, 0});
    const vector4 world = ScreenToWorldAtTransform(s, nullptr);
    EXPECT_NEAR(world.x, -3.0f, 1e-3f);
    EXPECT_NEAR(world.y, 2.0f, 1e-3f);
    EXPECT_NEAR(s.z, ScreenDepth(12.0f), 1e-6f);
}

TEST_F(Camera, SetCameraTargetMovesOnlyXAndY)
{
    // The flag starts cleared so that the checks can tell a call that does nothing from one that
    // moves the camera.
    cameraTransform->dirty = false;
    SetCameraTarget(nullptr);
    EXPECT_EQ(cameraTransform->position.x, 0.0f);
    EXPECT_FALSE(cameraTransform->dirty);

    const vector4 target{5, 7, 100, 0};
    SetCameraTarget(&target);
    EXPECT_EQ(cameraTransform->position.x, 5.0f);
    EXPECT_EQ(cameraTransform->position.y, 7.0f);
    // The target's z of 100 is ignored; taking it over would carry the camera past the scene.
    EXPECT_EQ(cameraTransform->position.z, -12.0f);
    EXPECT_EQ(cameraTransform->position.w, 0.0f);
    EXPECT_TRUE(cameraTransform->dirty);
    EXPECT_NEAR(WorldToScreen({5, 7, 0, 0}).x, 0.0f, 1e-6f);
}

TEST_F(Camera, IsCulledKeepsWhatTouchesTheView)
{
    struct placement
    {
        const char* what;
        vector4 position;
        vector4 scale;
        int32_t coordSystem;
        const char* handlerMesh;
        const char* rendererMesh;
        bool culled;
    };
    // At distance 12 the view reaches 12 * tan(22.5 degrees), about 4.97, up and down, and 4/3 of
    // that, about 6.63, to each side. The square at x = -6.63 therefore has its centre on the left
    // edge, and the arrow at -18 reaches -4, which is inside. The screen-space case shows that
    // only world placements are culled by position.
    const placement cases[] = {
        {"centre", {0, 0, 0, 0}, {1, 1, 1, 1}, coordinateSystem::World, "", "unitSquare", false},
        {"far to the left", {-40, 0, 0, 0}, {1, 1, 1, 1}, coordinateSystem::World, "", "unitSquare", true},
        {"far above", {0, 30, 0, 0}, {1, 1, 1, 1}, coordinateSystem::World, "", "unitSquare", true},
        {"half inside the left edge",
         {-6.63f, 0, 0, 0},
         {2, 2, 1, 1},
         coordinateSystem::World,
         "",
         "unitSquare",
         false},
        {"behind the camera", {0, 0, -20, 0}, {1, 1, 1, 1}, coordinateSystem::World, "", "unitSquare", true},
        {"beyond the far plane",
         {0, 0, 1200, 0},
         {1, 1, 1, 1},
         coordinateSystem::World,
         "",
         "unitSquare",
         true},
        {"screen space far away",
         {-40, 0, 0, 0},
         {1, 1, 1, 1},
         coordinateSystem::Screen,
         "",
         "unitSquare",
         false},
        // The handler's mesh replaces the renderer's: the arrow reaches 14 units right.
        {"arrow reaching into view",
         {-18, 0, 0, 0},
         {1, 1, 1, 1},
         coordinateSystem::World,
         "arrow",
         "unitSquare",
         false},
        {"square where the arrow would reach",
         {-18, 0, 0, 0},
         {1, 1, 1, 1},
         coordinateSystem::World,
         "",
         "unitSquare",
         true},
    };
    for (const placement& c : cases)
    {
        transform t;
        t.position = c.position;
        t.scale = c.scale;
        t.coordSystem = c.coordSystem;
        t.dirty = true;
        EXPECT_EQ(IsCulled(t, c.handlerMesh, c.rendererMesh), c.culled) << c.what;
    }
    // An empty handler mesh means that the renderer's mesh is used; it is not looked up as a name,
    // so nothing is reported.
    EXPECT_TRUE(boxes.empty());
}

// A name the registry does not hold is reported once and never culled.
TEST_F(Camera, IsCulledNeverCullsAnUnknownMesh)
{
    transform t;
    // Far outside the view, so only the unknown mesh can be the reason for keeping it.
    t.position = {-400, 0, 0, 0};
    EXPECT_FALSE(IsCulled(t, "", "noSuchMesh"));
    // The unknown handler mesh still takes precedence: the valid renderer mesh is not used as a
    // fallback, or the result would be true.
    EXPECT_FALSE(IsCulled(t, "noSuchMesh", "unitSquare"));
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the message.
    EXPECT_EQ(boxes[0].rfind("the mesh you tried to get does not exist", 0), 0u) << boxes[0];
}

TEST_F(Camera, IsCulledRebuildsADirtyWorldMatrix)
{
    transform t;
    // Builds and caches the matrix at the origin, which is in view, so a visibility test that used
    // the stale matrix would return false.
    t.GetWorld();
    t.position = {-40, 0, 0, 0}; // moved without a rebuild: the cached matrix is stale
    t.dirty = true;
    EXPECT_TRUE(IsCulled(t, "", "unitSquare"));
    EXPECT_FALSE(t.dirty);
    EXPECT_EQ(t.world.m[3][0], -40.0f);
}

} // namespace
