// Malformed renderer objects: every one is read without a crash, reported, and gives a
// renderer whose passes keep the invariants the draws rely on.
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/serializers/rendererserializationfactory.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/component/renderer/rendererjsontestsupport.h"
#include "tests/engine/graphics/reportcapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

namespace
{
using namespace rendererjsontest;

// One row of the table of bad inputs: a JSON text that parses but has the wrong shape or values,
// how many reports reading it must give, and what the resulting renderer must hold. InputTable
// runs the rows one by one and adds the checks that are common to them.
struct malformedCase
{
    // Put in the trace of each failure, since the rows share one loop and a line number alone
    // would not tell them apart.
    const char* name;
    const char* json;
    // The exact count, not a minimum: a fault reported twice fails the row just as a silent one
    // does. Rows with 0 hold input that is accepted or repaired quietly.
    size_t reports;
    // Runs inside EXPECT_NO_THROW, so it may use Must and let it throw.
    std::function<void(const renderer&)> check;
};

// Returns a reference, so it has no way to hand back a missing pass and throws instead. InputTable
// turns the throw into a failed expectation and goes on with the next row, where dereferencing a
// null pointer would end the program.
template <typename T> const T& Must(const renderer& r, ShadingType type)
{
    // Null has two causes here: no entry under the type, or an entry whose handler is of an
    // unrelated class.
    const T* pass = Pass<T>(r, type);
    if (!pass)
        throw std::runtime_error("no pass of the expected class under type " + std::to_string(int(type)));
    return *pass;
}

// The keys in the order the map iterates them. Rows compare against ascending lists such as {2,
// 3}, so the order counts as well as the content.
std::vector<int> Keys(const renderer& r)
{
    std::vector<int> keys;
    for (const auto& [type, handler] : r.shaders)
        keys.push_back(static_cast<int>(type));
    return keys;
}

// What a value that is no object at all turns into: one real colour pass under key 0. This differs
// from an empty object, which RendererRead expects to give a plain shaderHandler under the same
// key.
void ExpectDefaultRenderer(const renderer& r)
{
    EXPECT_EQ(r.meshID, "unitSquare");
    EXPECT_EQ(r.drawOrder, 0);
    EXPECT_EQ(Keys(r), std::vector<int>{0});
    EXPECT_EQ(Must<colorShaderHandler>(r, ShadingType::Color).blendStateID, "alpha");
}

// Each bad value costs one report and leaves its neighbours readable. In the row with types -1, 8,
// 99, 13 and 0, four elements are dropped with four reports and key 0 remains. Integers are
// strict: 1.0 is refused although its value is whole, and 3000000000 is refused because it exceeds
// 2147483647. A shaderList of the wrong type gives no passes, not the default one.
const malformedCase cCases[] = {
    // The renderer value and its own members.
    {"an array", "[]", 1, ExpectDefaultRenderer},
    {"a number", "3", 1, ExpectDefaultRenderer},
    {"a string", R"("ct_renderer")", 1, ExpectDefaultRenderer},
    {"null", "null", 1, ExpectDefaultRenderer},
    {"meshID not a string", R"({"meshID": 5, "shaderList": [{"shadingType": 0}]})", 1,
     [](const renderer& r) { EXPECT_EQ(r.meshID, "unitSquare"); }},
    {"drawOrder 1.0 is no integer", R"({"drawOrder": 1.0, "shaderList": []})", 1,
     [](const renderer& r) { EXPECT_EQ(r.drawOrder, 0); }},
    {"drawOrder past 32 bits", R"({"drawOrder": 3000000000, "shaderList": []})", 1,
     [](const renderer& r) { EXPECT_EQ(r.drawOrder, 0); }},
    {"drawOrder a string", R"({"drawOrder": "2", "shaderList": []})", 1,
     [](const renderer& r) { EXPECT_EQ(r.drawOrder, 0); }},

    // The list.
    {"shaderList an object", R"({"shaderList": {"shadingType": 0}})", 1,
     [](const renderer& r) { EXPECT_TRUE(r.shaders.empty()); }},
    {"shaderList null", R"({"shaderList": null})", 1,
     [](const renderer& r) { EXPECT_TRUE(r.shaders.empty()); }},
    {"elements that are no objects", R"({"shaderList": [0, "1", [2], {"shadingType": 1}]})", 3,
     [](const renderer& r) { EXPECT_EQ(Keys(r), std::vector<int>{1}); }},
    {"shading types without a pass", R"({"shaderList": [{"shadingType": -1}, {"shadingType": 8},
        {"shadingType": 99}, {"shadingType": 13}, {"shadingType": 0}]})",
     4, [](const renderer& r) { EXPECT_EQ(Keys(r), std::vector<int>{0}); }},
    {"shading types of the wrong JSON type", R"({"shaderList": [{"shadingType": "0"}, {"shadingType": 1.0},
        {"shadingType": true}, {"shadingType": 5}]})",
     3, [](const renderer& r) { EXPECT_EQ(Keys(r), std::vector<int>{5}); }},

    // Shader data of the wrong type at each level.
    {"shader data not an object", R"({"shaderList": [{"shadingType": 0}, {"shadingType": 1}],
        "ColorShaderData": [1], "TextureShaderData": "x"})",
     2,
     [](const renderer& r)
     {
         // An array in place of the data counts as no data, so the colour stays opaque black.
         EXPECT_EQ(Must<colorShaderHandler>(r, ShadingType::Color).color.w, 1.0f);
         // Tells the two sets of defaults apart: reading an empty data object would have set w to
         // 1, so 0 shows that the string was not read as one.
         EXPECT_EQ(Must<textureShaderHandler>(r, ShadingType::Texture).textureScale.w, 0.0f); // constructor's
     }},
    {"common members of the wrong type", R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {
        "enabled": "no", "color": "red", "alpha": "half", "drawOrder": 2.5, "warpable": 0, "bloomable": null,
        "treatedAsTransparent": [], "blendStateID": 7}})",
     8,
     [](const renderer& r)
     {
         // Eight wrong members, eight reports, and each member falls back on its own. There is no
         // conversion between types: 0 is not taken as false, so warpable stays true, and null is
         // a wrong type, not a missing key.
         const auto& h = Must<colorShaderHandler>(r, ShadingType::Color);
         EXPECT_TRUE(h.enabled);
         // The w of 1 also shows that the unusable alpha "half" did not overwrite it.
         ExpectVector(h.color, {0, 0, 0, 1});
         EXPECT_EQ(h.drawOrder, 0);
         EXPECT_TRUE(h.warpable);
         EXPECT_FALSE(h.bloomable);
         EXPECT_FALSE(h.treatedAsTransparent);
         EXPECT_EQ(h.blendStateID, "alpha");
     }},
    {"colour components of the wrong type", R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {
        "color": {"x": "1", "y": 0.5, "z": true, "w": 1}}})",
     2,
     [](const renderer& r) {
         // Components fail one at a time: x and z become 0 with a report each, while y and w keep
         // the values given.
         ExpectVector(Must<colorShaderHandler>(r, ShadingType::Color).color, {0, 0.5f, 0, 1});
     }},
    {"texture keys of the wrong type", R"({"shaderList": [{"shadingType": 1}], "TextureShaderData": {
        "shaderType": "1", "textureID": 3, "samplerStateID": false, "hueBlendID": {}, "warpStrength": "max",
        "textureOffset": 1, "textureScale": [1, 2], "texLockScale": 1, "texFlip": true}})",
     9,
     [](const renderer& r)
     {
         // Nine keys, nine reports. The data object itself is valid, so the fallbacks are the data
         // defaults, with w at 1 in both vectors, and not the constructor's.
         const auto& h = Must<textureShaderHandler>(r, ShadingType::Texture);
         EXPECT_EQ(h.shadingType, ShadingType::Texture);
         EXPECT_EQ(h.textureID, "error");
         EXPECT_EQ(h.samplerStateID, "wrap");
         EXPECT_EQ(h.hueBlendID, "Linear Dodge");
         EXPECT_FLOAT_EQ(h.warpStrength, 1);
         ExpectVector(h.textureOffset, {0, 0, 0, 1});
         ExpectVector(h.textureScale, {1, 1, 0, 1});
         EXPECT_FALSE(h.texLockScale);
         EXPECT_FALSE(h.texFlip.horizontal);
         EXPECT_FALSE(h.texFlip.vertical);
     }},
    {"a blend state name of the wrong type is reported once", R"({"shaderList": [{"shadingType": 1},
        {"shadingType": 5}], "TextureShaderData": {"blendStateID": 3}, "TextShaderData": {"textureID": false}})",
     2,
     [](const renderer& r)
     {
         // One report for the blend state and one for the text pass's textureID make the two
         // expected; a second look at the blend state that also reported would make three.
         EXPECT_EQ(Must<textureShaderHandler>(r, ShadingType::Texture).blendStateID, "alpha");
         EXPECT_EQ(Must<text>(r, ShadingType::Text).textureID, "error");
     }},
    {"flip members of the wrong type", R"({"shaderList": [{"shadingType": 1}], "TextureShaderData": {
        "texFlip": {"horizontal": "yes", "vertical": true}}})",
     1,
     [](const renderer& r)
     {
         // One bad member does not discard the whole flip object: vertical is still taken.
         const auto& h = Must<textureShaderHandler>(r, ShadingType::Texture);
         EXPECT_FALSE(h.texFlip.horizontal);
         EXPECT_TRUE(h.texFlip.vertical);
     }},
    {"a number past the float range", R"({"shaderList": [{"shadingType": 2}], "MagneticEffectShaderData": {
        "warpStrength": 1e39, "warpSpeed": -1e300}})",
     2,
     [](const renderer& r)
     {
         // Both numbers fit a double, so the text parses, but a float ends near 3.4e38. They fall
         // back to the data defaults; the constructor's warpStrength would be 0.8.
         const auto& h = Must<MagStrVectorfieldShaderHandler>(r, ShadingType::MagnetEffect);
         EXPECT_FLOAT_EQ(h.warpStrength, 0.9f);
         EXPECT_FLOAT_EQ(h.pixelBlock.warpSpeed, 0);
     }},
    {"text keys of the wrong type", R"({"shaderList": [{"shadingType": 5}], "scale": "big", "offset": [1],
        "TextShaderData": {"shaderType": 5, "text": 12, "characterWidth": "wide", "lineHeight": null}})",
     5,
     [](const renderer& r)
     {
         // The five reports are scale, offset, text, characterWidth and lineHeight; shaderType 5
         // is valid. The first two are members of the renderer object, the others of the text
         // data.
         const auto& h = Must<text>(r, ShadingType::Text);
         EXPECT_EQ(h.textString, "couldn't find real text");
         EXPECT_FLOAT_EQ(h.characterWidth, 0.5f);
         EXPECT_FLOAT_EQ(h.lineHeight, 0.5f);
         ExpectVector(h.scale, {1, 1, 0, 0});
         ExpectVector(h.offset, {0, 0, 0, 0});
     }},

    // Values the passes cannot hold are held to what they can.
    {"too many bloom passes", R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": 10,
        "strength3": 4, "strength4": 9, "strength9": 9}})",
     1,
     [](const renderer& r)
     {
         // The count is cut from 10 to 4 before the pass keys are read: strength3 is the last one
         // used, and strength4 and strength9 are passed over without a report of their own.
         const auto& h = Must<blurShaderHandler>(r, ShadingType::Bloom);
         EXPECT_EQ(h.numPasses, 4);
         EXPECT_FLOAT_EQ(h.passes[3].strength, 4);
     }},
    {"a negative pass count", R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": -3,
        "strength0": 4}})",
     1,
     [](const renderer& r)
     {
         // Raised to 0, so not even strength0 is read and the first pass keeps its constructor
         // strength of 1.
         const auto& h = Must<blurShaderHandler>(r, ShadingType::Bloom);
         EXPECT_EQ(h.numPasses, 0);
         EXPECT_FLOAT_EQ(h.passes[0].strength, 1);
     }},
    {"too many or negative blur neighbours", R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {
        "numBlurNeighbors0": 100, "numBlurNeighbors1": -5}})",
     2,
     [](const renderer& r)
     {
         // Held to the range 0 to 40, one report for each value outside it. No numPasses is given,
         // so the constructor's count of 2 lets both keys be read.
         const auto& h = Must<blurShaderHandler>(r, ShadingType::Bloom);
         EXPECT_FLOAT_EQ(h.passes[0].numBlurNeighbors, 40);
         EXPECT_FLOAT_EQ(h.passes[1].numBlurNeighbors, 0);
     }},
    {"forty neighbours are allowed", R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {
        "numBlurNeighbors0": 40, "numBlurNeighbors1": 0}})",
     0,
     [](const renderer& r)
     {
         // Both ends of the range are allowed and give no report. The constructor's value is 20
         // for both passes, so 40 and 0 can only come from the data.
         const auto& h = Must<blurShaderHandler>(r, ShadingType::Bloom);
         EXPECT_FLOAT_EQ(h.passes[0].numBlurNeighbors, 40);
         EXPECT_FLOAT_EQ(h.passes[1].numBlurNeighbors, 0);
     }},
    {"an unknown blur distribution",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"distribution": 7}})", 1,
     [](const renderer& r) { EXPECT_EQ(Must<blurShaderHandler>(r, ShadingType::Bloom).distribution, 0); }},
    {"a negative blur distribution",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"distribution": -1}})", 1,
     [](const renderer& r) { EXPECT_EQ(Must<blurShaderHandler>(r, ShadingType::Bloom).distribution, 0); }},

    // Contradictions the reader repairs without a report.
    {"text data without shaderType", R"({"shaderList": [{"shadingType": 5}], "TextShaderData": {}})", 0,
     [](const renderer& r) { EXPECT_EQ(Must<text>(r, ShadingType::Text).shadingType, ShadingType::Text); }},
    {"texture data naming another type", R"({"shaderList": [{"shadingType": 1}], "TextureShaderData":
        {"shaderType": 99}})",
     0,
     [](const renderer& r)
     { EXPECT_EQ(Must<textureShaderHandler>(r, ShadingType::Texture).shadingType, ShadingType::Texture); }},
    {"field lines without a magnet", R"({"shaderList": [{"shadingType": 3}]})", 0,
     [](const renderer& r)
     {
         // Only type 3 is listed; the reader adds type 2 because field lines need a magnet.
         EXPECT_EQ(Keys(r), (std::vector<int>{2, 3}));
         // The result is dropped on purpose: the call throws if the added pass is of another
         // class.
         Must<MagStrVectorfieldShaderHandler>(r, ShadingType::MagnetEffect);
     }},
};

