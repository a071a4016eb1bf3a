// What reaches the targets: clears, blending, depth, signed targets and orientation.
#include "tests/platform/gpu/gputestsupport.h"

#include <epoxy/gl.h>

using namespace gputest;

namespace
{

// Renders quads into small textures and reads the texels back to check clears, blending, write
// masks, depth, signed formats, viewports and culling. The tests make targets, set state on the
// shared context, clear or draw, then compare what Read returns with values worked out by hand.
// The helpers build state objects from the device; the tests hold them in shared pointers because
// the context is handed raw ones. State set on the context carries over from one draw to the next,
// so the table-driven tests set the state under test again in each pass.
class GpuOutput : public GpuFixture
{
protected:
    // The creation check is EXPECT and not ASSERT because ASSERT returns without a value, which a
    // function with a result can't do. The caller must keep the returned pointer while the state
    // is in use.
    std::shared_ptr<gpu::BlendState> MakeBlend(const gpu::BlendDesc& desc)
    {
        std::shared_ptr<gpu::BlendState> state;
        EXPECT_EQ(device->CreateBlendState(desc, state), gpu::kOk);
        return state;
    }
    // Fields other than the write mask and the comparison keep their defaults. The pair false and
    // Always is how these tests draw as if depth were off: the comparison lets a fragment through
    // whatever is stored, and the stored depth stays.
    std::shared_ptr<gpu::DepthStencilState> MakeDepthState(bool write, gpu::ComparisonFunc func)
    {
        gpu::DepthStencilDesc desc;
        desc.depthWriteMask = write ? gpu::DepthWriteMask::All : gpu::DepthWriteMask::Zero;
        desc.depthFunc = func;
        std::shared_ptr<gpu::DepthStencilState> state;
        EXPECT_EQ(device->CreateDepthStencilState(desc, state), gpu::kOk);
        return state;
    }
};

TEST_F(GpuOutput, ClearsIgnoreWriteMasksAndDepthWriteState)
{
    target t = MakeTarget(16, 16);
    std::shared_ptr<gpu::Texture2D> depthTexture;
    auto depth = MakeDepth(16, 16, &depthTexture);
    BindTargets({t.view.get()}, depth.get());

    gpu::BlendDesc nothingWritten;
    // A mask of 0 withholds all four channels from draws, so a colour that turns up in the target
    // can only have come from a clear.
    nothingWritten.renderTarget[0].renderTargetWriteMask = 0;
    auto blend = MakeBlend(nothingWritten);
    auto depthOff = MakeDepthState(false, gpu::ComparisonFunc::Always);
    context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
    context->OMSetDepthStencilState(depthOff.get(), 0);
    DrawQuad({}, {}); // sends the masks to GL before the clears

    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    // GL applies the colour and depth masks to clears, while Direct3D does not. With both masks
    // closed by the draw above, these two clears reach the textures only if the masks are lifted
    // for them.
    context->ClearRenderTargetView(t.view.get(), colour);
    context->ClearDepthStencilView(depth.get(), gpu::ClearDepth, 0.25f, 0);
    std::vector<float> texels = Read(*t.texture);
    EXPECT_TRUE(Near(Texel(texels, 16, 0, 0), {0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_TRUE(Near(Texel(texels, 16, 15, 15), {0.2f, 0.4f, 0.6f, 0.8f}));
    std::vector<float> depths = Read(*depthTexture);
    // 16 x 16 gives 256 depths. The size is asserted first because the indices 0 and 255, the two
    // opposite corners, would otherwise reach past a short result.
    ASSERT_EQ(depths.size(), 256u);
    EXPECT_FLOAT_EQ(depths[0], 0.25f);
    EXPECT_FLOAT_EQ(depths[255], 0.25f);

    // The masks still hold for draws after the clears.
    DrawQuad({}, {{1, 1, 1, 1}, {}});
    // The quad is white, so a clear that had left the colour mask open would show as 1 in this
    // texel instead of the clear colour.
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 7, 7), {0.2f, 0.4f, 0.6f, 0.8f}));
}

// A clear that finds its target holding its colour already is not sent to GL; every way
// of writing into the target in between must still lead to a real clear.
TEST_F(GpuOutput, AClearAfterAnyWriteIntoTheTargetStillClears)
{
    target t = MakeTarget(8, 8);
    target other = MakeTarget(8, 8);
    const float blue[4] = {0, 0, 1, 1};
    const float red[4] = {1, 0, 0, 1};
    // Clears to blue through the view and reads one texel back; the argument only labels a
    // failure. A passing call leaves the target blue, and the steps below build on that.
    auto expectBlue = [&](const char* after)
    {
        context->ClearRenderTargetView(t.view.get(), blue);
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 8, 3, 3), {0, 0, 1, 1})) << after;
    };

    // With the other target bound, the clears of this one act on a target that is not bound. The
    // first sets blue and the second, inside expectBlue, meets the same colour.
    BindTargets({other.view.get()});
    context->ClearRenderTargetView(t.view.get(), blue);
    expectBlue("nothing: the skipped clear leaves the colour");

    // The white draw happens while the target is bound, and the clear comes after binding has
    // moved away. What is known about the target's content must therefore be dropped by the draw
    // or the binding, not only at the moment of the clear.
    BindTargets({t.view.get()});
    DrawQuad({}, {{1, 1, 1, 1}, {}});
    BindTargets({other.view.get()});
    expectBlue("a draw while bound");

    // GL code of its own (the editor's interface) draws where the layer points, after the
    // clear and without binding again.
    BindTargets({t.view.get()});
    // The target is blue already from the step before. The raw GL call then turns it red without
    // passing through the context, so a clear that trusted the remembered blue would leave red
    // behind.
    context->ClearRenderTargetView(t.view.get(), blue);
    glClearBufferfv(GL_COLOR, 0, red);
    expectBlue("GL drawing into the bound target after a clear");

    BindTargets({other.view.get()});
    // Red has to replace blue as the remembered colour; otherwise the following blue clear would
    // look redundant and be dropped.
    context->ClearRenderTargetView(t.view.get(), red);
    expectBlue("another colour");
}

