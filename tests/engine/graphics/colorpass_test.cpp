#include "engine/graphics/colorshaderhandler.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using rendertest::pixelRect;
using rendertest::rgba;

constexpr float kPi = 3.14159265f;

// An arrow turned a quarter turn points up: a transposed matrix, a flipped y or a lost
// rotation all move its head or its box.
class ColorPass : public rendertest::RenderFixture
{
protected:
    renderer Arrow(const vector4& colour)
    {
        renderer r;
        r.meshID = "arrow";
        r.shaders[ShadingType::Color]->color = colour;
        return r;
    }

    // The box of the pixels whose centres the mesh's triangles cover, each vertex placed
    // by the transform and then `toNdc`: the rasterisation the draw should do.
    template <typename ToNdc> pixelRect PredictedRect(transform t, ToNdc toNdc)
    {
        const matrix4& world = t.GetWorld();
        std::vector<std::pair<float, float>> points;
        for (const vertex& v : *meshFactory.Get("arrow")->vertices)
        {
            const vector4 ndc = toNdc(viewmath::TransformCoord({v.position.x, v.position.y, 0, 1}, world));
            points.emplace_back(PixelX(ndc.x), PixelY(ndc.y));
        }
        pixelRect rect{int(Width()), int(Height()), -1, -1};
        auto edge = [](std::pair<float, float> a, std::pair<float, float> b, float x, float y)
        { return (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first); };
        for (size_t i = 0; i + 2 < points.size(); i += 3)
            for (int y = 0; y < int(Height()); ++y)
                for (int x = 0; x < int(Width()); ++x)
                {
                    const float cx = x + 0.5f, cy = y + 0.5f;
                    const float e0 = edge(points[i], points[i + 1], cx, cy);
                    const float e1 = edge(points[i + 1], points[i + 2], cx, cy);
                    const float e2 = edge(points[i + 2], points[i], cx, cy);
                    if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                    {
                        rect.left = std::min(rect.left, x);
                        rect.right = std::max(rect.right, x);
                        rect.top = std::min(rect.top, y);
                        rect.bottom = std::max(rect.bottom, y);
                    }
                }
        return rect;
    }

    static void ExpectRect(const pixelRect& lit, const pixelRect& predicted)
    {
        ASSERT_FALSE(lit.Empty());
        EXPECT_NEAR(lit.left, predicted.left, 1);
        EXPECT_NEAR(lit.right, predicted.right, 1);
        EXPECT_NEAR(lit.top, predicted.top, 1);
        EXPECT_NEAR(lit.bottom, predicted.bottom, 1);
    }
};

TEST_F(ColorPass, AWorldArrowLightsThePixelsTheCameraPredicts)
{
    renderer r = Arrow({1, 0.5f, 0, 1});
    transform t;
    t.position = {1.3f, -3.1f, 0, 0};
    t.rotation = kPi / 2;
    t.scale = {0.5f, 1.2f, 1, 1};
    ClearScene();
    DrawEntity(r, t);
    const std::vector<float> texels = ReadScene();

    ExpectRect(LitRect(texels), PredictedRect(t, [](const vector4& p) { return WorldToScreen(p); }));

    // The head is at the top: wide near the top, only the shaft near the bottom.
    auto pixelOf = [&](float x, float y)
    {
        const vector4 ndc = WorldToScreen({x, y, 0, 0});
        return Pixel(texels, int(PixelX(ndc.x)), int(PixelY(ndc.y)));
    };
    EXPECT_TRUE(gputest::Near(pixelOf(1.3f, -2.0f), {1, 0.5f, 0, 1})) << "the shaft";
    EXPECT_TRUE(gputest::Near(pixelOf(1.3f + 0.9f, 2.2f), {1, 0.5f, 0, 1})) << "the head's right wing";
    EXPECT_FALSE(Lit(pixelOf(1.3f + 0.9f, -2.0f))) << "beside the shaft";
    // The mesh's own (white) vertex colours do not show: the pass colour does.
    EXPECT_FALSE(Lit(Pixel(texels, 0, 0)));
}

TEST_F(ColorPass, AMovedOrRolledCameraMovesThePicture)
{
    renderer r = Arrow({0, 1, 0, 1});
    transform t;
    t.rotation = kPi / 2;
    t.scale = {0.4f, 1, 1, 1};
    cameraTransform->position = {-1.5f, 0.5f, -10, 0};
    cameraTransform->rotation = 0.4f;
    UpdateViewProjection();
    ClearScene();
    DrawEntity(r, t);
    ExpectRect(LitRect(ReadScene()), PredictedRect(t, [](const vector4& p) { return WorldToScreen(p); }));
}

class ScreenSpaceColorPass : public ColorPass
{
protected:
    uint32_t Width() const override { return 64; }
    uint32_t Height() const override { return 32; }
};

