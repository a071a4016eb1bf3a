/*
 * Follows the two magnet passes from the ring mesh, through the constant blocks, to the drawn
 * pixels. Both handlers sit in one renderer, and the field lines depend on the magnet handler
 * beside them: without it they draw nothing. The ring is a single mesh in the global registry,
 * rebuilt from an entity's scale, so what it holds depends on the last successful rebuild. The
 * mesh and constant tests need no device, while the pass tests draw to named targets and read the
 * texels back.
 */
#include "engine/graphics/magnethandlers.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using rendertest::rgba;

constexpr float kTwoPi = 6.28318530718f;

// The renderer must still hold its magnet pass: at() throws for a missing key, so a renderer whose
// pass was erased cannot be given here. The map keeps ownership, and the reference lasts as long
// as the entry does.
MagStrVectorfieldShaderHandler& Magnet(renderer& r)
{
    return *std::dynamic_pointer_cast<MagStrVectorfieldShaderHandler>(
        r.shaders.at(ShadingType::MagnetEffect));
}

vTBasedFieldLinesShaderHandler& FieldLines(renderer& r)
{
    return *std::dynamic_pointer_cast<vTBasedFieldLinesShaderHandler>(
        r.shaders.at(ShadingType::MagFieldLines));
}

// A renderer with the two magnet passes only.
renderer MagnetRenderer()
{
    renderer r;
    r.shaders.clear();
    // Adding the field lines brings the magnet pass with them, which is why Magnet() finds its
    // entry although it is not added here.
    r.AddShaderType(ShadingType::MagFieldLines);
    return r;
}

// Reads by byte offset instead of by member name, so the tests check the layout the shader sees.
// Copying the bytes also avoids reading the block through a pointer of the wrong type.
float FloatAt(const void* block, size_t offset)
{
    float value = 0.0f;
    std::memcpy(&value, static_cast<const char*>(block) + offset, sizeof value);
    return value;
}

// The ring of each entity, built without a device: the registered mesh holds exactly
// what the mesh builder makes for that entity's scale and the magnet pass's values.
class MagnetMesh : public ::testing::Test
{
protected:
    void SetUp() override { meshFactory.Init(); }
    void TearDown() override { meshFactory.Clear(); }

    // Looks the mesh up on every call, so a rebuild that replaces the registered mesh is seen too.
    const mesh& Ring() { return *meshFactory.Get("magnetEffectVectorMesh"); }
};

TEST_F(MagnetMesh, EachEntitysDrawRebuildsTheRingFromItsOwnScale)
{
    renderer r = MagnetRenderer();
    MagStrVectorfieldShaderHandler& magnet = Magnet(r);
    magnet.magnetRange = 0.5f;
    magnet.outerOffset = {0.1f, 0.2f, 0, 0};
    magnet.innerOffset = {0.05f, 0.15f, 0, 0};

    // The border is the range divided by the absolute scale, so that the entity's own scaling
    // brings it back to the range. For {4, 2} it is 0.125 by 0.25, which puts the top-left corner
    // at x = 0.05 - 0.5 - 0.1 - 0.125 = -0.675 and y = 0.5 - 0.15 + 0.2 + 0.25 = 0.8. The negative
    // scale checks that the sign does not turn the ring inside out.
    const vector4 scales[] = {{1, 1, 1, 1}, {4, 2, 1, 1}, {-2, 0.5f, 1, 1}};
    for (const vector4& scale : scales)
    {
        SCOPED_TRACE(::testing::Message() << "scale " << scale.x << ", " << scale.y);
        ASSERT_TRUE(RebuildMagnetVectorMesh(r, scale));
        const std::shared_ptr<mesh> expected =
            MakeMagnetEffectVectorMesh(scale, 0.5f, magnet.outerOffset, magnet.innerOffset);
        ASSERT_EQ(Ring().vertices->size(), 48u);
        for (size_t i = 0; i < 48; ++i)
        {
            const vertex& got = (*Ring().vertices)[i];
            const vertex& want = (*expected->vertices)[i];
            ASSERT_FALSE(got.position != want.position) << i;
            ASSERT_FALSE(got.color != want.color) << i;
            ASSERT_EQ(got.texCoord[0], want.texCoord[0]) << i;
            ASSERT_EQ(got.texCoord[1], want.texCoord[1]) << i;
        }
        EXPECT_EQ(Ring().bounds.extents[0], expected->bounds.extents[0]);
        EXPECT_EQ(Ring().bounds.extents[1], expected->bounds.extents[1]);

        // The outer offset widens the ring, the inner one moves both edges in: the first
        // vertex is the outer top-left corner (X0, Y0).
        const float bx = 0.5f / std::fabs(scale.x), by = 0.5f / std::fabs(scale.y);
        const vector4& topLeft = (*Ring().vertices)[0].position;
        EXPECT_FLOAT_EQ(topLeft.x, 0.05f - 0.5f - 0.1f - bx);
        EXPECT_FLOAT_EQ(topLeft.y, 0.5f - 0.15f + 0.2f + by);
    }
}