TEST_F(GpuOutput, ClearsClampToTheFormatsRange)
{
    struct
    {
        gpu::Format format;
        rgba expected;
    } cases[] = {
        {gpu::Format::RGBA8_UNORM, {0, 1, 0.5f, 1}},
        {gpu::Format::RGBA16_SNORM, {-1, 1, 0.5f, -0.25f}},
    };
    for (const auto& c : cases)
    {
        target t = MakeTarget(16, 16, c.format);
        // The same out-of-range input meets two ranges: -3 becomes 0 in the unsigned format and -1
        // in the signed one, and 2 becomes 1 in both. Alpha is 7 for the unsigned format, giving
        // 1, and -0.25 for the signed one, which must keep its sign.
        const float colour[4] = {-3, 2, 0.5f, c.format == gpu::Format::RGBA8_UNORM ? 7.f : -0.25f};
        context->ClearRenderTargetView(t.view.get(), colour);
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 3, 3), c.expected)) << static_cast<int>(c.format);
    }
}

// The clear supplies the destination and the quad the source; the result is source times its
// factor plus destination times its factor, limited to 0 to 1. For "source alpha", red is 0.6 *
// 0.5 + 0.2 * 0.5 = 0.4, while alpha uses its own factors: 0.5 * 1 + 0.8 * 0 = 0.5. For "one one",
// blue is 0.9 + 0.6 = 1.5, stored as 1.
TEST_F(GpuOutput, BlendFactorsCombineSourceAndDestination)
{
    using gpu::Blend;
    const rgba dst = {0.2f, 0.4f, 0.6f, 0.8f};
    const rgba src = {0.6f, 0.3f, 0.9f, 0.5f};
    struct
    {
        const char* what;
        // The first pair of factors applies to red, green and blue, the second to alpha alone.
        // "keep destination" tells them apart: colour stays, yet alpha becomes 0.5 * 0.5 + 0.8 *
        // 0.5 = 0.65.
        Blend src, dst, srcA, dstA;
        rgba expected;
    } cases[] = {
        {"one one", Blend::One, Blend::One, Blend::One, Blend::One, {0.8f, 0.7f, 1, 1}},
        {"source alpha",
         Blend::SrcAlpha,
         Blend::InvSrcAlpha,
         Blend::One,
         Blend::Zero,
         {0.4f, 0.35f, 0.75f, 0.5f}},
        {"dest colour", Blend::DestColor, Blend::Zero, Blend::Zero, Blend::One, {0.12f, 0.12f, 0.54f, 0.8f}},
        {"keep destination",
         Blend::Zero,
         Blend::One,
         Blend::SrcAlpha,
         Blend::InvSrcAlpha,
         {0.2f, 0.4f, 0.6f, 0.65f}},
    };
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    for (const auto& c : cases)
    {
        gpu::BlendDesc desc;
        desc.renderTarget[0] = {true, c.src, c.dst, c.srcA, c.dstA, gpu::kColorWriteAll};
        auto blend = MakeBlend(desc);
        context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
        // The previous case has blended into the target, so the destination is restored before
        // each draw.
        context->ClearRenderTargetView(t.view.get(), dst.data());
        DrawQuad({}, {src, {}});
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), c.expected)) << c.what;
    }
}

