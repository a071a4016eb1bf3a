/*
 * Tests the blur weights on the CPU and then the whole bloom chain on render targets. Pass 0
 * extracts the bright texels of "bloomEntityRT" into "halfSizeExtractedBloomColorsRT", blurs them
 * across into "halfSizeblurRT" and then up the screen back into "bloomEntityRT"; pass 1 skips the
 * extraction and blurs that result again. The chain overwrites its own input, so the tests place
 * their texels first, run pass 0 before pass 1 and read the targets between passes where they need
 * an intermediate picture.
 */
#include "engine/graphics/screenpasshandlers.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{

using rendertest::rgba;

// The weights checked here lie between 0 and 2, so a slot that still holds 7 was certainly not
// written.
constexpr float kUntouched = 7.0f;

// Marks only the first component of each slot, which is the one the tests read.
blurShaderHandler WithSentinels()
{
    blurShaderHandler b;
    for (blurPassBlock& block : b.passes)
        for (auto& slot : block.weights)
            slot[0] = kUntouched;
    return b;
}

TEST(BlurDistribution, TheWeightsFollowTheChosenShape)
{
    struct shape
    {
        int32_t distribution;
        float (*weight)(int k); // for 20 neighbours
    };
    // With 20 neighbours the midpoint is 10. Shape 0 climbs from 0 to 1 at k = 10 and falls to 0.1
    // at k = 19; shape 1 falls from 2.0 to 1.1, then restarts at 1.0 and climbs to 1.9; shape 2 is
    // flat.
    const shape shapes[] = {
        {0, [](int k) { return k < 10 ? k / 10.0f : 1.0f - (k - 10) / 10.0f; }},
        {1, [](int k) { return k < 10 ? 2.0f - k / 10.0f : k / 10.0f; }},
        {2, [](int) { return 1.0f; }},
    };
    for (const shape& s : shapes)
    {
        // The neighbour count and the current pass keep their defaults, which the checks below
        // take to be 20 and 0.
        blurShaderHandler b = WithSentinels();
        b.distribution = s.distribution;
        b.SetBlurDistribution();
        for (int k = 0; k < 20; ++k)
            EXPECT_NEAR(b.passes[0].weights[k][0], s.weight(k), 1e-5f)
                << "distribution " << s.distribution << " k " << k;
        EXPECT_EQ(b.passes[0].weights[20][0], kUntouched) << "beyond the neighbours";
        EXPECT_EQ(b.passes[1].weights[0][0], kUntouched) << "another pass's block";
    }
}

TEST(BlurDistribution, TheNeighbourCountIsComparedAsAFloatAndStaysInsideTheBlock)
{
    const struct
    {
        float neighbours;
        int filled;
    } cases[] = {{5.5f, 6}, {1.0f, 1}, {0.0f, 0}, {-3.0f, 0}, {NAN, 0}, {100.0f, 40}};
    // A slot k is filled while k is less than the count as a float: 5.5 admits k = 0 to 5, which
    // is six slots. Comparisons with NaN are false, so nothing is filled, and 100 stops at the 40
    // slots of the block.
    for (const auto& c : cases)
    {
        blurShaderHandler b = WithSentinels();
        b.currentPass = 2;
        b.passes[2].numBlurNeighbors = c.neighbours;
        // A marker in a member behind the weights reveals a loop that runs past slot 39.
        b.passes[2].screenWidth = kUntouched;
        b.SetBlurDistribution();
        int filled = 0;
        while (filled < 40 && b.passes[2].weights[filled][0] != kUntouched)
            ++filled;
        EXPECT_EQ(filled, c.filled) << c.neighbours;
        EXPECT_EQ(b.passes[2].screenWidth, kUntouched) << "the members after the weights";
        EXPECT_EQ(b.passes[0].weights[0][0], kUntouched);
    }
    blurShaderHandler b = WithSentinels();
    b.passes[0].numBlurNeighbors = 5.5f;
    b.SetBlurDistribution();
    // The midpoint is half the float count, 2.75, and is not rounded: k = 5 lies 2.25 past it,
    // which gives 1 - 2.25 / 2.75, about 0.18.
    EXPECT_NEAR(b.passes[0].weights[5][0], 1.0f - (5.0f - 2.75f) / 2.75f, 1e-6f);

    b.currentPass = 4;
    b.SetBlurDistribution(); // no fifth block to write into
}