TEST_F(MagnetMesh, AScaleWithoutWidthOrARendererWithoutItsMagnetPassLeavesTheRing)
{
    renderer r = MagnetRenderer();
    ASSERT_TRUE(RebuildMagnetVectorMesh(r, {2, 2, 1, 1}));
    // A copy, not a reference, because the registered vertices are what a wrongly accepted rebuild
    // would change.
    const std::vector<vertex> before = *Ring().vertices;

    // Zero, NaN and infinity are refused on either axis, and the function reports it by returning
    // false.
    const vector4 undrawable[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {NAN, 1, 1, 1}, {1, INFINITY, 1, 1}};
    for (const vector4& scale : undrawable)
        EXPECT_FALSE(RebuildMagnetVectorMesh(r, scale)) << scale.x << ", " << scale.y;

    // The scale here is valid, so the refusal can come only from the missing pass.
    renderer linesOnly = MagnetRenderer();
    linesOnly.shaders.erase(ShadingType::MagnetEffect);
    EXPECT_FALSE(RebuildMagnetVectorMesh(linesOnly, {5, 5, 1, 1}));

    ASSERT_EQ(Ring().vertices->size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FALSE((*Ring().vertices)[i].position != before[i].position) << i;
}

TEST(MagnetConstants, TheWarpOffsetAdvancesBySpeedTimesTimeAndStandsStillWhilePaused)
{
    MagStrVectorfieldShaderHandler magnet;
    magnet.pixelBlock.warpSpeed = 26.0f;
    // 60 steps of 26 / 60 add up to 26. The stored offset keeps that sum, while the uploaded block
    // carries it less four whole turns: 26 - 25.133 = 0.867.
    for (int step = 0; step < 60; ++step)
        magnet.UploadMagnetConstants(1.0f / 60.0f);
    EXPECT_NEAR(magnet.pixelBlock.warpOffset, 26.0f, 1e-3f) << "one second at 60 steps";
    // Uploaded as a phase, so that it keeps its precision however long the pass runs.
    EXPECT_NEAR(magnet.UploadBlock().warpOffset, 26.0f - 4 * kTwoPi, 1e-3f);

    // Compared exactly: a step of zero time must not change a single bit of the offset.
    const float before = magnet.pixelBlock.warpOffset;
    for (int step = 0; step < 60; ++step)
        magnet.UploadMagnetConstants(0.0f);
    EXPECT_EQ(magnet.pixelBlock.warpOffset, before) << "paused";
}

// The phase lies in [0, 2 pi): 2 pi + 1 wraps down to 1 and -1 wraps up to about 5.283. Offsets
// that are not finite become 0, so they never reach the shader.
TEST(MagnetConstants, TheWarpPhaseStaysInOneTurn)
{
    const struct
    {
        float offset, phase;
    } cases[] = {{0.0f, 0.0f},           {1.5f, 1.5f}, {kTwoPi + 1.0f, 1.0f},
                 {-1.0f, kTwoPi - 1.0f}, {NAN, 0.0f},  {-INFINITY, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(WarpPhase(c.offset), c.phase, 1e-5f) << c.offset;
    // Only the range is checked here, since neighbouring floats near 1e7 are already 1 apart.
    const float large = WarpPhase(1.0e7f);
    EXPECT_TRUE(large >= 0.0f && large < kTwoPi) << large;
}

TEST(MagnetConstants, TheBlocksHoldThePoleColourStrengthAndTheEntityScale)
{
    MagStrVectorfieldShaderHandler magnet;
    magnet.magneticPole = -1;
    magnet.color = {0.25f, 0.5f, 0.75f, 1.0f};
    magnet.warpStrength = 0.6f;
    magnet.strengthPadding[2] = 3.0f;
    magnet.pixelBlock.warpFrequency = 7.5f;
    magnet.UploadMagnetConstants(0.0f);
    const magnetPixelBlock block = magnet.UploadBlock();
    // The handler is given the pole as the integer -1, and the block must hold -1.0f. The
    // integer's raw bits would read as NaN here.
    EXPECT_EQ(FloatAt(&block, 0), -1.0f) << "the pole, as a float";
    EXPECT_EQ(FloatAt(&block, 4), 7.5f);
    // The colour fills bytes 16 to 31, a whole 16-byte register, as constant buffer packing
    // requires of a four-float vector. The strength opens the next register at 32, and its padding
    // follows at 36, 40 and 44.
    EXPECT_EQ(FloatAt(&block, 16), 0.25f);
    EXPECT_EQ(FloatAt(&block, 28), 1.0f);
    EXPECT_EQ(FloatAt(&block, 32), 0.6f);
    EXPECT_EQ(FloatAt(&block, 44), 3.0f);

    // A changed member reaches the block at the next draw.
    magnet.magneticPole = 1;
    magnet.UploadMagnetConstants(0.0f);
    EXPECT_EQ(magnet.pixelBlock.magneticPole, 1.0f);

    vTBasedFieldLinesShaderHandler lines;
    lines.color = {1, 0, 0, 0.5f};
    const fieldLinePixelBlock fieldBlock = lines.MakeFieldLineBlock({3.0f, 1.5f, 0.25f, 2.0f});
    // Three registers: the handler's colour, the vector passed in, and a last one whose 0.1 is the
    // handler's default, not set by this test.
    const float expected[12] = {1, 0, 0, 0.5f, 3.0f, 1.5f, 0.25f, 2.0f, 0.1f, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FloatAt(&fieldBlock, 4 * static_cast<size_t>(i)), expected[i]) << "float " << i;
}

TEST(MagnetConstants, MagnetsCompareByWhatTheyDrawNotByTheBodysStrength)
{
    MagStrVectorfieldShaderHandler a;
    // b is copied from a again before each change, so every comparison sees one differing member.
    // Even the w of an offset counts, although the ring corners checked above move with x and y.
    MagStrVectorfieldShaderHandler b = a;
    b.magneticStrength = 40.0f;
    EXPECT_FALSE(a.Differs(b));
    b = a;
    b.innerOffset.w = 1.0f;
    EXPECT_TRUE(a.Differs(b));
    b = a;
    b.pixelBlock.warpOffset = 0.5f;
    EXPECT_TRUE(a.Differs(b));
    b = a;
    b.blendStateID = "additive";
    EXPECT_FALSE(a.Differs(b)) << "the pass draws with its own blend state";
}

// The passes drawn on the driver. A body of scale 3 at the origin with a ring 2 wide:
// the body's edge is 1.5 from its centre and the ring's outer edge 3.5.
class MagnetPass : public rendertest::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        // A fatal failure in the base set-up returns from that function only. Without this check
        // the lines below would go on to use targets that may not exist.
        if (HasFatalFailure())
            return;
        // In the body's local space the border is 2 / 3, so the outer edge is (0.5 + 0.667) * 3 =
        // 3.5 in the world.
        Magnet(r).magnetRange = 2.0f;
        Magnet(r).color = {1, 1, 1, 1};
        FieldLines(r).color = {0, 1, 0, 1};
        ClearMagnetTargets();
    }

    // The name must be registered, because the result of Find is dereferenced unchecked.
    renderTargetContainer& TargetNamed(const char* name) { return **renderTargetFactory.Find(name); }

    void ClearMagnetTargets()
    {
        TargetNamed("magStrVectorsRT").Clear();
        TargetNamed("magStrColorsRT").Clear();
    }

    std::vector<renderInstance> Body(float scale = 3.0f)
    {
        renderInstance instance;
        instance.transform.scale = {scale, scale, 1, 1};
        instance.transform.dirty = true;
        instance.color = {1, 1, 1, 1};
        return {instance};
    }

    // The client pixel of a world point on z = 0.
    std::pair<int, int> PixelAt(float x, float y)
    {
        // Uses the camera as it stands at the time of the call, so a test that moves the camera
        // must ask for its pixels after UpdateViewProjection. The cast drops the fraction and
        // gives the pixel that contains the point.
        const vector4 ndc = WorldToScreen({x, y, 0, 1});
        return {static_cast<int>(PixelX(ndc.x)), static_cast<int>(PixelY(ndc.y))};
    }

    rgba At(const std::vector<float>& texels, std::pair<int, int> pixel)
    {
        return Pixel(texels, pixel.first, pixel.second);
    }

    renderer r = MagnetRenderer();
};

TEST_F(MagnetPass, TheFieldPointsOutOfAPositiveBodyAndIntoANegativeOneOnlyInsideItsRing)
{
    for (int pole : {1, -1})
    {
        SCOPED_TRACE(::testing::Message() << "pole " << pole);
        // Vectors add up in their target, so without this the second pole would cancel the first
        // one's field.
        ClearMagnetTargets();
        Magnet(r).magneticPole = pole;
        Magnet(r).Draw(r, Body(), 1, 0.0f);
        const std::vector<float> vectors = Read(*TargetNamed("magStrVectorsRT").targetTexture);
        const std::vector<float> colours = Read(*TargetNamed("magStrColorsRT").targetTexture);

        EXPECT_TRUE(gputest::Near(At(vectors, PixelAt(0, 0)), {0, 0, 0, 0})) << "the body itself";
        EXPECT_TRUE(gputest::Near(At(colours, PixelAt(0, 0)), {0, 0, 0, 0}));
        EXPECT_TRUE(gputest::Near(At(vectors, PixelAt(4.5f, 0)), {0, 0, 0, 0})) << "beyond the ring";
        EXPECT_TRUE(gputest::Near(At(colours, PixelAt(0, 4.2f)), {0, 0, 0, 0}));

        // Distance 2 lies between the body's edge at 1.5 and the ring's at 3.5. Multiplying by the
        // pole lets one set of checks serve both signs: for -1 the right-hand x must be below
        // -0.05, and the product is above 0.05 again.
        const rgba right = At(vectors, PixelAt(2.0f, 0));
        const rgba above = At(vectors, PixelAt(0, 2.0f));
        const rgba left = At(vectors, PixelAt(-2.0f, 0));
        EXPECT_GT(right[0] * pole, 0.05f) << "right of the body";
        EXPECT_NEAR(right[1], 0.0f, 0.02f);
        EXPECT_GT(above[1] * pole, 0.05f) << "above the body";
        EXPECT_NEAR(above[0], 0.0f, 0.02f);
        EXPECT_LT(left[0] * pole, -0.05f) << "left of the body";
        EXPECT_NEAR(std::fabs(right[0]), std::fabs(left[0]), 0.03f);

        // The tint fades across the ring.
        EXPECT_GT(At(colours, PixelAt(1.7f, 0))[3], At(colours, PixelAt(3.2f, 0))[3] + 0.3f);
    }
}

TEST_F(MagnetPass, VectorsAddUpWhileTheTintBlendsByItsAlpha)
{
    Magnet(r).Draw(r, Body(), 1, 0.0f);
    const std::vector<float> vectors1 = Read(*TargetNamed("magStrVectorsRT").targetTexture);
    const std::vector<float> colours1 = Read(*TargetNamed("magStrColorsRT").targetTexture);
    Magnet(r).Draw(r, Body(), 1, 0.0f);
    const std::vector<float> vectors2 = Read(*TargetNamed("magStrVectorsRT").targetTexture);
    const std::vector<float> colours2 = Read(*TargetNamed("magStrColorsRT").targetTexture);

    // Halfway across the ring the tint's alpha is about one half.
    const auto pixel = PixelAt(2.5f, 0);
    // Read from red, since the stored alpha is already the square. The range asserted next keeps
    // the test away from 0 and 1, where blending and plain overwriting would look alike.
    const float a = At(colours1, pixel)[0];
    ASSERT_GT(a, 0.25f);
    ASSERT_LT(a, 0.75f);
    EXPECT_NEAR(At(vectors2, pixel)[0], 2 * At(vectors1, pixel)[0], 0.01f);
    EXPECT_NEAR(At(colours2, pixel)[0], a * (2 - a), 2.5f / 255);
    EXPECT_NEAR(At(colours2, pixel)[3], a * a * (2 - a), 2.5f / 255);
}

TEST_F(MagnetPass, ItDrawsThroughAnyDepthAndLeavesDepthTestingOnAndNoTexturesBound)
{
    // Depth 0 everywhere: a depth-tested draw of anything would fail.
    context->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 0.0f, 0);
    // Red is bound to three slots beforehand, so if the pass left slot 0 as it was, the last quad
    // would come out red.
    gpu::ShaderResourceView* image = Scene().shaderResourceView.get();
    const float red[4] = {1, 0, 0, 1};
    context->ClearRenderTargetView(Scene().renderTargetView.get(), red);
    gpu::ShaderResourceView* views[3] = {image, image, image};
    context->PSSetShaderResources(0, 3, views);

    Magnet(r).Draw(r, Body(), 1, 0.0f);
    EXPECT_GT(At(Read(*TargetNamed("magStrColorsRT").targetTexture), PixelAt(2.0f, 0))[3], 0.2f)
        << "drawn without the depth test";

    // What the pass leaves: a quad at depth 0.5 fails the test, and slot 0 samples nothing.
    context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    // The blend state was reset just before, so a quad that passes replaces the blue entirely and
    // the probe shows clearly whether it was drawn.
    gputest::target probe = MakeTarget(Width(), Height());
    const float blue[4] = {0, 0, 1, 1};
    context->ClearRenderTargetView(probe.view.get(), blue);
    BindTargets({probe.view.get()}, depthStencilView.get());
    gputest::colourConstants white;
    white.colour0 = {1, 1, 1, 1};
    DrawQuad({}, white);
    EXPECT_TRUE(gputest::Near(Pixel(Read(*probe.texture), 10, 10), {0, 0, 1, 1})) << "depth testing is on";

    // Bound without a depth view this time, so the quad cannot be rejected. An empty slot samples
    // as zero, which then overwrites the blue.
    BindTargets({probe.view.get()});
    std::shared_ptr<gpu::PixelShader> sampling = PixelStage(gputest::kTexturePS);
    DrawQuad({}, white, sampling.get());
    EXPECT_TRUE(gputest::Near(Pixel(Read(*probe.texture), 10, 10), {0, 0, 0, 0})) << "slot 0 is empty";
}

