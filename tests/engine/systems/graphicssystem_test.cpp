// Whole frames of the graphics system on hidden windows: the pass chain from the entity
// targets to the back buffer, each full-screen pass on uniform inputs, resizes, large
// instance counts, the draw queue, F11 and the frame rate.
#include "engine/component/physics/physics.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/debugdrawmessages.h"
#include "engine/graphics/fullscreenpasses.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/shaderfactory.h"
#include "engine/graphics/texturefactory.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/input/keys.h"
#include "engine/systems/entitygraphicssystem.h"
#include "tests/engine/systems/frametestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using frametest::FrameFixture;
using gputest::Near;
using gputest::rgba;

// Two steps of an 8-bit channel plus a little for float error, about 0.0079. Used where a colour
// has been rounded on its way through a target.
constexpr float kTexelTolerance = 2.0f / 255.0f + 1e-4f;

// The value an 8-bit channel gives back after storing v. Out-of-range input is clamped first, and
// 0.5 becomes 128 / 255, about 0.502, because 127.5 rounds up.
float Quantized(float v)
{
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

// Adds nothing to the fixture; it gives the whole-frame tests their own suite name, apart from the
// single-pass tests.
class GraphicsFrame : public FrameFixture
{
};

TEST_F(GraphicsFrame, AnEmptyFrameGivesOpaqueBlackEverywhere)
{
    Frame();
    EXPECT_TRUE(frameRendered);
    // The flag is a global that the frame sets, so it is put back for whatever runs next.
    frameRendered = false;
    const std::vector<float> back = ReadBack();
    ASSERT_EQ(back.size(), static_cast<size_t>(Width() * Height() * 4));
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            ASSERT_TRUE(Near(At(back, x, y), {0, 0, 0, 1})) << x << ", " << y;
    EXPECT_TRUE(graphicsUpdated);
}

TEST_F(GraphicsFrame, WarpableNonWarpAndBloomableEntitiesAllReachTheBackBuffer)
{
    AddEntity(ScreenSquare(-0.6f, 0.0f, 0.2f), ColorRenderer({1, 0, 0, 1}, /*warpable=*/true));
    AddEntity(ScreenSquare(0.0f, 0.0f, 0.2f), ColorRenderer({0, 1, 0, 1}, /*warpable=*/false));
    AddEntity(ScreenSquare(0.6f, 0.0f, 0.2f),
              ColorRenderer({0, 0, 0.25f, 1}, /*warpable=*/false, /*bloomable=*/true));
    Frame();
    const std::vector<float> back = ReadBack();
    auto [rx, ry] = Pixel(-0.6f, 0.0f);
    auto [gx, gy] = Pixel(0.0f, 0.0f);
    auto [bx, by] = Pixel(0.6f, 0.0f);
    EXPECT_TRUE(Near(At(back, rx, ry), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(At(back, gx, gy), {0, 1, 0, 1}));
    // Drawn in the scene and again in the bloom target, which the combination adds.
    EXPECT_TRUE(Near(At(back, bx, by), {0, 0, 0.5f, 1}));
    EXPECT_TRUE(Near(At(back, 0, 0), {0, 0, 0, 1}));
    // The lists overlap: the blue square is counted among the non-warp items and again among the
    // bloom items, so three entities make four entries.
    EXPECT_EQ(graphics->warpItems.size(), 1u);
    EXPECT_EQ(graphics->nonWarpItems.size(), 2u);
    EXPECT_EQ(graphics->bloomItems.size(), 1u);
}

TEST_F(GraphicsFrame, AWorldEntityAtTheStartCameraLandsAtTheCentre)
{
    transform t;
    t.position = {0, 0, 0, 0};
    AddEntity(t, ColorRenderer({1, 1, 1, 1}));
    Frame();
    const std::vector<float> back = ReadBack();
    EXPECT_TRUE(Near(At(back, Width() / 2, Height() / 2), {1, 1, 1, 1}));
    // The dark corner shows that the entity has a limited size on screen and did not simply flood
    // the view.
    EXPECT_TRUE(Near(At(back, 1, 1), {0, 0, 0, 1}));
}

TEST_F(GraphicsFrame, AScreenHueItemChangesThePicture)
{
    // A half-size of 4 reaches far past the view's edges, so the grey is under every pixel the hue
    // item touches.
    AddEntity(ScreenSquare(0, 0, 4.0f), ColorRenderer({0.5f, 0.5f, 0.5f, 1}));
    auto hueRenderer = std::make_shared<renderer>();
    // Drops any pass a new renderer starts with, so that this entity contributes the hue change
    // and nothing else.
    hueRenderer->shaders.clear();
    hueRenderer->AddShaderType(ShadingType::ScreenHueChanger);
    auto* hue =
        dynamic_cast<screenSpaceHueBlending*>(hueRenderer->shaders[ShadingType::ScreenHueChanger].get());
    ASSERT_NE(hue, nullptr);
    hue->hueBlendID = "Multiply";
    hue->color = {1.0f, 0.5f, 0.0f, 1.0f};
    AddEntity(ScreenSquare(0, 0, 1.0f), hueRenderer);

    Frame();
    EXPECT_TRUE(hueBlendActive);
    const std::vector<float> back = ReadBack();
    const float grey = Quantized(0.5f);
    // Multiply scales the stored grey by the layer: about 0.502 x 1, x 0.5 and x 0, giving (0.502,
    // 0.251, 0).
    EXPECT_TRUE(Near(At(back, Width() / 2, Height() / 2), {grey, grey * 0.5f, 0, 1}, kTexelTolerance));

    // The hue entity was added last, so it is the back one. It stays a member with its passes
    // switched off, and the next frame has to notice that and return to plain grey.
    entities.back()->Get<renderer>(ct::renderer)->SetAllShadersEnabled(false);
    Frame();
    EXPECT_FALSE(hueBlendActive);
    EXPECT_TRUE(Near(At(ReadBack(), Width() / 2, Height() / 2), {grey, grey, grey, 1}, kTexelTolerance));
}

// The passes on uniform inputs: every target is filled with one colour, then one pass runs.
class FullScreenPass : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // A fatal failure in the base set-up only leaves that function, so it is checked here
        // before the targets are touched.
        if (HasFatalFailure())
            return;
        renderTargetFactory.ClearTargets();
    }

    // Reads the whole target for one texel. The centre can stand for the rest because these tests
    // fill their inputs with a single colour.
    rgba Centre(const std::string& target) { return At(ReadTarget(target), Width() / 2, Height() / 2); }
};

