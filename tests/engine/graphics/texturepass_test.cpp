#include "engine/graphics/textureshaderhandler.h"
#include "math/viewmath.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

namespace
{

using rendertest::rgba;

// (u, v) through a texture matrix, as the vertex stage applies it.
std::pair<float, float> Map(const matrix4& m, float u, float v)
{
    const vector4 r = viewmath::Transform({u, v, 0, 1}, m);
    return {r.x, r.y};
}

TEST(TextureMatrix, SetFrameSelectsASheetCell)
{
    textureShaderHandler h(ShadingType::Texture);
    h.SetFrame(64, 0, 128, 64, 256, 128);
    EXPECT_FALSE(h.textureScale != (vector4{0.25f, 0.5f, 1, 1}));
    EXPECT_FALSE(h.textureOffset != (vector4{0.25f, 0, 0, 1}));

    struct probe
    {
        bool horizontal, vertical;
        float u, v;
        float expectedU, expectedV;
    };
    const probe probes[] = {
        {false, false, 0, 0, 0.25f, 0},     {false, false, 1, 1, 0.5f, 0.5f},
        {true, false, 0, 0, 0.5f, 0},       {true, false, 1, 0, 0.25f, 0},
        {false, true, 0, 0, 0.25f, 0.5f},   {false, true, 0.5f, 0.5f, 0.375f, 0.25f},
        {true, true, 0.25f, 1, 0.4375f, 0},
    };
    for (const probe& p : probes)
    {
        h.texFlip = {p.horizontal, p.vertical};
        const auto [u, v] = Map(TextureMatrix(h.textureScale, h.textureOffset, h.texFlip), p.u, p.v);
        EXPECT_NEAR(u, p.expectedU, 1e-6f) << p.horizontal << p.vertical << " (" << p.u << ", " << p.v << ")";
        EXPECT_NEAR(v, p.expectedV, 1e-6f) << p.horizontal << p.vertical << " (" << p.u << ", " << p.v << ")";
    }

    // A sheet of unknown size keeps the frame it had.
    h.SetFrame(0, 0, 10, 10, 0, 128);
    EXPECT_FALSE(h.textureScale != (vector4{0.25f, 0.5f, 1, 1}));
}

// The texture pass on a 64 x 48 scene: images of four coloured quadrants (4 x 4 and
// 8 x 8 texels) drawn on a quad that covers the middle of the view. Frames are picked
// from the larger one, whose 4 x 4 quadrants keep the linear filter inside a quadrant
// wherever the tests sample.
class TexturePass : public rendertest::RenderFixture
{
protected:
    bool RepositoryImages() const override { return false; }

    // Top-left red, top-right green, bottom-left blue, bottom-right white, each quadrant
    // `size / 2` texels wide.
    static std::vector<uint8_t> Quadrants(int size)
    {
        std::vector<uint8_t> texels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const bool right = x >= size / 2, bottom = y >= size / 2;
                const uint8_t c[4] = {uint8_t((!right && !bottom) || (right && bottom) ? 255 : 0),
                                      uint8_t(right ? 255 : 0), uint8_t(bottom ? 255 : 0), 255};
                texels.insert(texels.end(), c, c + 4);
            }
        return texels;
    }

    void StartTextures() override
    {
        rendertest::WritePng("GameData/Assets/Art/Images/quadrants4.png", 4, 4, Quadrants(4));
        rendertest::WritePng("GameData/Assets/Art/Images/quadrants.png", 8, 8, Quadrants(8));
        std::filesystem::copy_file(repository / "GameData/Assets/Art/Images/error.png",
                                   "GameData/Assets/Art/Images/error.png");
        textureFactory.Init();
    }

    // A Texture pass with the image, on a square spanning 4 x 4 world units.
    renderer Sprite(const std::string& image)
    {
        renderer r;
        r.shaders.clear();
        r.AddShaderType(ShadingType::Texture);
        auto& pass = static_cast<textureShaderHandler&>(*r.shaders[ShadingType::Texture]);
        pass.SetTextureName(image);
        pass.samplerStateID = "clamp";
        return r;
    }

    transform Placement()
    {
        transform t;
        t.scale = {4, 4, 1, 1};
        return t;
    }

