// The MagnetDemo fixture level, found through the level list and drawn whole through the
// real frame with the shipped warp parameters: each of its effects must show where its
// entities are, and nowhere else.
#include "engine/component/renderer/renderer.h"
#include "engine/component/transform/transform.h"
#include "engine/graphics/camera.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "tests/engine/graphics/reportcapture.h"
#include "tests/engine/systems/frametestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using frametest::FrameFixture;
using gputest::rgba;

const char* const kDemo = "MagnetDemo";

class MagnetDemoFrame : public FrameFixture
{
protected:
    int Width() const override { return 320; }
    int Height() const override { return 240; }

    void PrepareGameData() override
    {
        std::filesystem::create_directory_symlink(repository / "GameData/ShaderData", "GameData/ShaderData");
        std::filesystem::create_directory_symlink(repository / "GameData/Ents", "GameData/Ents");
        // The demo is a fixture of its own, not a level of the game: its folder and a list
        // that names it stand in for the bundled ones.
        std::filesystem::remove("GameData/Levels");
        std::filesystem::create_directories("GameData/Levels");
        std::filesystem::create_directory_symlink(repository / "tests/engine/systems/fixtures" / kDemo,
                                                  std::string("GameData/Levels/") + kDemo);
        std::ofstream("GameData/levels.json") << R"({"levels": ["SplashScreen", "MagnetDemo"]})";
    }

    void TearDown() override
    {
        LvlMngr::DeleteInstance();
        FrameFixture::TearDown();
    }

    void LoadDemo()
    {
        graphicstest::ReportCapture reports;
        const std::vector<std::string>& levels = LvlMngr::GetInstance().levels;
        ASSERT_NE(std::find(levels.begin(), levels.end(), kDemo), levels.end()) << "the level list names the demo";
        auto level = ReadEntitiesFromDirectory(std::string("GameData/Levels/") + kDemo);
        ASSERT_EQ(level.size(), 6u);
        for (auto& e : level)
            Adopt(std::move(e));
        EXPECT_TRUE(reports.messages.empty()) << reports.messages.front();
    }

    entity& Named(const std::string& name)
    {
        for (auto& e : entities)
            if (e->name == name)
                return *e;
        ADD_FAILURE() << "no entity " << name;
        return *entities.front();
    }

    // The pixel over a world point of an entity's plane, offset from its position.
    std::pair<int, int> PixelAt(const std::string& name, float dx, float dy)
    {
        const vector4& p = Named(name).Get<transform>(ct::transform)->position;
        const vector4 ndc = WorldToScreen({p.x + dx, p.y + dy, p.z, 1.0f});
        return Pixel(ndc.x, ndc.y);
    }

    shaderHandler& Pass(const std::string& name, ShadingType type)
    {
        return *Named(name).Get<renderer>(ct::renderer)->shaders.at(type);
    }