// The base goes through a target and is rounded there, while the layer is handed to the draw as a
// plain value.
struct hueCase
{
    const char* mode;
    rgba base;
    rgba layer;
    rgba expected; // before quantizing
};

TEST_F(FullScreenPass, EachHueModeBlendsAsItsFormulaSays)
{
    const rgba base = {0.6f, 0.3f, 0.9f, 1.0f};
    const rgba layer = {0.5f, 0.8f, 0.2f, 1.0f};
    // Builds an expected colour by applying one formula to red, green and blue. The base is
    // rounded as its target stores it, the layer is used as given, and alpha is fixed at 1.
    auto each = [&](auto f)
    {
        rgba r{};
        for (int i = 0; i < 3; ++i)
            r[i] = f(Quantized(base[i]), layer[i]);
        r[3] = 1.0f;
        return r;
    };
    // Red has base 0.6 and layer 0.5, which makes the rows easy to check: Color Burn gives 1 - 0.4
    // / 0.5 = 0.2, Color Dodge gives 0.6 / 0.5 = 1.2 limited to 1, and Exclusion gives 0.6 + 0.5 -
    // 0.6 = 0.5. The last row shows that mode names are case-sensitive.
    const hueCase cases[] = {
        {"Darken", base, layer, each([](float b, float s) { return std::min(b, s); })},
        {"Multiply", base, layer, each([](float b, float s) { return b * s; })},
        {"Color Burn", base, layer,
         each([](float b, float s) { return 1.0f - std::min(1.0f, (1.0f - b) / s); })},
        {"Linear Burn", base, layer, each([](float b, float s) { return std::max(b + s - 1.0f, 0.0f); })},
        {"Lighten", base, layer, each([](float b, float s) { return std::max(b, s); })},
        {"Screen", base, layer, each([](float b, float s) { return 1.0f - (1.0f - b) * (1.0f - s); })},
        {"Color Dodge", base, layer, each([](float b, float s) { return std::min(1.0f, b / (1.0f - s)); })},
        {"Linear Dodge", base, layer, each([](float b, float s) { return std::min(b + s, 1.0f); })},
        {"Difference", base, layer, each([](float b, float s) { return std::fabs(b - s); })},
        {"Exclusion", base, layer, each([](float b, float s) { return b + s - 2.0f * b * s; })},
        {"linear dodge", base, layer, each([](float b, float) { return b; })}, // index 10: unchanged
    };
    for (const hueCase& c : cases)
    {
        // Both targets are refilled for each mode, so a draw that wrote nothing would leave black
        // instead of the previous mode's result.
        Fill("warpEntityTextureRT", c.base);
        Fill("hueChangeRT", {0, 0, 0, 1});
        DrawScreenHueBlend({c.layer[0], c.layer[1], c.layer[2], c.layer[3]}, c.mode);
        rgba expected = c.expected;
        for (int i = 0; i < 3; ++i)
            expected[i] = std::clamp(expected[i], 0.0f, 1.0f);
        EXPECT_TRUE(Near(Centre("hueChangeRT"), expected, kTexelTolerance)) << c.mode;
    }
}