    // The pixel at a point of the unit square (x right, y up, -0.5 to 0.5) of the sprite.
    rgba At(const std::vector<float>& texels, float x, float y)
    {
        const vector4 ndc = WorldToScreen({4 * x, 4 * y, 0, 0});
        return Pixel(texels, int(PixelX(ndc.x)), int(PixelY(ndc.y)));
    }

    static constexpr rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
};

TEST_F(TexturePass, TheImageLandsUprightAndItsQuadrantsInPlace)
{
    renderer r = Sprite("quadrants4");
    ClearScene();
    DrawEntity(r, Placement());
    const std::vector<float> texels = ReadScene();
    EXPECT_TRUE(gputest::Near(At(texels, -0.25f, 0.25f), red)) << "top left";
    EXPECT_TRUE(gputest::Near(At(texels, 0.25f, 0.25f), green)) << "top right";
    EXPECT_TRUE(gputest::Near(At(texels, -0.25f, -0.25f), blue)) << "bottom left";
    EXPECT_TRUE(gputest::Near(At(texels, 0.25f, -0.25f), white)) << "bottom right";
    EXPECT_TRUE(gputest::Near(Pixel(texels, 1, 1), {0, 0, 0, 0})) << "outside the sprite";
}

TEST_F(TexturePass, AFramePicksOneCellAndAFlipMirrorsIt)
{
    struct view
    {
        const char* what;
        float frame[4]; // x0, y0, x1, y1 on the 8 x 8 sheet
        bool horizontal, vertical;
        rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    const view views[] = {
        {"whole sheet flipped left to right", {0, 0, 8, 8}, true, false, green, red, white, blue},
        {"whole sheet flipped upside down", {0, 0, 8, 8}, false, true, blue, white, red, green},
        {"top-right cell", {4, 0, 8, 4}, false, false, green, green, green, green},
        {"bottom-left cell", {0, 4, 4, 8}, false, false, blue, blue, blue, blue},
        // A frame narrower than the sheet: the flip mirrors within the frame.
        {"left half flipped upside down", {0, 0, 4, 8}, false, true, blue, blue, red, red},
    };
    for (const view& v : views)
    {
        renderer r = Sprite("quadrants");
        auto& pass = static_cast<textureShaderHandler&>(*r.shaders[ShadingType::Texture]);
        pass.SetFrame(v.frame[0], v.frame[1], v.frame[2], v.frame[3], 8, 8);
        pass.texFlip = {v.horizontal, v.vertical};
        ClearScene();
        DrawEntity(r, Placement());
        const std::vector<float> texels = ReadScene();
        EXPECT_TRUE(gputest::Near(At(texels, -0.3f, 0.3f), v.topLeft)) << v.what << ": top left";
        EXPECT_TRUE(gputest::Near(At(texels, 0.3f, 0.3f), v.topRight)) << v.what << ": top right";
        EXPECT_TRUE(gputest::Near(At(texels, -0.3f, -0.3f), v.bottomLeft)) << v.what << ": bottom left";
        EXPECT_TRUE(gputest::Near(At(texels, 0.3f, -0.3f), v.bottomRight)) << v.what << ": bottom right";
    }
}

TEST_F(TexturePass, ThePassColourBlendsByTheHueMode)
{
    struct blend
    {
        const char* mode;
        vector4 color;
        rgba topLeft;     // over red
        rgba bottomRight; // over white
    };
    const blend blends[] = {
        {"Linear Dodge", {0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}}, // the texture as it is
        {"Multiply", {0.5f, 1, 0, 1}, {0.5f, 0, 0, 1}, {0.5f, 1, 0, 1}},
        {"Darken", {0, 0.5f, 1, 1}, {0, 0, 0, 1}, {0, 0.5f, 1, 1}},
        {"Difference", {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 1}},
        {"no such mode", {0.5f, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}},
        // The colour's alpha is the sprite's opacity: half over the cleared (transparent) scene.
        {"Linear Dodge", {0, 0, 0, 0.5f}, {0.5f, 0, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
    };
    for (const blend& b : blends)
    {
        renderer r = Sprite("quadrants");
        auto& pass = static_cast<textureShaderHandler&>(*r.shaders[ShadingType::Texture]);
        pass.hueBlendID = b.mode;
        pass.color = b.color;
        ClearScene();
        DrawEntity(r, Placement());
        const std::vector<float> texels = ReadScene();
        EXPECT_TRUE(gputest::Near(At(texels, -0.25f, 0.25f), b.topLeft, 2.0f / 255)) << b.mode;
        EXPECT_TRUE(gputest::Near(At(texels, 0.25f, -0.25f), b.bottomRight, 2.0f / 255)) << b.mode;
    }
}

TEST_F(TexturePass, HueBlendIndicesFollowTheModeList)
{
    renderer r = Sprite("quadrants");
    auto& pass = static_cast<textureShaderHandler&>(*r.shaders[ShadingType::Texture]);
    const std::pair<const char*, int32_t> modes[] = {
        {"Darken", 0}, {"Exclusion", 9}, {"Linear Dodge", 7}, {"not a mode", 10}};
    for (const auto& [mode, index] : modes)
    {
        pass.hueBlendID = mode;
        DrawEntity(r, Placement());
        EXPECT_EQ(pass.hueBlendIndex, index) << mode;
        EXPECT_EQ(pass.isWarp, 0.0f);
    }
}

TEST_F(TexturePass, AMissingNameShowsTheErrorTexture)
{
    renderer r = Sprite("noSuchImage");
    ClearScene();
    DrawEntity(r, Placement());
    const std::vector<float> texels = ReadScene();
    // The magenta and black checkerboard, filtered down: every pixel of the sprite is a
    // shade between the two, and both ends show.
    int magenta = 0, black = 0, other = 0;
    for (float y = -0.45f; y < 0.45f; y += 0.05f)
        for (float x = -0.45f; x < 0.45f; x += 0.05f)
        {
            const rgba p = At(texels, x, y);
            if (std::fabs(p[0] - p[2]) > 0.02f || p[1] > 0.02f || p[3] < 0.98f)
                ++other;
            else if (p[0] > 0.8f)
                ++magenta;
            else if (p[0] < 0.2f)
                ++black;
        }
    EXPECT_GT(magenta, 0);
    EXPECT_GT(black, 0);
    EXPECT_EQ(other, 0);
}

// TextureWarp draws additively without the depth test, and leaves the test on.
TEST_F(TexturePass, TextureWarpAddsIntoTheVectorTargetWithoutTheDepthTest)
{
    renderer r;
    r.shaders.clear();
    r.AddShaderType(ShadingType::TextureWarp);
    auto& pass = static_cast<textureShaderHandler&>(*r.shaders[ShadingType::TextureWarp]);
    pass.SetTextureName("quadrants");
    pass.samplerStateID = "clamp";
    pass.blendStateID = "alpha";

    std::shared_ptr<renderTargetContainer>& vectors = *renderTargetFactory.Find("magStrVectorsRT");
    const float none[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(vectors->renderTargetView.get(), none);
    // A depth in front of everything: a tested draw would be hidden.
    context->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 0.0f, 0);
    DrawEntity(r, Placement());
    DrawEntity(r, Placement());
    const std::vector<float> texels = Read(*vectors->targetTexture);
    const vector4 ndc = WorldToScreen({-1, 1, 0, 0}); // the red quadrant: (1, 0) maps to (1, -1)
    const rgba p = Pixel(texels, int(PixelX(ndc.x)), int(PixelY(ndc.y)));
    // Two additive draws of (1, -1, 0, 1) saturate at the signed limits.
    EXPECT_TRUE(gputest::Near(p, {1, -1, 0, 1}, 0.01f)) << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
    EXPECT_EQ(pass.isWarp, 1.0f);

    // The depth test is on again: a Color draw behind the cleared depth is hidden.
    renderer plain;
    plain.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    ClearScene();
    context->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 0.0f, 0);
    DrawEntity(plain, Placement());
    EXPECT_TRUE(ReadScene()[4 * (24 * 64 + 32) + 3] < 0.5f);
}

// A pass kept under another key than its type draws with its own settings.
TEST_F(TexturePass, APassUnderAnotherKeyDrawsWithItsOwnSettings)
{
    renderer r;
    r.shaders.clear();
    auto pass = std::make_shared<textureShaderHandler>(ShadingType::Texture);
    pass->SetTextureName("quadrants");
    pass->samplerStateID = "clamp";
    r.shaders[ShadingType::Color] = pass;
    ClearScene();
    DrawEntity(r, Placement());
    EXPECT_TRUE(gputest::Near(At(ReadScene(), 0.25f, 0.25f), green));
}

} // namespace