// Screen space: placed in normalized device coordinates, x scale divided by the aspect
// ratio (2 here), at depth 0.
TEST_F(ScreenSpaceColorPass, AScreenArrowIsPlacedInDeviceCoordinatesAtDepthZero)
{
    renderer r = Arrow({1, 1, 1, 1});
    transform t;
    t.coordSystem = coordinateSystem::Screen;
    t.position = {0.2f, -0.7f, 5, 0};
    t.rotation = kPi / 2;
    t.scale = {0.2f, 0.3f, 1, 1};
    ClearScene();
    DrawEntity(r, t);
    const std::vector<float> texels = ReadScene();

    transform expected = t;
    expected.scale.x /= 2.0f;
    expected.position.z = 0;
    expected.dirty = true;
    ExpectRect(LitRect(texels), PredictedRect(expected, [](const vector4& p) { return p; }));

    std::vector<float> depth;
    ASSERT_EQ(context->ReadPixels(*depthTexture, depth), gpu::kOk);
    const vector4 shaft = viewmath::TransformCoord({2, 0, 0, 1}, expected.GetWorld());
    const size_t at = size_t(PixelY(shaft.y)) * Width() + size_t(PixelX(shaft.x));
    ASSERT_LT(at, depth.size());
    EXPECT_TRUE(Lit(Pixel(texels, int(PixelX(shaft.x)), int(PixelY(shaft.y)))));
    EXPECT_NEAR(depth[at], 0.0f, 1e-6f);
}

// Many more records than the first buffer holds: the buffer grows and the last one is drawn.
TEST_F(ColorPass, ADrawBeyondTheBuffersFirstSizeDrawsEveryInstance)
{
    renderer r;
    r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    std::vector<renderInstance> instances(5000);
    for (renderInstance& i : instances)
    {
        i.transform.position = {-5, -3, 0, 0};
        i.transform.scale = {0.5f, 0.5f, 1, 1};
        i.color = {0, 0, 1, 1};
    }
    instances.back().transform.position = {4, 2, 0, 0};
    instances.back().color = {1, 0, 0, 1};
    ClearScene();
    r.shaders[ShadingType::Color]->Draw(r, instances, 5000, 0);
    const std::vector<float> texels = ReadScene();
    const vector4 last = WorldToScreen({4, 2, 0, 0});
    EXPECT_TRUE(gputest::Near(Pixel(texels, int(PixelX(last.x)), int(PixelY(last.y))), {1, 0, 0, 1}));
    EXPECT_GE(drawing.instanceBuffer->GetDesc().byteWidth, 5000u * sizeof(instanceRecord));
    EXPECT_GE(drawing.instanceStaging.size(), 5000u);

    // A smaller draw afterwards still draws.
    ClearScene();
    r.shaders[ShadingType::Color]->Draw(r, instances, 1, 0);
    const vector4 first = WorldToScreen({-5, -3, 0, 0});
    EXPECT_TRUE(gputest::Near(Pixel(ReadScene(), int(PixelX(first.x)), int(PixelY(first.y))), {0, 0, 1, 1}));
}

TEST_F(ColorPass, DrawsWithNothingToDrawWithAreSkipped)
{
    renderer r;
    r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    transform t;
    t.scale = {4, 4, 1, 1};

    // A misspelt mesh: reported once by the registry, nothing drawn, nothing broken.
    r.meshID = "unitSqaure";
    ClearScene();
    DrawEntity(r, t);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("the mesh you tried to get does not exist", 0), 0u) << boxes[0];

    // No instance buffer.
    r.meshID = "unitSquare";
    std::shared_ptr<gpu::Buffer> kept = std::move(drawing.instanceBuffer);
    DrawEntity(r, t);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());
    drawing.instanceBuffer = std::move(kept);

    // No drawing state at all.
    SetInstancedDrawing(nullptr);
    DrawEntity(r, t);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());
    SetInstancedDrawing(&drawing);

    // No instances, or a count of 0: the upload still succeeds and nothing is drawn.
    shaderHandler& pass = *r.shaders[ShadingType::Color];
    EXPECT_TRUE(pass.UploadInstances({}, 0));
    pass.Draw(r, {}, 5, 0);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());

    // And the pass draws once everything is back.
    DrawEntity(r, t);
    EXPECT_FALSE(LitRect(ReadScene()).Empty());
}

TEST_F(ColorPass, UpdateConstantBufferCopiesWhatFits)
{
    EXPECT_FALSE(UpdateConstantBuffer(nullptr, "x", 1));
    std::shared_ptr<gpu::Buffer> buffer = CreateConstantBuffer(16);
    ASSERT_TRUE(buffer);
    const float data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(UpdateConstantBuffer(buffer.get(), data, sizeof data));
}

} // namespace