TEST_F(FullScreenPass, WarpWithTheStartParametersAddsTheSceneUnchanged)
{
    // A field is present, but the start parameters neither move nor tint anything.
    Fill("magStrVectorsRT", {0.5f, -0.25f, 0, 0});
    Fill("magStrColorsRT", {0.7f, 0.7f, 0.7f, 1});
    Fill("warpEntityTextureRT", {0.2f, 0.4f, 0.6f, 1});
    Fill("nonWarpEntityTextureRT", {0.1f, 0, 0, 1});
    // The warp parameters are shared by the whole program. They are saved here and put back before
    // the check, so a failed expectation cannot leave them changed.
    warpParameterBlock saved = warpParameters;
    warpParameters = {};
    warpParameters.warpThickness = 1.0f;
    shaderFactory.RunPostProcessPass("Warp");
    warpParameters = saved;
    // The pass adds the warp scene onto what the non-warp target already holds: red is 0.2 + 0.1 =
    // 0.3, while green and blue come from the warp scene alone.
    EXPECT_TRUE(Near(Centre("nonWarpEntityTextureRT"), {0.3f, 0.4f, 0.6f, 1}, kTexelTolerance));
}

TEST_F(FullScreenPass, WarpTintsByTheFieldWhenItsColourIsOn)
{
    Fill("magStrVectorsRT", {0.5f, 0, 0, 0});
    Fill("magStrColorsRT", {0.4f, 0.2f, 0, 1});
    // Both scenes are black, so whatever colour appears in the result is the tint.
    Fill("warpEntityTextureRT", {0, 0, 0, 1});
    Fill("nonWarpEntityTextureRT", {0, 0, 0, 1});
    warpParameterBlock saved = warpParameters;
    warpParameters = {};
    warpParameters.warpThickness = 1.0f;
    warpParameters.warpColorStrength = 1.0f;
    // The upper limit for the tint strength. At 1 it leaves the 0.5 worked out below uncut, and
    // the field colour (0.4, 0.2, 0) is halved.
    warpParameters.maxColorValue = 1.0f;
    shaderFactory.RunPostProcessPass("Warp");
    warpParameters = saved;
    // strength = |(0.5, 0)| x thickness 1 = 0.5, within [0, 1].
    EXPECT_TRUE(Near(Centre("nonWarpEntityTextureRT"), {0.2f, 0.1f, 0, 1}, kTexelTolerance));
}