TEST_F(MagnetPass, BothPassesPlaceTheRingWithThisFramesCamera)
{
    // A colour draw leaves the old camera bound to the vertex stage; the magnet passes
    // must not draw with it.
    renderer square;
    square.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    transform t;
    t.scale = {3, 3, 1, 1};
    ClearScene();
    DrawEntity(square, t);

    // The camera moves after the colour draw, so the constants bound by that draw are now out of
    // date. The matrix has to be updated before either pass draws and before PixelAt is used.
    cameraTransform->position.x -= 3.0f;
    cameraTransform->dirty = true;
    UpdateViewProjection();
    ClearScene();
    Magnet(r).Draw(r, Body(), 1, 0.0f);
    FieldLines(r).Draw(r, Body(), 1, 0.0f);

    // In the world the ring stays around the body; drawn with the old camera it would lie
    // 3 to the left of where it should.
    const std::vector<float> colours = Read(*TargetNamed("magStrColorsRT").targetTexture);
    // The ring drawn with the old camera would be centred on world x = -3. The point 2.5 would
    // then be 5.5 from its centre and unlit, while -0.5, inside the real body, would be 2.5 away
    // and tinted.
    EXPECT_GT(At(colours, PixelAt(2.5f, 0))[3], 0.2f);
    EXPECT_LT(At(colours, PixelAt(-0.5f, 0))[3], 0.01f) << "the old camera's ring";
    const rendertest::pixelRect lines = LitRect(ReadScene());
    ASSERT_FALSE(lines.Empty());
    // With the old camera the lines would end at -3 + 3.5 = 0.5, well short of 1.6.
    EXPECT_GT(lines.right, PixelAt(1.6f, 0).first);
}

