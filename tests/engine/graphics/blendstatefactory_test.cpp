/*
 * Draws quads with the named blend states and compares the texels read back with the same blend
 * computed on the CPU. Formula builds the CPU side from four factor functions; the drawing tests
 * clear a target to the destination colour, bind a state, draw the source colour and read the
 * texel at (8, 8) of a 16 x 16 target. The remaining tests check names, lookup and what Init
 * leaves behind when it runs twice or without a device. Each test calls Init itself before it
 * looks anything up.
 */
#include "tests/engine/graphics/graphicstestsupport.h"

#include <algorithm>
#include <functional>

using namespace gputest;

namespace
{

using BlendStates = graphicstest::GraphicsFixture;

// Collects the keys in the container's own iteration order, so comparing with a fixed list checks
// the order as well as the names.
std::vector<std::string> Keys(const BlendStateFactory& f)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : f.Entries())
        keys.push_back(key);
    return keys;
}

TEST_F(BlendStates, SevenNamedStatesInByteOrderThenTheHueModeNames)
{
    blendStateFactory.Init();
    // Byte order puts upper case first: 'T' is 0x54 and 'a' is 0x61, so "TextureMergeBlend" comes
    // before "additive".
    EXPECT_EQ(Keys(blendStateFactory),
              (std::vector<std::string>{"AddAndAlpha", "AddAndMultiply", "TextureMergeBlend", "additive",
                                        "alpha", "alternateAlpha", "multiply"}));
    for (const auto& [name, state] : blendStateFactory.Entries())
        EXPECT_NE(state, nullptr) << name;
    EXPECT_EQ(blendStateFactory.hueBlendModeNames,
              (std::vector<std::string>{"Darken", "Multiply", "Color Burn", "Linear Burn", "Lighten",
                                        "Screen", "Color Dodge", "Linear Dodge", "Difference", "Exclusion"}));
    // Filling again keeps one copy of everything.
    blendStateFactory.Init();
    EXPECT_EQ(blendStateFactory.Entries().size(), 7u);
    EXPECT_EQ(blendStateFactory.hueBlendModeNames.size(), 10u);
}

