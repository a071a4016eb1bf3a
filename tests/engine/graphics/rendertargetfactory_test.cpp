/*
 * Builds the named render targets at several sizes and checks them against one table of names,
 * formats and clear colours, by inspecting the objects and by reading texels back. The factory is
 * shared state: Init or InitTargets fills it, a lookup with Get can add an empty entry, and
 * Rebuild replaces the targets. The tests therefore run these calls in a set order and count the
 * entries before walking them beside the table. The remaining tests cover blending into the signed
 * target and the reports left by a failed creation.
 */
#include "tests/engine/graphics/graphicstestsupport.h"

using namespace gputest;

namespace
{

using RenderTargets = graphicstest::GraphicsFixture;

// One row of the expected table. The walk over the registry pairs rows with entries by position,
// so a row out of key order would be compared with the wrong target.
struct expectedTarget
{
    const char* name;
    gpu::Format format;
    rgba clearColor;
};

// In key (byte) order.
const expectedTarget kExpected[] = {
    {"bloomEntityRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"blurRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"halfSizeExtractedBloomColorsRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"halfSizebloomEntityRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"halfSizeblurRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"hueChangeRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 1}},
    {"magStrColorsRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 0}},
    {"magStrVectorsRT", gpu::Format::RGBA16_SNORM, {0, 0, 0, 0}},
    {"nonWarpEntityTextureRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 1}},
    {"warpEntityTextureRT", gpu::Format::RGBA8_UNORM, {0, 0, 0, 1}},
};

// Every target: its name, format and clear colour, the size of its texture, and what a
// clear after scribbling leaves in it.
void ExpectTargets(gpu::DeviceContext& context, uint32_t width, uint32_t height)
{
    // The count has to match before the loop, because kExpected is indexed by a running counter
    // and an additional entry would read past its end.
    ASSERT_EQ(renderTargetFactory.Entries().size(), std::size(kExpected));
    size_t i = 0;
    for (const auto& [name, target] : renderTargetFactory.Entries())
    {
        const expectedTarget& e = kExpected[i++];
        EXPECT_EQ(name, e.name);
        ASSERT_TRUE(target && target->targetTexture && target->renderTargetView && target->shaderResourceView)
            << name;
        EXPECT_EQ(target->format, static_cast<int32_t>(e.format)) << name;
        EXPECT_EQ(target->clearColor, e.clearColor) << name;
        const gpu::Texture2DDesc& desc = target->targetTexture->GetDesc();
        EXPECT_EQ(desc.width, width) << name;
        EXPECT_EQ(desc.height, height) << name;
        EXPECT_EQ(desc.format, e.format) << name;
        EXPECT_EQ(target->renderTargetView->GetResource(), target->targetTexture) << name;
        EXPECT_EQ(target->shaderResourceView->GetResource(), target->targetTexture) << name;

        // This colour differs from every clear colour in the table, so a Clear that did nothing
        // would leave a visible difference.
        const float scribble[4] = {0.5f, 0.25f, 0.75f, 0.5f};
        context.ClearRenderTargetView(target->renderTargetView.get(), scribble);
        target->Clear();
        std::vector<float> texels;
        ASSERT_EQ(context.ReadPixels(*target->targetTexture, texels), gpu::kOk);
        // The texel in the far corner is read, so a clear that covered only part of a larger
        // texture would be noticed.
        EXPECT_TRUE(Near(Texel(texels, width, width - 1, height - 1), e.clearColor)) << name;
    }
}

// The one size passed applies to every entry, so the targets whose names start with halfSize are
// expected at the full 16 by 16 as well.
TEST_F(RenderTargets, TenTargetsAtTheBackBuffersSize)
{
    renderTargetFactory.Init();
    ExpectTargets(*context, 16, 16);
}

TEST_F(RenderTargets, ClearTargetsClearsEveryTargetAndSkipsEmptyEntries)
{
    // Width and height differ, so swapping them would give another texture shape.
    renderTargetFactory.InitTargets(24, 20);
    const float scribble[4] = {0.5f, 0.25f, 0.75f, 0.5f};
    for (const auto& [name, target] : renderTargetFactory.Entries())
        context->ClearRenderTargetView(target->renderTargetView.get(), scribble);
    renderTargetFactory.Get("neverMade"); // an empty entry, as a lookup of a wrong name leaves
    renderTargetFactory.ClearTargets();
    for (const expectedTarget& e : kExpected)
    {
        std::vector<float> texels = Read(*(*renderTargetFactory.Find(e.name))->targetTexture);
        EXPECT_TRUE(Near(Texel(texels, 24, 3, 5), e.clearColor)) << e.name;
    }
}

TEST_F(RenderTargets, RebuildKeepsFormatsAndClearColoursAtTheNewSize)
{
    renderTargetFactory.Init();
    std::shared_ptr<renderTargetContainer> before = *renderTargetFactory.Find("hueChangeRT");
    // Looking up an unknown name leaves a null entry, and Rebuild must pass over it without
    // turning it into a target.
    renderTargetFactory.Get("neverMade");
    renderTargetFactory.Rebuild(40, 30);
    EXPECT_EQ(*renderTargetFactory.Find("neverMade"), nullptr);
    renderTargetFactory.Clear(); // drop the empty entry again for the check below
    // The registry starts again at 1 by 1, so the 40 by 30 found afterwards can only come from
    // Rebuild. The Clear before it matters because ExpectTargets accepts exactly ten entries, and
    // the null one would be an eleventh.
    renderTargetFactory.InitTargets(1, 1);
    renderTargetFactory.Rebuild(40, 30);
    ExpectTargets(*context, 40, 30);
    // The first container is still owned by before, so its address cannot have been reused and
    // unequal pointers do mean a new object.
    EXPECT_NE(*renderTargetFactory.Find("hueChangeRT"), before);
    EXPECT_EQ(before->targetTexture->GetDesc().width, 16u); // the old one is untouched
}

// The same colour is added twice onto a target cleared to zero. Red gives -0.5 - 0.5 = -1, green
// 0.75 + 0.75 = 1.5 held at 1, blue -0.25 - 0.25 = -0.5 and alpha 0.5 + 0.5 = 1. An unsigned
// format could not hold the negative values.
TEST_F(RenderTargets, TheSignedTargetKeepsDirectionsAndSaturates)
{
    renderTargetFactory.Init();
    blendStateFactory.Init();
    auto& vectors = *renderTargetFactory.Find("magStrVectorsRT");
    BindTargets({vectors->renderTargetView.get()});
    context->OMSetBlendState(blendStateFactory.Find("additive")->get(), nullptr, 0xFFFFFFFF);
    vectors->Clear();
    DrawQuad({}, {{-0.5f, 0.75f, -0.25f, 0.5f}, {}});
    DrawQuad({}, {{-0.5f, 0.75f, -0.25f, 0.5f}, {}});
    EXPECT_TRUE(Near(Texel(Read(*vectors->targetTexture), 16, 8, 8), {-1, 1, -0.5f, 1}, 1e-3f));
}

TEST_F(RenderTargets, FailedCreationIsReportedPerStepAndTheTargetStaysRegistered)
{
    // A size no texture can have: the texture fails, and with it both views.
    auto target = CreateRenderTarget(static_cast<int32_t>(gpu::Format::RGBA8_UNORM), {0, 0, 0, 1}, 0, 0);
    // Failure is not signalled by a null result: the container comes back with null members, so
    // callers have to check those.
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->targetTexture, nullptr);
    EXPECT_EQ(target->renderTargetView, nullptr);
    EXPECT_EQ(target->shaderResourceView, nullptr);
    target->Clear(); // nothing to clear, nothing breaks
    std::vector<std::string> reports = TakeBoxes();
    ASSERT_EQ(reports.size(), 3u);
    // With a start position of 0, rfind returns 0 only if the report begins with this text, so
    // whatever follows the prefix is left open. The order of the reports is checked too: texture,
    // render target view, shader resource view.
    EXPECT_EQ(
        reports[0].rfind("Could not create texture render target (PostProcessingShaderFactory::"
                         "CreateRenderTargetTexture)\n\nError: An argument given to the GPU layer is invalid",
                         0),
        0u)
        << reports[0];
    EXPECT_EQ(reports[1].rfind("Could not create texture render target view (PostProcessingShaderFactory::"
                               "CreateRenderTargetTexture)\n\nError: ",
                               0),
              0u)
        << reports[1];
    EXPECT_EQ(reports[2].rfind("texture render target Resource View could not be created\n\nError: ", 0), 0u)
        << reports[2];
}

} // namespace