TEST_F(MagnetPass, FieldLinesDrawInsideTheRingAndNotWithoutTheirMagnetPassOrScale)
{
    ClearScene();
    FieldLines(r).Draw(r, Body(), 1, 0.0f);
    std::vector<float> scene = ReadScene();
    EXPECT_TRUE(gputest::Near(At(scene, PixelAt(0, 0)), {0, 0, 0, 0})) << "the body itself";
    int lit = 0;
    // About 40 samples cross the ring from its inner to its outer edge. Some must be lit, but
    // fewer than 38, so a solid green band fails as surely as an empty one.
    for (float x = 1.5f; x < 3.5f; x += 0.05f)
        lit += At(scene, PixelAt(x, 0))[1] > 0.2f;
    EXPECT_GT(lit, 0) << "lines in the ring";
    EXPECT_LT(lit, 38) << "lines, not a filled ring";
    const rendertest::pixelRect rect = LitRect(scene);
    // The outer edge is at 3.5; the extra 0.2 allows for rasterisation at the border.
    EXPECT_GE(rect.left, PixelAt(-3.7f, 0).first);
    EXPECT_LE(rect.right, PixelAt(3.7f, 0).first);

    // Without the magnet pass there is no ring to draw; with a flat body neither pass draws.
    renderer linesOnly = MagnetRenderer();
    linesOnly.shaders.erase(ShadingType::MagnetEffect);
    ClearScene();
    FieldLines(linesOnly).Draw(linesOnly, Body(), 1, 0.0f);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());

    std::vector<renderInstance> flat = Body();
    flat[0].transform.scale.y = 0.0f;
    FieldLines(r).Draw(r, flat, 1, 0.0f);
    Magnet(r).Draw(r, flat, 1, 0.0f);
    EXPECT_TRUE(LitRect(ReadScene()).Empty());
    // The magnet pass has drawn nothing earlier in this test, so a tint here could only come from
    // the flat body.
    EXPECT_LT(At(Read(*TargetNamed("magStrColorsRT").targetTexture), PixelAt(1.7f, 0))[3], 0.01f);
}

TEST_F(MagnetPass, EachDrawAdvancesTheWarpOffsetByItsTime)
{
    MagStrVectorfieldShaderHandler& magnet = Magnet(r);
    magnet.pixelBlock.warpSpeed = 26.0f;
    for (int frame = 0; frame < 60; ++frame)
        magnet.Draw(r, Body(), 1, 1.0f / 60.0f);
    EXPECT_NEAR(magnet.pixelBlock.warpOffset, 26.0f, 1e-3f);
    const float before = magnet.pixelBlock.warpOffset;
    magnet.Draw(r, Body(), 1, 0.0f);
    std::vector<renderInstance> flat = Body();
    flat[0].transform.scale.x = 0.0f;
    // A whole second is passed, so a skipped draw that still counted its time would add 26 to the
    // offset.
    magnet.Draw(r, flat, 1, 1.0f);
    EXPECT_EQ(magnet.pixelBlock.warpOffset, before) << "paused, then a draw that is skipped";
}

} // namespace