// Reads every row and checks its report count, its own expectations and the rules that hold for
// each of them.
TEST(RendererMalformed, InputTable)
{
    // Taken before the first read. A lookup that inserts, as operator[] of a map does, would raise
    // the count on unknown types such as 99.
    const size_t registered = rendererSerializationFactory.Entries().size();
    for (const malformedCase& c : cCases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each row and before the read, so that it holds the messages of this row
        // alone.
        graphicstest::ReportCapture reports;
        const std::shared_ptr<renderer> r = ReadSharedRenderer(Parse(c.json));
        // Ends the whole test, not just the row, because the lines below dereference r.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(reports.messages.size(), c.reports) << ::testing::PrintToString(reports.messages);
        EXPECT_NO_THROW(c.check(*r));
        for (const auto& [type, handler] : r->shaders)
        {
            ASSERT_NE(handler, nullptr);
            // The key and the handler's own type must agree, even where the data named another
            // type. A row with "{}" would not pass here: its plain handler stands under Color but
            // carries Texture.
            EXPECT_EQ(handler->shadingType, type);
        }
        if (r->shaders.count(ShadingType::MagFieldLines))
        {
            EXPECT_TRUE(r->shaders.count(ShadingType::MagnetEffect));
        }
        // Nothing the reader looked up was added to the registry.
        EXPECT_EQ(rendererSerializationFactory.Entries().size(), registered);
    }
}

} // namespace