TEST_F(GpuOutput, WriteMasksAndTheTargetsOfSharedAndIndependentBlending)
{
    target a = MakeTarget(16, 16), b = MakeTarget(16, 16);
    BindTargets({a.view.get(), b.view.get()});
    // Where blending adds, target a gets 0.2 + 0.4 = 0.6 and target b 0.2 + 0.6 = 0.8; a masked
    // channel stays at 0.2. The two sources differ so that a mix-up of the outputs shows.
    const rgba clear = {0.2f, 0.2f, 0.2f, 0.2f};
    const rgba src0 = {0.4f, 0.4f, 0.4f, 0.4f}, src1 = {0.6f, 0.6f, 0.6f, 0.6f};

    gpu::BlendDesc desc;
    desc.renderTarget[0] = {true,     gpu::Blend::One, gpu::Blend::One, gpu::Blend::One, gpu::Blend::One,
                            0x1 | 0x8};
    // This description turns blending off and writes nothing. It takes effect only with
    // independent blending, so target b staying at the clear colour shows that it was used.
    desc.renderTarget[1] = {false, gpu::Blend::One, gpu::Blend::Zero, gpu::Blend::One, gpu::Blend::Zero, 0};
    struct
    {
        bool independent;
        rgba expectedA, expectedB;
    } cases[] = {
        // Shared: target 0's description governs both; red and alpha added, green and blue kept.
        {false, {0.6f, 0.2f, 0.2f, 0.6f}, {0.8f, 0.2f, 0.2f, 0.8f}},
        // Independent: target 1 writes nothing.
        {true, {0.6f, 0.2f, 0.2f, 0.6f}, clear},
    };
    for (const auto& c : cases)
    {
        desc.independentBlendEnable = c.independent;
        auto blend = MakeBlend(desc);
        context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
        // Green and blue are masked for draws but must start at 0.2 again, which works because
        // clears ignore the write masks.
        context->ClearRenderTargetView(a.view.get(), clear.data());
        context->ClearRenderTargetView(b.view.get(), clear.data());
        DrawQuad({}, {src0, src1});
        EXPECT_TRUE(Near(Texel(Read(*a.texture), 16, 4, 4), c.expectedA)) << c.independent;
        EXPECT_TRUE(Near(Texel(Read(*b.texture), 16, 4, 4), c.expectedB)) << c.independent;
    }
}

TEST_F(GpuOutput, SignedTargetsKeepTheSignAndSaturateAtOne)
{
    target t = MakeTarget(16, 16, gpu::Format::RGBA16_SNORM);
    BindTargets({t.view.get()});
    gpu::BlendDesc additive;
    additive.renderTarget[0] = {true, gpu::Blend::One, gpu::Blend::One, gpu::Blend::One, gpu::Blend::One,
                                0xF};
    auto blend = MakeBlend(additive);
    context->OMSetBlendState(blend.get(), nullptr, 0xFFFFFFFF);
    const float zero[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(t.view.get(), zero);
    DrawQuad({}, {{-0.5f, 0.75f, -0.25f, 0.1f}, {}});
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 2, 2), {-0.5f, 0.75f, -0.25f, 0.1f}, 1e-3f));
    DrawQuad({}, {{-0.5f, 0.75f, -0.25f, 0.1f}, {}});
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 2, 2), {-1, 1, -0.5f, 0.2f}, 1e-3f));
}

TEST_F(GpuOutput, DepthTestOnKeepsTheNearestAndTestOffDrawsWithoutWriting)
{
    target t = MakeTarget(16, 16);
    std::shared_ptr<gpu::Texture2D> depthTexture;
    auto depth = MakeDepth(16, 16, &depthTexture);
    BindTargets({t.view.get()}, depth.get());
    auto on = MakeDepthState(true, gpu::ComparisonFunc::LessEqual);
    auto off = MakeDepthState(false, gpu::ComparisonFunc::Always);
    const rgba red = {1, 0, 0, 1}, green = {0, 1, 0, 1}, blue = {0, 0, 1, 1};

    // The steps form one sequence and can't be reordered: each draws over the colour and depth
    // left by the ones before, and the expected values are the state after that step.
    struct
    {
        const char* what;
        gpu::DepthStencilState* state;
        float z;
        rgba colour;
        rgba expectedColour;
        float expectedDepth;
    } steps[] = {
        {"first draw", on.get(), 0.3f, red, red, 0.3f},
        {"farther is hidden", on.get(), 0.6f, green, red, 0.3f},
        {"equal depth passes", on.get(), 0.3f, blue, blue, 0.3f},
        {"test off draws farther without writing", off.get(), 0.9f, green, green, 0.3f},
        {"depth 0 is the near plane", on.get(), 0.0f, red, red, 0.0f},
        {"in front of the near plane is clipped", off.get(), -0.25f, blue, red, 0.0f},
        {"null state tests with less", nullptr, 0.0f, green, red, 0.0f},
    };
    const float black[4] = {0, 0, 0, 1};
    context->ClearRenderTargetView(t.view.get(), black);
    // Depth starts at the far end, 1, so the first quad at 0.3 passes.
    context->ClearDepthStencilView(depth.get(), gpu::ClearDepth, 1.0f, 0);
    for (const auto& s : steps)
    {
        context->OMSetDepthStencilState(s.state, 0);
        quadConstants quad;
        quad.depth[0] = s.z;
        DrawQuad(quad, {s.colour, {}});
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 5, 5), s.expectedColour)) << s.what;
        std::vector<float> depths = Read(*depthTexture);
        ASSERT_EQ(depths.size(), 256u);
        // Row 5, column 5 of a 16-wide texture is index 85, the same texel whose colour was just
        // checked.
        EXPECT_NEAR(depths[5 * 16 + 5], s.expectedDepth, 1e-6) << s.what;
    }
}