TEST(BlurDistribution, AnUnknownShapeLeavesTheWeightsAndIsReportedOnce)
{
    std::vector<std::string> boxes;
    platform::SetMessageBoxPresenter([&](const std::string& text, const std::string&)
                                     { boxes.push_back(text); });
    testsupport::ScopedWorkingDir logs;
    blurShaderHandler b = WithSentinels();
    b.distribution = 7;
    b.SetBlurDistribution();
    b.SetBlurDistribution();
    // The presenter captures boxes by reference, so it must be removed before that vector goes out
    // of scope.
    platform::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(b.passes[0].weights[0][0], kUntouched);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("in SetBlurDistribution, a distro that doesn't exist was chosen"),
              std::string::npos);
}

// One bright texel at (20, 20) and a dim one at (40, 30) in "bloomEntityRT"; the blur
// steps one texel at a time over four uniform neighbours, doubled, so that its kernel
// across one axis is 0.25, 0.5, 0.5, 0.5, 0.25 around the centre.
class BloomPass : public rendertest::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on to use targets that may not exist.
        if (HasFatalFailure())
            return;
        bloom.distribution = 2;
        bloom.extraction.usingIntensityOnly = 1.0f;
        // The threshold of 0.5 lies between the two texels: white passes the extraction and the
        // 0.2 grey does not.
        bloom.extraction.minimumColor = {0, 0, 0, 0.5f};
        for (int p = 0; p < 2; ++p)
        {
            bloom.passes[p].numBlurNeighbors = 4.0f;
            bloom.passes[p].distance = 1.0f / static_cast<float>(Width());
            bloom.passes[p].strength = 2.0f;
        }
        const float none[4] = {0, 0, 0, 0};
        context->ClearRenderTargetView(Target("bloomEntityRT").renderTargetView.get(), none);
        PutTexel(20, 20, {1, 1, 1, 1});
        PutTexel(40, 30, {0.2f, 0.2f, 0.2f, 1});
    }

    // Find gives a pointer to the stored pointer, hence the two dereferences. The name must be one
    // that the factory holds with a created target.
    renderTargetContainer& Target(const char* name) { return **renderTargetFactory.Find(name); }
    std::vector<float> ReadTarget(const char* name) { return Read(*Target(name).targetTexture); }

    // Draws one texel (x right, y down from the top-left) into "bloomEntityRT".
    void PutTexel(int x, int y, const rgba& colour)
    {
        // Without blending or a depth test the colour replaces the texel exactly, whatever state
        // an earlier pass left bound.
        context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
        context->OMSetDepthStencilState(depthTestOffState.get(), 0);
        BindTargets({Target("bloomEntityRT").renderTargetView.get()});
        const float w = static_cast<float>(Width()), h = static_cast<float>(Height());
        gputest::quadConstants quad;
        // Texel edges are mapped to clip space, where x runs from -1 to 1. On a target 64 wide, x
        // = 20 spans -0.375 to -0.34375.
        quad.rect[0] = 2.0f * x / w - 1.0f;
        quad.rect[2] = 2.0f * (x + 1) / w - 1.0f;
        // Clip space y grows upwards while the texel's y grows downwards, so the lower edge of the
        // quad comes from y + 1.
        quad.rect[1] = 1.0f - 2.0f * (y + 1) / h;
        quad.rect[3] = 1.0f - 2.0f * y / h;
        gputest::colourConstants colours;
        colours.colour0 = colour;
        DrawQuad(quad, colours);
    }

    // The instance list is empty because the pass works on the render targets alone. The handler
    // is the fixture's member, so its blocks carry over from one pass to the next.
    void DrawPass(int32_t p)
    {
        bloom.currentPass = p;
        std::vector<renderInstance> none;
        renderer r;
        bloom.Draw(r, none, 0, 0.0f);
    }

    float Red(const std::vector<float>& texels, int x, int y) { return Pixel(texels, x, y)[0]; }

    blurShaderHandler bloom;
};