TEST_F(BlendStates, HueBlendIndexIsThePositionOfAnExactName)
{
    blendStateFactory.Init();
    // A name without a match gives 10, the size of the list and so one past its last index. A
    // different case, a trailing space and an empty string all count as no match.
    const std::pair<std::string, int32_t> cases[] = {
        {"Darken", 0}, {"Linear Dodge", 7},   {"Exclusion", 9},  {"linear dodge", 10},
        {"", 10},      {"Linear Dodge ", 10}, {"Color Burn", 2},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(blendStateFactory.HueBlendIndex(name), index) << '"' << name << '"';
}

using blendFormula = std::function<rgba(const rgba& src, const rgba& dst)>;

// A target holding 0 to 1 clamps the blended sum, so the expectation has to as well: in the second
// pair additive red is 1.0 + 0.1, which must be compared as 1.0 and not 1.1.
rgba Saturate(rgba c)
{
    for (float& v : c)
        v = std::clamp(v, 0.0f, 1.0f);
    return c;
}

// colour = src * s + dst * d per channel pair, as the named state's factors say.
blendFormula Formula(std::function<float(const rgba&, const rgba&, int)> colourSrc,
                     std::function<float(const rgba&, const rgba&, int)> colourDst,
                     std::function<float(const rgba&, const rgba&)> alphaSrc,
                     std::function<float(const rgba&, const rgba&)> alphaDst)
{
    // The factor functions are captured by copy because the returned formula outlives the
    // parameters of this call.
    return [=](const rgba& s, const rgba& d)
    {
        rgba out;
        for (int i = 0; i < 3; ++i)
            out[i] = s[i] * colourSrc(s, d, i) + d[i] * colourDst(s, d, i);
        out[3] = s[3] * alphaSrc(s, d) + d[3] * alphaDst(s, d);
        return Saturate(out);
    };
}

// Colour factors receive the channel index because destColour gives a different factor for each
// channel. The alpha factors, prefixed with a, apply to one channel and need no index.
const auto one = [](const rgba&, const rgba&, int) { return 1.0f; };
const auto zero = [](const rgba&, const rgba&, int) { return 0.0f; };
const auto srcAlpha = [](const rgba& s, const rgba&, int) { return s[3]; };
const auto invSrcAlpha = [](const rgba& s, const rgba&, int) { return 1 - s[3]; };
const auto destColour = [](const rgba&, const rgba& d, int i) { return d[i]; };
const auto aOne = [](const rgba&, const rgba&) { return 1.0f; };
const auto aZero = [](const rgba&, const rgba&) { return 0.0f; };
const auto aSrcAlpha = [](const rgba& s, const rgba&) { return s[3]; };
const auto aInvSrcAlpha = [](const rgba& s, const rgba&) { return 1 - s[3]; };

const blendFormula kAdditive = Formula(one, one, aOne, aOne);
const blendFormula kSourceAlpha = Formula(srcAlpha, invSrcAlpha, aSrcAlpha, aInvSrcAlpha);
const blendFormula kMultiply = Formula(destColour, zero, aSrcAlpha, aInvSrcAlpha);

TEST_F(BlendStates, EachStateFollowsItsFormulaOnBothTargets)
{
    blendStateFactory.Init();
    target first = MakeTarget(16, 16), second = MakeTarget(16, 16);
    BindTargets({first.view.get(), second.view.get()});

    struct
    {
        const char* name;
        blendFormula target0, target1; // target1 empty: the same as target 0
    } cases[] = {
        {"additive", kAdditive, {}},
        {"multiply", kMultiply, {}},
        {"alpha", Formula(srcAlpha, invSrcAlpha, aOne, aZero), {}},
        {"alternateAlpha", Formula(srcAlpha, invSrcAlpha, aOne, aOne), {}},
        {"TextureMergeBlend", Formula(srcAlpha, invSrcAlpha, aZero, aOne), {}},
        {"AddAndAlpha", kAdditive, kSourceAlpha},
        {"AddAndMultiply", kAdditive, kMultiply},
    };
    // Traced for "alpha" with the first pair: red is 0.6 * 0.5 + 0.2 * 0.5 = 0.4, while alpha is
    // the source's 0.5 unchanged, since its factors are one and zero.
    const rgba pairs[][3] = {
        // destination, source for target 0, source for target 1
        {{0.2f, 0.4f, 0.6f, 0.8f}, {0.6f, 0.3f, 0.9f, 0.5f}, {0.3f, 0.7f, 0.1f, 0.25f}},
        {{1.0f, 0.0f, 0.4f, 0.2f}, {0.1f, 0.8f, 0.5f, 0.9f}, {0.9f, 0.5f, 0.3f, 0.6f}},
    };
    for (const auto& c : cases)
    {
        // Find returns a pointer to the stored shared_ptr, so both levels are tested: the name
        // must exist and its state must have been created.
        const std::shared_ptr<gpu::BlendState>* state = blendStateFactory.Find(c.name);
        ASSERT_TRUE(state && *state) << c.name;
        context->OMSetBlendState(state->get(), nullptr, 0xFFFFFFFF);
        for (const auto& [dst, src0, src1] : pairs)
        {
            // Both targets are cleared before each draw; otherwise the previous pair's result
            // would be the destination.
            context->ClearRenderTargetView(first.view.get(), dst.data());
            context->ClearRenderTargetView(second.view.get(), dst.data());
            DrawQuad({}, {src0, src1});
            const blendFormula& f1 = c.target1 ? c.target1 : c.target0;
            EXPECT_TRUE(Near(Texel(Read(*first.texture), 16, 8, 8), c.target0(src0, dst)))
                << c.name << " target 0";
            EXPECT_TRUE(Near(Texel(Read(*second.texture), 16, 8, 8), f1(src1, dst))) << c.name << " target 1";
        }
    }
}

TEST_F(BlendStates, TheTwoTargetStatesLeaveFurtherTargetsAlone)
{
    blendStateFactory.Init();
    target a = MakeTarget(16, 16), b = MakeTarget(16, 16), c = MakeTarget(16, 16);
    BindTargets({a.view.get(), b.view.get(), c.view.get()});
    const rgba clear = {0.2f, 0.4f, 0.6f, 0.8f};
    for (const char* name : {"AddAndAlpha", "AddAndMultiply"})
    {
        context->OMSetBlendState(blendStateFactory.Find(name)->get(), nullptr, 0xFFFFFFFF);
        context->ClearRenderTargetView(c.view.get(), clear.data());
        // White differs from the clear colour in every channel, so a plain or additive write to
        // the third target would show.
        DrawQuad({}, {{1, 1, 1, 1}, {1, 1, 1, 1}});
        EXPECT_TRUE(Near(Texel(Read(*c.texture), 16, 8, 8), clear)) << name;
    }
}

TEST_F(BlendStates, AnUnknownNameGetsAnEmptyEntryThatDrawsWithoutBlending)
{
    blendStateFactory.Init();
    EXPECT_EQ(blendStateFactory.Find("glow"), nullptr);
    // This is a reference to the stored entry, not a copy, and it stays null because Get does not
    // create a blend state for the name.
    std::shared_ptr<gpu::BlendState>& entry = blendStateFactory.Get("glow");
    EXPECT_EQ(entry, nullptr);
    ASSERT_NE(blendStateFactory.Find("glow"), nullptr);
    EXPECT_EQ(blendStateFactory.Entries().size(), 8u);

    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    // Binding a null state selects the Direct3D default, in which blending is off, so the source
    // replaces the destination, alpha included.
    context->OMSetBlendState(entry.get(), nullptr, 0xFFFFFFFF);
    const rgba dst = {0.2f, 0.4f, 0.6f, 0.8f};
    context->ClearRenderTargetView(t.view.get(), dst.data());
    DrawQuad({}, {{0.6f, 0.3f, 0.9f, 0.5f}, {}});
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {0.6f, 0.3f, 0.9f, 0.5f}));
}

TEST_F(BlendStates, WithoutADeviceTheNamesStayRegisteredEmptyAndNothingIsReported)
{
    // This copy keeps the device alive while the global is empty, so that it can be put back
    // straight after Init and before any check runs.
    auto kept = d3dDevice;
    d3dDevice.reset();
    blendStateFactory.Init();
    d3dDevice = kept;
    EXPECT_EQ(blendStateFactory.Entries().size(), 7u);
    for (const auto& [name, state] : blendStateFactory.Entries())
        EXPECT_EQ(state, nullptr) << name;
    EXPECT_EQ(blendStateFactory.hueBlendModeNames.size(), 10u);
}

} // namespace