TEST_F(FullScreenPass, TheCombinationWritesTheSumWhateverBlendStateWasLeft)
{
    Fill("nonWarpEntityTextureRT", {0.25f, 0.5f, 0.125f, 1});
    Fill("bloomEntityRT", {0.25f, 0.25f, 0.5f, 0});
    Fill("warpEntityTextureRT", {0.5f, 0.5f, 0.5f, 1}); // the un-warped items
    const std::shared_ptr<gpu::BlendState>* additive = blendStateFactory.Find("additive");
    ASSERT_TRUE(additive && *additive);
    // An adding blend state is left bound on purpose. If the pass kept it, red would come out as
    // 0.5 already there plus the 0.5 sum, which is 1 instead of 0.5.
    context->OMSetBlendState(additive->get(), nullptr, 0xFFFFFFFFu);
    shaderFactory.RunPostProcessPass("TextureCombiner");
    EXPECT_TRUE(Near(Centre("warpEntityTextureRT"), {0.5f, 0.75f, 0.625f, 1}, kTexelTolerance));
}

// The frame's last pass in one: over a back buffer that still holds the last picture, the
// picture the hue blend and the pass-through give on a cleared one.
TEST_F(FullScreenPass, TheFinalPictureIsTheHueBlendAndPassThroughWithoutTheClear)
{
    Fill("warpEntityTextureRT", {0.6f, 0.3f, 0.9f, 1});
    const vector4 layer{0.5f, 0.8f, 0.2f, 1};
    const float none[4] = {0, 0, 0, 0};
    // Stands for the previous picture. Its alpha is not 1 either, so a leftover in any channel
    // would break the comparison.
    const float old[4] = {0.9f, 0.1f, 0.4f, 0.7f};
    for (const bool hue : {true, false})
    {
        Fill("hueChangeRT", {0, 0, 0, 1});
        context->ClearRenderTargetView(backBufferView.get(), none);
        hueBlendActive = hue;
        if (hue)
            DrawScreenHueBlend(layer, "Multiply");
        // The pass-through chooses its source by hueBlendActive, so the flag has to be set before
        // this call.
        shaderFactory.RunPostProcessPass("PassThrough");
        const std::vector<float> twoPasses = ReadBack();

        context->ClearRenderTargetView(backBufferView.get(), old);
        // A null layer means that no hue blend applies, and the mode name then makes no
        // difference.
        DrawFinalPicture(hue ? &layer : nullptr, "Multiply");
        // Compared exactly, without a tolerance: the single pass must give the same stored values
        // as the two it stands for.
        EXPECT_EQ(ReadBack(), twoPasses) << hue;
        EXPECT_EQ(hueBlendActive, hue) << "left as the frame set it";
    }
    hueBlendActive = false;
}

TEST_F(FullScreenPass, TheCombinationOntoTheBackBufferIsTheCombinationAndPassThroughInOne)
{
    Fill("nonWarpEntityTextureRT", {0.25f, 0.5f, 0.125f, 1});
    // Green adds up to 0.5 + 0.625 = 1.125, so this input also covers a sum that has to be cut to
    // 1.
    Fill("bloomEntityRT", {0.25f, 0.625f, 0.5f, 0});
    const float none[4] = {0, 0, 0, 0};
    const float old[4] = {0.9f, 0.1f, 0.4f, 0.7f};
    context->ClearRenderTargetView(backBufferView.get(), none);
    shaderFactory.RunPostProcessPass("TextureCombiner");
    // Read now, because the target is overwritten before the one-step version runs.
    const std::vector<float> combined = ReadTarget("warpEntityTextureRT");
    shaderFactory.RunPostProcessPass("PassThrough");
    const std::vector<float> twoPasses = ReadBack();

    // Without this refill the target would still hold the first combination, and the comparison
    // below would pass even if the call never wrote to it.
    Fill("warpEntityTextureRT", {0.5f, 0.5f, 0.5f, 0.5f});
    context->ClearRenderTargetView(backBufferView.get(), old);
    SetNamedBlendState("additive"); // whatever the last item left
    ApplyCombinationOntoBackBuffer();
    EXPECT_EQ(ReadTarget("warpEntityTextureRT"), combined);
    EXPECT_EQ(ReadBack(), twoPasses);
    EXPECT_TRUE(Near(At(twoPasses, 3, 5), {0.5f, 1, 0.625f, 1}, kTexelTolerance)) << "the sum, saturated";
}