    static float Luminance(const rgba& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

    // The sum of the field's x component along a run of pixels on one row.
    float FieldAlong(const std::vector<float>& vectors, std::pair<int, int> from, std::pair<int, int> to)
    {
        float sum = 0.0f;
        for (int x = std::min(from.first, to.first); x <= std::max(from.first, to.first); ++x)
            sum += At(vectors, x, from.second)[0];
        return sum;
    }

    // The mean difference of two pictures over a box of pixels.
    float MeanDifference(const std::vector<float>& a, const std::vector<float>& b, std::pair<int, int> corner0,
                         std::pair<int, int> corner1)
    {
        float sum = 0.0f;
        int count = 0;
        for (int y = std::min(corner0.second, corner1.second); y <= std::max(corner0.second, corner1.second); ++y)
            for (int x = std::min(corner0.first, corner1.first); x <= std::max(corner0.first, corner1.first); ++x)
            {
                const rgba p = At(a, x, y), q = At(b, x, y);
                for (int c = 0; c < 3; ++c)
                    sum += std::fabs(p[c] - q[c]);
                ++count;
            }
        return count ? sum / (3.0f * count) : 0.0f;
    }
};

TEST_F(MagnetDemoFrame, EachPoleWarpsAndTintsOnlyItsOwnRing)
{
    LoadDemo();
    Frame();
    const std::vector<float> vectors = ReadTarget("magStrVectorsRT");
    const std::vector<float> tints = ReadTarget("magStrColorsRT");

    // The positive body pushes the field out of itself, the negative one pulls it in; the
    // rings lie 1.8 beyond the bodies' edges (half sizes 1.1, and 0.8 across by 1.5 up).
    const float positiveRight = FieldAlong(vectors, PixelAt("magnetPositive", 1.2f, 0.0f),
                                           PixelAt("magnetPositive", 2.8f, 0.0f));
    const float positiveLeft = FieldAlong(vectors, PixelAt("magnetPositive", -1.2f, 0.0f),
                                          PixelAt("magnetPositive", -2.8f, 0.0f));
    const float negativeRight = FieldAlong(vectors, PixelAt("magnetNegative", 0.9f, 0.0f),
                                           PixelAt("magnetNegative", 2.5f, 0.0f));
    const float negativeLeft = FieldAlong(vectors, PixelAt("magnetNegative", -0.9f, 0.0f),
                                          PixelAt("magnetNegative", -2.5f, 0.0f));
    EXPECT_GT(positiveRight, 1.0f);
    EXPECT_LT(positiveLeft, -1.0f);
    EXPECT_LT(negativeRight, -1.0f);
    EXPECT_GT(negativeLeft, 1.0f);

    // No field inside a body or far from both.
    for (const auto& [x, y] : {PixelAt("magnetPositive", 0.0f, 0.0f), PixelAt("magnetNegative", 0.0f, 0.0f),
                               PixelAt("glowPickup", 0.0f, 0.0f)})
    {
        EXPECT_EQ(At(vectors, x, y)[0], 0.0f) << x << ", " << y;
        EXPECT_EQ(At(vectors, x, y)[1], 0.0f) << x << ", " << y;
    }

    // Each ring carries its own tint: red beside the positive body, blue beside the negative.
    const auto [px, py] = PixelAt("magnetPositive", 1.4f, 0.0f);
    const auto [nx, ny] = PixelAt("magnetNegative", -1.1f, 0.0f);
    const rgba redTint = At(tints, px, py), blueTint = At(tints, nx, ny);
    EXPECT_GT(redTint[0], redTint[2] + 0.2f);
    EXPECT_GT(blueTint[2], blueTint[0] + 0.2f);
}

TEST_F(MagnetDemoFrame, TheFieldBendsTheWallAndTheLinesDrawOverIt)
{
    LoadDemo();
    const std::pair<int, int> ringFrom = PixelAt("magnetPositive", 1.15f, -1.0f);
    const std::pair<int, int> ringTo = PixelAt("magnetPositive", 2.8f, 1.0f);
    // The top-right corner of the wall: no magnet's ring reaches it.
    const std::pair<int, int> farFrom{Width() - 40, 4}, farTo{Width() - 4, 30};

    Frame();
    const std::vector<float> everything = ReadBack();
    for (const char* name : {"magnetPositive", "magnetNegative"})
        Pass(name, ShadingType::MagFieldLines).enabled = false;
    Frame();
    const std::vector<float> withoutLines = ReadBack();
    for (const char* name : {"magnetPositive", "magnetNegative"})
        Pass(name, ShadingType::MagnetEffect).enabled = false;
    Frame();
    const std::vector<float> plainWall = ReadBack();

    EXPECT_GT(MeanDifference(withoutLines, plainWall, ringFrom, ringTo), 0.01f) << "the warp and tint show";
    EXPECT_GT(MeanDifference(everything, withoutLines, ringFrom, ringTo), 0.005f) << "the field lines show";
    EXPECT_LT(MeanDifference(everything, plainWall, farFrom, farTo), 0.5f / 255) << "nothing changes far away";
}

TEST_F(MagnetDemoFrame, ThePickupGlowsBeyondItsEdge)
{
    LoadDemo();
    Frame();
    const std::vector<float> bloom = ReadTarget("bloomEntityRT");
    const uint32_t width = Target("bloomEntityRT").targetTexture->GetDesc().width;

    // The pickup is a disc of radius 0.45; 0.35 beyond its edge lies only its glow, the
    // same on every side.
    const auto [cx, cy] = PixelAt("glowPickup", 0.0f, 0.0f);
    const auto [rx, ry] = PixelAt("glowPickup", 0.8f, 0.0f);
    const auto [lx, ly] = PixelAt("glowPickup", -0.8f, 0.0f);
    const auto [ux, uy] = PixelAt("glowPickup", 0.0f, 0.8f);
    const auto [dx, dy] = PixelAt("glowPickup", 0.0f, -0.8f);
    const float scale = static_cast<float>(width) / static_cast<float>(Width());
    auto glow = [&](int x, int y)
    { return Luminance(gputest::Texel(bloom, width, uint32_t(x * scale), uint32_t(y * scale))); };
    EXPECT_GT(glow(cx, cy), 0.5f);
    EXPECT_GT(glow(rx, ry), 0.1f);
    EXPECT_NEAR(glow(rx, ry), glow(lx, ly), 0.02f) << "left and right alike";
    EXPECT_NEAR(glow(ux, uy), glow(dx, dy), 0.02f) << "up and down alike";
    EXPECT_NEAR(glow(rx, ry), glow(ux, uy), 0.05f) << "and round";
    const auto [fx, fy] = PixelAt("magnetNegative", 0.0f, 0.0f);
    EXPECT_LT(glow(fx, fy), 1.0f / 255) << "no glow far from the pickup";
}

TEST_F(MagnetDemoFrame, TheHueChangerGradesTheWholePicture)
{
    LoadDemo();
    Frame();
    const std::vector<float> scene = ReadTarget("warpEntityTextureRT");
    const std::vector<float> shown = ReadBack();
    const vector4& color = Pass("warmHue", ShadingType::ScreenHueChanger).color;
    const float tint[3] = {color.x, color.y, color.z};

    // Multiply: every pixel is the scene times the tint.
    for (const auto& [x, y] : {std::pair{10, 10}, PixelAt("magnetPositive", 0.0f, 0.0f),
                               PixelAt("glowPickup", 0.0f, 0.0f), std::pair{Width() - 10, Height() - 10}})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(At(shown, x, y)[c], At(scene, x, y)[c] * tint[c], 2.0f / 255) << x << ", " << y << " " << c;
}

} // namespace