TEST_F(BloomPass, OneBrightTexelSpreadsEvenlyThroughTheChainOfTargets)
{
    // One and a half steps of an 8-bit channel, to absorb rounding in the targets along the chain.
    const float tolerance = 1.5f / 255;
    DrawPass(0);
    const std::vector<float> extracted = ReadTarget("halfSizeExtractedBloomColorsRT");
    EXPECT_TRUE(gputest::Near(Pixel(extracted, 20, 20), {1, 1, 1, 1})) << "bright enough";
    EXPECT_TRUE(gputest::Near(Pixel(extracted, 40, 30), {0, 0, 0, 0})) << "too dim";

    // Sub-pass 0 blurs the extracted colours across into "halfSizeblurRT".
    const std::vector<float> across = ReadTarget("halfSizeblurRT");
    const float row[5] = {0.25f, 0.5f, 0.5f, 0.5f, 0.25f};
    for (int dx = -2; dx <= 2; ++dx)
        EXPECT_NEAR(Red(across, 20 + dx, 20), row[dx + 2], tolerance) << dx;
    EXPECT_NEAR(Red(across, 23, 20), 0.0f, tolerance);
    EXPECT_NEAR(Red(across, 20, 21), 0.0f, tolerance) << "not up the screen yet";

    // Sub-pass 1 blurs that up the screen into "bloomEntityRT": the same kernel on both axes.
    const std::vector<float> both = ReadTarget("bloomEntityRT");
    // The two axes multiply: the centre is 0.5 * 0.5 = 0.25 and a corner of the 5 x 5 block is
    // 0.25 * 0.25 = 0.0625.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_NEAR(Red(both, 20 + dx, 20 + dy), row[dx + 2] * row[dy + 2], tolerance)
                << dx << ", " << dy;
    EXPECT_NEAR(Red(both, 40, 30), 0.0f, tolerance) << "the dim texel is gone";

    // Pass 1 blurs "bloomEntityRT" again, so the glow reaches farther, and extracts nothing.
    DrawPass(1);
    const std::vector<float> twice = ReadTarget("bloomEntityRT");
    // One pass reaches two texels from the centre, so only the second blur can light a texel four
    // away. The kernel applied twice gives 0.0625 across times 0.875 up the screen, about 0.055 or
    // 14 steps of 255, well above this limit.
    EXPECT_GT(Red(twice, 24, 20), 2.0f / 255);
    // The source is a single point and the kernel is symmetric, so left must match right, above
    // must match below, and the two axes must match each other.
    for (int d = 1; d <= 4; ++d)
    {
        EXPECT_NEAR(Red(twice, 20 + d, 20), Red(twice, 20 - d, 20), tolerance) << d;
        EXPECT_NEAR(Red(twice, 20, 20 + d), Red(twice, 20, 20 - d), tolerance) << d;
        EXPECT_NEAR(Red(twice, 20 + d, 20), Red(twice, 20, 20 + d), tolerance) << d;
    }
    const std::vector<float> extractedAfter = ReadTarget("halfSizeExtractedBloomColorsRT");
    EXPECT_EQ(extractedAfter, extracted) << "the extraction runs in pass 0 only";
}