TEST_F(GpuOutput, ViewportsAndDeviceCoordinatesPutTheTopFirst)
{
    target t = MakeTarget(16, 16);
    // The temporary vector lives until the end of this statement, so its array is valid only
    // during the call.
    context->OMSetRenderTargets(1, std::vector<gpu::RenderTargetView*>{t.view.get()}.data(), nullptr);
    struct
    {
        const char* what;
        gpu::Viewport viewport;
        // The quad's numbers are left, bottom, right and top in device coordinates, with y
        // pointing up. A quad from y 0 to 1 covers rows 0 to 7, and one from x -1 to -0.5 covers a
        // quarter of 16 columns, 0 to 3.
        quadConstants quad;
        // Both ends are inclusive: a viewport at x 8, y 12 of size 8 x 4 lights columns 8 to 15
        // and rows 12 to 15.
        uint32_t litFirst, litLast; // rows, top first
        uint32_t litLeft, litRight;
    } cases[] = {
        {"upper half of device coordinates", {0, 0, 16, 16, 0, 1}, {{-1, 0, 1, 1}}, 0, 7, 0, 15},
        {"viewport over the top rows", {0, 0, 16, 4, 0, 1}, {}, 0, 3, 0, 15},
        {"viewport offset down and right", {8, 12, 8, 4, 0, 1}, {}, 12, 15, 8, 15},
        {"left quarter", {0, 0, 16, 16, 0, 1}, {{-1, -1, -0.5f, 1}}, 0, 15, 0, 3},
    };
    const float black[4] = {0, 0, 0, 0};
    for (const auto& c : cases)
    {
        context->ClearRenderTargetView(t.view.get(), black);
        context->RSSetViewports(1, &c.viewport);
        DrawQuad(c.quad, {{1, 1, 1, 1}, {}});
        std::vector<float> texels = Read(*t.texture);
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
            {
                // The whole target is compared, so light outside the rectangle fails as well as a
                // gap inside it. The assertion stops at the first wrong texel, which keeps one
                // misplaced quad from reporting up to 256 failures.
                const bool lit = y >= c.litFirst && y <= c.litLast && x >= c.litLeft && x <= c.litRight;
                ASSERT_EQ(Texel(texels, 16, x, y)[0], lit ? 1.0f : 0.0f) << c.what << " at " << x << "," << y;
            }
    }
}

TEST_F(GpuOutput, CullingFollowsTheScreenWinding)
{
    // The quad's triangles run clockwise on screen: Direct3D's front faces.
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    struct
    {
        gpu::CullMode cull;
        // Setting this swaps which side counts as front. The clockwise quad then is a back face:
        // Back removes it and Front keeps it, the reverse of the cases with false.
        bool frontCounterClockwise;
        bool useNull;
        bool drawn;
    } cases[] = {
        {gpu::CullMode::None, false, false, true},   {gpu::CullMode::Back, false, false, true},
        {gpu::CullMode::Front, false, false, false}, {gpu::CullMode::Back, true, false, false},
        {gpu::CullMode::Front, true, false, true},   {gpu::CullMode::Back, false, true, true},
    };
    const float black[4] = {0, 0, 0, 0};
    for (const auto& c : cases)
    {
        std::shared_ptr<gpu::RasterizerState> state;
        gpu::RasterizerDesc desc;
        desc.cullMode = c.cull;
        desc.frontCounterClockwise = c.frontCounterClockwise;
        ASSERT_EQ(device->CreateRasterizerState(desc, state), gpu::kOk);
        // For the null case the state is still created but not bound; the quad must be drawn, as
        // with back-face culling and clockwise fronts.
        context->RSSetState(c.useNull ? nullptr : state.get());
        context->ClearRenderTargetView(t.view.get(), black);
        DrawQuad({}, {{1, 1, 1, 1}, {}});
        EXPECT_EQ(Texel(Read(*t.texture), 16, 8, 8)[0], c.drawn ? 1.0f : 0.0f)
            << static_cast<int>(c.cull) << " " << c.frontCounterClockwise << " " << c.useNull;
    }
}

} // namespace