TEST_F(FullScreenPass, PassThroughShowsTheHueTargetOnlyWhileAHueItemIsActive)
{
    Fill("warpEntityTextureRT", {0.25f, 0, 0, 1});
    Fill("hueChangeRT", {0, 0.25f, 0, 1});
    const float none[4] = {0, 0, 0, 0};
    // The two targets hold different colours, red and green, so the pixel tells which one was
    // shown.
    for (bool active : {false, true})
    {
        context->ClearRenderTargetView(backBufferView.get(), none);
        hueBlendActive = active;
        shaderFactory.RunPostProcessPass("PassThrough");
        const rgba expected = active ? rgba{0, 0.25f, 0, 1} : rgba{0.25f, 0, 0, 1};
        EXPECT_TRUE(Near(At(ReadBack(), 3, 5), expected, kTexelTolerance)) << active;
    }
    hueBlendActive = false;
}

TEST_F(GraphicsFrame, AfterAResizeEveryBufferHasTheNewSizeAndADrawCoversIt)
{
    SDL_SetWindowSize(window, 40, 30);
    // The size is set by hand because no window message is handled here. Both the window and
    // clientSize must have the new size before the buffers are rebuilt.
    clientSize = {40, 30};
    graphics->ResizeBuffers();
    EXPECT_EQ(graphics->depthTexture->GetDesc().width, 40u);
    EXPECT_EQ(graphics->depthTexture->GetDesc().height, 30u);
    EXPECT_EQ(BackBuffer()->GetDesc().width, 40u);
    EXPECT_EQ(BackBuffer()->GetDesc().height, 30u);
    // Walks all registered targets, so one added later is covered without changing the test.
    for (const auto& [name, target] : renderTargetFactory.Entries())
    {
        ASSERT_TRUE(target) << name;
        EXPECT_EQ(target->targetTexture->GetDesc().width, 40u) << name;
        EXPECT_EQ(target->targetTexture->GetDesc().height, 30u) << name;
    }

    AddEntity(ScreenSquare(0, 0, 4.0f), ColorRenderer({0, 1, 1, 1}));
    Frame();
    const std::vector<float> back = ReadBack();
    ASSERT_EQ(back.size(), 40u * 30u * 4u);
    // The row width of 40 is passed explicitly, because the fixture's Width() still answers 64
    // after the resize.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_TRUE(Near(At(back, x, y, 40), {0, 1, 1, 1})) << x << ", " << y;
}

TEST_F(GraphicsFrame, FiveThousandInstancesDrawInOneItem)
{
    // A particle emitter's worth of records in one draw: far more than the start buffers hold.
    auto r = ColorRenderer({1, 1, 1, 1});
    std::vector<renderInstance> instances(5000);
    // Lays the records out in 100 columns and 50 rows, from -0.95 to 0.95 both ways. Record 2550
    // is column 50 of row 25, close to the middle.
    for (size_t i = 0; i < instances.size(); ++i)
    {
        transform& t = instances[i].transform;
        t.coordSystem = 2;
        t.position = {-0.95f + 1.9f * static_cast<float>(i % 100) / 99.0f,
                      -0.95f + 1.9f * static_cast<float>(i / 100) / 49.0f, 0, 0};
        // A tenth of a unit is about 2.4 pixels high in a 48-pixel view, enough to cover the pixel
        // that is checked.
        t.scale = {0.1f, 0.1f, 1, 1};
        instances[i].color = {1, 1, 1, 1};
    }
    // The draw is called directly and not through a frame, so the target has to be chosen and
    // bound here first.
    shaderFactory.SetEntityRenderTarget("BackBuffer");
    shaderFactory.Find(ShadingType::Color)->get()->SetRenderTarget();
    const float none[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(backBufferView.get(), none);
    r->shaders[ShadingType::Color]->Draw(*r, instances, 5000, 0.0f);
    const std::vector<float> back = ReadBack();
    // The first, a middle and the last record; screen-space x is divided by the aspect.
    const float aspect = static_cast<float>(Width()) / static_cast<float>(Height());
    for (size_t i : {size_t{0}, size_t{2550}, size_t{4999}})
    {
        const vector4& p = instances[i].transform.position;
        auto [x, y] = Pixel(p.x / aspect, p.y);
        EXPECT_TRUE(
            Near(At(back, std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1)), {1, 1, 1, 1}))
            << "record " << i;
    }
}