// With the chain's content known to lie inside a rectangle, the passes draw only what it
// can reach; the targets must come out exactly as from passes over the whole of them.
TEST_F(BloomPass, KnownContentBoundsGiveTheSamePicture)
{
    const float none[4] = {0, 0, 0, 0};
    // Rebuilds the same starting picture each time, runs both passes under the given bounds and
    // returns the bounds they left together with the three targets, so that two runs can be
    // compared directly.
    auto runChain = [&](std::optional<targetRect> bounds)
    {
        for (const char* name : {"bloomEntityRT", "halfSizeblurRT", "halfSizeExtractedBloomColorsRT"})
            context->ClearRenderTargetView(Target(name).renderTargetView.get(), none);
        PutTexel(20, 20, {1, 1, 1, 1});
        PutTexel(40, 30, {0.2f, 0.2f, 0.2f, 1});
        SetBloomContentBounds(bounds);
        DrawPass(0);
        DrawPass(1);
        // The grown bounds must be read before the next line discards them. That reset keeps the
        // limit from affecting later draws.
        const std::optional<targetRect> after = BloomContentBounds();
        SetBloomContentBounds(std::nullopt);
        return std::pair{
            after, std::vector<std::vector<float>>{ReadTarget("bloomEntityRT"), ReadTarget("halfSizeblurRT"),
                                                   ReadTarget("halfSizeExtractedBloomColorsRT")}};
    };
    const auto [wholeAfter, whole] = runChain(std::nullopt);
    EXPECT_FALSE(wholeAfter.has_value());

    // Texels (20, 20) and (40, 30) from the top are rows H - 21 and H - 31 from the bottom.
    const int32_t width = static_cast<int32_t>(Width()), height = static_cast<int32_t>(Height());
    // The right and top edges are exclusive: 41 is one past column 40, and height - 20 is one past
    // row height - 21.
    const targetRect drawn{20, height - 31, 41, height - 20};
    const auto [grownAfter, bounded] = runChain(drawn);
    // Exact equality is meant here: limiting the drawn area must not change even the rounding.
    EXPECT_EQ(bounded, whole);
    ASSERT_TRUE(grownAfter.has_value());
    // Four steps of one texel each way, plus the filter's neighbour and a spare.
    EXPECT_LT(grownAfter->left, drawn.left - 4);
    EXPECT_GT(grownAfter->top, drawn.top + 4);
    EXPECT_LT(grownAfter->right - grownAfter->left, width) << "not the whole target";

    // Nothing inside: nothing is drawn, the targets keep what they hold.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    context->ClearRenderTargetView(Target("halfSizeblurRT").renderTargetView.get(), grey);
    // A rectangle with no area says that the content is known to be empty, which differs from
    // nullopt, where the content is unknown and the whole target is drawn.
    SetBloomContentBounds(targetRect{});
    DrawPass(0);
    SetBloomContentBounds(std::nullopt);
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("halfSizeblurRT"), 2, 2), {0.5f, 0.5f, 0.5f, 0.5f}));

    // The viewport is the whole target again afterwards.
    runChain(drawn);
    // The top right corner lies outside the bounds just used, so a viewport still narrowed to them
    // would move or shrink this quad and leave the texel unlit.
    PutTexel(width - 1, 0, {1, 0, 0, 1});
    EXPECT_NEAR(Red(ReadTarget("bloomEntityRT"), width - 1, 0), 1.0f, 1.0f / 255);
}

TEST_F(BloomPass, EachSubPassUploadsTheClientSizeAndReplacesWhatItsTargetHeld)
{
    // A leftover additive state and old contents must not reach the result.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    context->ClearRenderTargetView(Target("halfSizeblurRT").renderTargetView.get(), grey);
    context->ClearRenderTargetView(Target("halfSizeExtractedBloomColorsRT").renderTargetView.get(), grey);
    // Under additive blending the grey 0.5 would survive below the new result. Texel (2, 2) is out
    // of reach of the bright one, so it must come out as exactly what the pass writes there, which
    // is zero.
    SetNamedBlendState("additive");
    DrawPass(0);
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("halfSizeblurRT"), 2, 2), {0, 0, 0, 0}));
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("halfSizeExtractedBloomColorsRT"), 2, 2), {0, 0, 0, 0}));
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("bloomEntityRT"), 2, 2), {0, 0, 0, 0}));
    EXPECT_NEAR(Red(ReadTarget("bloomEntityRT"), 20, 20), 0.25f, 1.5f / 255);
    // Pass 1 extracts nothing, so its own sub-passes set the state.
    context->ClearRenderTargetView(Target("halfSizeblurRT").renderTargetView.get(), grey);
    SetNamedBlendState("additive");
    DrawPass(1);
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("halfSizeblurRT"), 2, 2), {0, 0, 0, 0}));
    EXPECT_TRUE(gputest::Near(Pixel(ReadTarget("bloomEntityRT"), 2, 2), {0, 0, 0, 0}));
    DrawPass(0);

    EXPECT_EQ(bloom.passes[0].screenWidth, static_cast<float>(Width()));
    EXPECT_EQ(bloom.passes[0].screenHeight, static_cast<float>(Height()));
    // Both sub-passes share the one block of their pass, so the value left in it belongs to the
    // last upload.
    EXPECT_EQ(bloom.passes[0].subPass, 1.0f) << "the second sub-pass uploaded last";

    // There is no fifth block: such a pass draws nothing.
    const std::vector<float> before = ReadTarget("bloomEntityRT");
    // Pass 4 and pass -1 lie just outside the two ends of the valid range of 0 to 3.
    DrawPass(4);
    DrawPass(-1);
    EXPECT_EQ(ReadTarget("bloomEntityRT"), before);
}

} // namespace