TEST_F(GraphicsFrame, DrawMessagesAreQueuedAndDrawnOnceAtTheEndOfTheNextFrame)
{
    struct row
    {
        int32_t type;
        bool queued;
    };
    // The rows stand at the edges of the accepted range: 7 and 11 are queued, while 6 just below
    // and 12 just above are not.
    for (const row r : {row{6, false}, row{7, true}, row{11, true}, row{12, false}, row{1, false}})
    {
        graphics->drawQueue.clear();
        // The answer is false even for a message that was queued, so queuing does not count as
        // handling it.
        EXPECT_FALSE(graphics->ReceiveMessage(std::make_shared<message>(r.type)));
        EXPECT_EQ(graphics->drawQueue.size(), r.queued ? 1u : 0u) << r.type;
    }
    // The messages above carry only a type and no line to draw, so they must be gone before a
    // frame works through the queue.
    graphics->drawQueue.clear();

    // A horizontal white line through the middle of the view.
    graphics->ReceiveMessage(
        std::make_shared<messageDrawLine>(vector4(-3, 0, 0, 0), vector4(3, 0, 0, 0), vector4(1, 1, 1, 0)));
    Frame();
    EXPECT_TRUE(graphics->drawQueue.empty());
    std::vector<float> back = ReadBack();
    int lit = 0;
    // The line at height 0 lies on the border between pixel rows 23 and 24, so rows 22 to 25 are
    // searched and one white pixel is enough.
    for (int y = Height() / 2 - 2; y <= Height() / 2 + 1; ++y)
        lit += Near(At(back, Width() / 2, y), {1, 1, 1, 1}) ? 1 : 0;
    EXPECT_GE(lit, 1);

    Frame();
    back = ReadBack();
    // The whole column is checked, so a line drawn a second time would be found at any height.
    for (int y = 0; y < Height(); ++y)
        ASSERT_TRUE(Near(At(back, Width() / 2, y), {0, 0, 0, 1})) << y;
}

TEST_F(GraphicsFrame, F11TogglesTheFullscreenFlagOncePerPress)
{
    ASSERT_GT(actionMaps.size(), 1u);
    // Finds the key through the action map the frame consults, so the press below is set on that
    // shared key object without sending a window message.
    auto found = actionMaps[1].find(11);
    ASSERT_NE(found, actionMaps[1].end());
    ASSERT_FALSE(found->second->keys.empty());
    const std::shared_ptr<key>& f11 = found->second->keys.back();
    const bool before = graphics->fullscreen;
    f11->pressed = true;
    Frame();
    EXPECT_NE(graphics->fullscreen, before);
    f11->pressed = false;
    Frame();
    // The flag keeps its new value after the release, so only the press toggles it.
    EXPECT_NE(graphics->fullscreen, before);
    // The toggle reached the real swap chain, so it is made windowed again before the next test.
    SetSwapChainFullscreen(false);
}

TEST_F(GraphicsFrame, TheFirstFrameResizesOnceToAWindowThatChangedBeforeIt)
{
    // Resizes before the first frame are ignored; the first frame catches up with them.
    SDL_SetWindowSize(window, 40, 30);
    Frame();
    EXPECT_EQ(BackBuffer()->GetDesc().width, 40u);
    EXPECT_EQ(BackBuffer()->GetDesc().height, 30u);

    // Later frames leave resizing to the window procedure.
    SDL_SetWindowSize(window, 50, 20);
    Frame();
    // The width is still 40 and not 50: a later frame does not compare the window's size again.
    EXPECT_EQ(BackBuffer()->GetDesc().width, 40u);
}

TEST_F(GraphicsFrame, WithoutAnInterfaceContextThePointerIsNeverOverTheEditor)
{
    // Starts from true, so the check passes only if the frame itself clears the flag.
    mouseOverEditorUi = true;
    Frame();
    EXPECT_FALSE(mouseOverEditorUi);
}

TEST_F(GraphicsFrame, SetUpHandsMagnetValuesToTheMagnetPassAndLoadsTheTexture)
{
    struct row
    {
        const char* what;
        float strength, range;
        bool copied;
    };
    const float nan = std::nanf("");
    // NaN is unequal to zero but not greater than zero, so the last row holds the copy condition
    // to a test against zero. A check for positive values would skip it.
    for (const row& r : {row{"both set", 2.0f, 3.0f, true}, row{"no strength", 0.0f, 3.0f, false},
                         row{"no range", 2.0f, 0.0f, false}, row{"a NaN counts as set", nan, 3.0f, true}})
    {
        auto e = std::make_unique<entity>();
        auto body = std::make_shared<physics>();
        body->rigidBody->magneticStrength = r.strength;
        body->rigidBody->magnetRange = r.range;
        // The pole serves as the marker: the handler shows 2 only if the values were copied from
        // the body.
        body->rigidBody->magneticPole = 2;
        e->SetComponent(ct::physics, body);
        auto rend = std::make_shared<renderer>();
        rend->AddShaderType(ShadingType::MagnetEffect);
        e->SetComponent(ct::renderer, rend);
        // The entity is set up without being added to a space, so set-up must not depend on
        // membership.
        graphics->SetupEntity(e.get());
        auto* magnet =
            dynamic_cast<MagStrVectorfieldShaderHandler*>(rend->shaders[ShadingType::MagnetEffect].get());
        ASSERT_NE(magnet, nullptr);
        EXPECT_EQ(magnet->magneticPole == 2, r.copied) << r.what;
        if (r.copied)
        {
            EXPECT_EQ(magnet->magnetRange, 3.0f) << r.what;
        }
    }

    // A physics component without a renderer is simply skipped.
    entity bodyOnly;
    bodyOnly.SetComponent(ct::physics, std::make_shared<physics>());
    graphics->SetupEntity(&bodyOnly);

    entity textured;
    auto rend = std::make_shared<renderer>();
    rend->AddShaderType(ShadingType::Texture);
    dynamic_cast<textureShaderHandler&>(*rend->shaders[ShadingType::Texture]).textureID = "splashMagnet";
    textured.SetComponent(ct::renderer, rend);
    // Checked beforehand so that finding the texture afterwards proves that set-up loaded it.
    EXPECT_EQ(textureFactory.Find("splashMagnet"), nullptr);
    graphics->SetupEntity(&textured);
    EXPECT_NE(textureFactory.Find("splashMagnet"), nullptr);
}

TEST(GraphicsRate, FollowsTheDisplayWithSixtyForUnknownRates)
{
    struct row
    {
        int hz;
        uint8_t rate;
    };
    // The rate is kept in eight bits, so larger values wrap: 300 - 256 = 44, and 256 becomes 0,
    // which counts as unknown and gives 60.
    for (const row r : {row{60, 60}, row{144, 144}, row{0, 60}, row{256, 60}, row{300, 44}})
    {
        SetDisplayFrequencySource([&] { return r.hz; });
        // Constructing the system is enough, since the rate is chosen before any window or device
        // exists.
        graphicsSystem g;
        EXPECT_EQ(g.rate, r.rate) << r.hz;
        EXPECT_FALSE(g.pausable);
        EXPECT_FALSE(g.fixedStep);
    }
    // The last source refers to a loop variable that no longer exists, so it must not stay
    // installed.
    SetDisplayFrequencySource(nullptr);
}

} // namespace
