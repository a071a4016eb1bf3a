// Renderers written back: exact text, member order, and what a second read gives.
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/component/renderer/rendererjsontestsupport.h"
#include "tests/engine/graphics/reportcapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace rendererjsontest;
using names = std::vector<std::string>;

// Each test builds a renderer, either from default passes with WithPasses or from JSON with Read,
// and writes it out with WriteText or WriteDocument. Text tests compare every character or search
// for digits, while document tests compare member names in order or single values. Several tests
// then feed the written document to ReadRenderer, to show what survives a round trip and what
// falls back to its default. EveryType supplies the fullest input, for the test that a second
// write repeats the first exactly. Tests that care about problems reported along the way create a
// ReportCapture before the first read.
renderer WithPasses(std::initializer_list<ShadingType> types)
{
    // Starts from an explicitly empty map because a default renderer already holds a colour pass.
    // The braces after handlerMap matter too: with round brackets the line would declare a
    // function instead of a variable.
    renderer r(renderer::handlerMap{});
    // Passes are keyed by type, so a type listed twice ends up as one pass, and the order of the
    // list has no effect on the result.
    for (ShadingType type : types)
        r.shaders[type] = MakeDefaultHandler(type);
    return r;
}

// Pins the whole text: four-space indentation, member order, and floats with a decimal point
// ("0.0") beside integers without one ("0"). The raw string ends right at the closing brace, so a
// trailing newline in the output would fail as well.
TEST(RendererWrite, DefaultRendererGoldenText)
{
    EXPECT_EQ(WriteText(renderer()), R"({
    "meshID": "unitSquare",
    "drawOrder": 0,
    "shaderList": [
        {
            "shadingType": 0
        }
    ],
    "ColorShaderData": {
        "enabled": true,
        "color": {
            "x": 0.0,
            "y": 0.0,
            "z": 0.0,
            "w": 1.0
        },
        "drawOrder": 0,
        "warpable": true,
        "bloomable": false,
        "treatedAsTransparent": false,
        "blendStateID": "alpha"
    }
})");
}

// A text pass adds "scale" and "offset" at the top level of the renderer, in front of its own
// data, and not inside TextShaderData. The scale has two components, the offset four.
TEST(RendererWrite, DefaultTextGoldenText)
{
    // In this raw string the \n of "Hello\nWorld" is a backslash and a letter, which is the JSON
    // escape the writer must produce for a real line break. The texture scale is 1/16 by 1/8, both
    // exact as floats, so they print without extra digits.
    EXPECT_EQ(WriteText(WithPasses({ShadingType::Text})), R"({
    "meshID": "unitSquare",
    "drawOrder": 0,
    "shaderList": [
        {
            "shadingType": 5
        }
    ],
    "scale": {
        "x": 1.0,
        "y": 1.0
    },
    "offset": {
        "x": 0.0,
        "y": 0.0,
        "z": 0.0,
        "w": 0.0
    },
    "TextShaderData": {
        "enabled": true,
        "color": {
            "x": 0.0,
            "y": 0.0,
            "z": 0.0,
            "w": 1.0
        },
        "drawOrder": 0,
        "warpable": true,
        "bloomable": false,
        "treatedAsTransparent": false,
        "blendStateID": "alpha",
        "shaderType": 5,
        "warpStrength": 1.0,
        "textureID": "error",
        "samplerStateID": "wrap",
        "hueBlendID": "Linear Dodge",
        "textureScale": {
            "x": 0.0625,
            "y": 0.125
        },
        "textureOffset": {
            "x": 0.0,
            "y": 0.0
        },
        "texLockScale": false,
        "texFlip": {
            "horizontal": false,
            "vertical": false
        },
        "text": "Hello\nWorld",
        "characterWidth": 0.0,
        "lineHeight": 0.0
    }
})");
}

// Member order of each shader-data object, for a default pass of each type.
struct orderCase
{
    // The only pass in the renderer that is written for this row.
    ShadingType type;
    // Top-level member that must hold the data of the pass.
    const char* member;
    // The full list in written order: a missing, extra or moved member fails the row.
    names keys;
};

// Opening members of the colour, texture and magnet data, and the whole of the field line data.
// The hue blend and bloom rows do not build on it, since their data leaves most of these out.
const names cCommon = {"enabled", "color", "drawOrder", "warpable", "bloomable", "treatedAsTransparent"};

// Returns a new list with the names of a followed by those of b, and leaves both inputs alone, so
// cCommon can be reused by several rows. For the colour row, six common names and one more give
// seven.
names Concat(const names& a, const names& b)
{
    names out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Text has no row here because its member order is already fixed by the golden text above.
TEST(RendererWrite, ShaderDataMemberOrderTable)
{
    const names texture = {"blendStateID", "shaderType",   "warpStrength",  "textureID",    "samplerStateID",
                           "hueBlendID",   "textureScale", "textureOffset", "texLockScale", "texFlip"};
    // Texture and TextureWarp expect the same member name because each is written alone. When both
    // are in one renderer the warp data moves to a member of its own, which a later test covers.
    const orderCase cases[] = {
        {ShadingType::Color, "ColorShaderData", Concat(cCommon, {"blendStateID"})},
        {ShadingType::Texture, "TextureShaderData", Concat(cCommon, texture)},
        {ShadingType::TextureWarp, "TextureShaderData", Concat(cCommon, texture)},
        {ShadingType::MagnetEffect, "MagneticEffectShaderData",
         Concat(cCommon,
                {"innerOffset", "outerOffset", "warpStrength", "warpFrequency", "warpOffset", "warpSpeed"})},
        {ShadingType::MagFieldLines, "FieldLinesEffectShaderData", cCommon},
        {ShadingType::ScreenHueChanger,
         "PostProcessingHueBlendShaderData",
         {"enabled", "hueBlendID", "color"}},
        {ShadingType::Bloom,
         "BloomShaderData",
         {"numPasses", "numBlurNeighbors0", "distance0", "strength0", "numBlurNeighbors1", "distance1",
          "strength1", "numBlurNeighbors2", "distance2", "strength2", "numBlurNeighbors3", "distance3",
          "strength3", "distribution", "usingIntensityOnly", "maxDistFromTarget", "minimumColor"}},
    };
    for (const orderCase& c : cases)
    {
        SCOPED_TRACE(c.member);
        const rapidjson::Document document = WriteDocument(WithPasses({c.type}));
        // Has to stop the test on failure, since RapidJSON does not allow indexing an object by a
        // name it lacks.
        ASSERT_TRUE(document.HasMember(c.member));
        EXPECT_EQ(MemberNames(document[c.member]), c.keys);
    }

    // Vectors carry four components, texture vectors two.
    const rapidjson::Document magnet = WriteDocument(WithPasses({ShadingType::MagnetEffect}));
    // The extra brackets around the names keep the preprocessor from splitting the braced list at
    // its commas into several macro arguments.
    EXPECT_EQ(MemberNames(magnet["MagneticEffectShaderData"]["innerOffset"]), (names{"x", "y", "z", "w"}));
    const rapidjson::Document bloom = WriteDocument(WithPasses({ShadingType::Bloom}));
    EXPECT_EQ(MemberNames(bloom["BloomShaderData"]["minimumColor"]), (names{"x", "y", "z", "w"}));
    const rapidjson::Document texture1 = WriteDocument(WithPasses({ShadingType::Texture}));
    // The handler keeps these as four-component vectors, but only the first two components are
    // written.
    EXPECT_EQ(MemberNames(texture1["TextureShaderData"]["textureOffset"]), (names{"x", "y"}));
    EXPECT_EQ(MemberNames(texture1["TextureShaderData"]["texFlip"]), (names{"horizontal", "vertical"}));
}

// The input lists the types as 5, 7, 0 and the output must give 0, 5, 7, both in the list and in
// the data objects. The order of the input is therefore not kept.
TEST(RendererWrite, ListAndDataFollowAscendingTypeOrder)
{
    const renderer r =
        Read(R"({"shaderList": [{"shadingType": 5}, {"shadingType": 7}, {"shadingType": 0}]})");
    const rapidjson::Document document = WriteDocument(r);
    // "scale" and "offset" belong to the text pass, so they come directly before TextShaderData
    // and after the colour data, not at the head of the object.
    EXPECT_EQ(MemberNames(document), (names{"meshID", "drawOrder", "shaderList", "ColorShaderData", "scale",
                                            "offset", "TextShaderData", "BloomShaderData"}));
    const rapidjson::Value& list = document["shaderList"];
    // Guards the indexing below: a shorter list must end the test here instead of being read past
    // its end.
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0]["shadingType"].GetInt(), 0);
    EXPECT_EQ(list[1]["shadingType"].GetInt(), 5);
    EXPECT_EQ(list[2]["shadingType"].GetInt(), 7);
    // A list entry carries the type and nothing else; the settings live in the separate data
    // objects.
    EXPECT_EQ(MemberNames(list[0]), (names{"shadingType"}));
}

// Keeps two similar states apart. A renderer read with an empty list has no passes and writes an
// empty list, while one read without a list holds a single plain handler and writes no list at
// all. Mixing them up would change what the next read builds.
TEST(RendererWrite, EmptyListAndListlessRenderersReadBackTheSame)
{
    // Created before the first read so that a report from any of the reads or writes below is
    // caught.
    graphicstest::ReportCapture reports;

    // An empty list is written as one, with no data.
    const rapidjson::Document empty = WriteDocument(Read(R"({"shaderList": []})"));
    EXPECT_EQ(MemberNames(empty), (names{"meshID", "drawOrder", "shaderList"}));
    EXPECT_EQ(empty["shaderList"].Size(), 0u);

    // The plain handler of a list-less object has no data of its own: the renderer is
    // written without a list and so stays invisible after another read.
    const rapidjson::Document listless = WriteDocument(Read(R"({"meshID": "quad", "drawOrder": 2})"));
    EXPECT_EQ(MemberNames(listless), (names{"meshID", "drawOrder"}));
    const renderer again = ReadRenderer(listless);
    // The plain handler sits under the Color key, so the key alone does not tell it from a real
    // colour pass.
    ASSERT_EQ(again.shaders.size(), 1u);
    // typeid on the dereferenced pointer gives the exact class of the object. A handler of a
    // derived class, such as the one a real colour pass uses, would fail here, which a
    // dynamic_cast to the base would not show.
    EXPECT_EQ(typeid(*again.shaders.at(ShadingType::Color)), typeid(shaderHandler));
    EXPECT_EQ(again.meshID, "quad");
    EXPECT_EQ(again.drawOrder, 2);
    // Leaving out the plain handler of a renderer without a list is normal and must not be
    // reported.
    EXPECT_TRUE(reports.messages.empty());
}

// The renderer ends up with three passes: the plain handler under Color, a proper texture pass,
// and a colour handler under Bloom. Only the texture pass has a class that fits its key, so it
// alone is written.
TEST(RendererWrite, PassOfAnotherClassThanItsTypeIsLeftOutAndReported)
{
    graphicstest::ReportCapture reports;
    // The editor can add a pass to a list-less renderer: the plain handler stays beside it.
    renderer r = Read("{}");
    r.AddShaderType(ShadingType::Texture);
    // Puts a handler of one class under the key of another, so the writer cannot rely on the key
    // to know what data the object holds.
    r.shaders[ShadingType::Bloom] = MakeDefaultHandler(ShadingType::Color);
    const rapidjson::Document document = WriteDocument(r);
    EXPECT_EQ(MemberNames(document), (names{"meshID", "drawOrder", "shaderList", "TextureShaderData"}));
    ASSERT_EQ(document["shaderList"].Size(), 1u);
    // Type 1 is the texture pass; the list must leave out the same passes as the data, or a later
    // read would create passes that were never written.
    EXPECT_EQ(document["shaderList"][0]["shadingType"].GetInt(), 1);
    // One message for each of the two passes left out. The plain handler counts here, though it
    // goes unreported when it is the only pass.
    EXPECT_EQ(reports.messages.size(), 2u);
}

// Reading accepts a separate "alpha" member and stores it in the colour, so writing gives it back
// as "w" only. The two passes use different values, 0.5 and 0.25, so that one taking the other's
// alpha would show.
TEST(RendererWrite, AlphaIsWrittenAsTheColoursFourthComponent)
{
    const rapidjson::Document document =
        WriteDocument(Read(R"({"shaderList": [{"shadingType": 0}, {"shadingType": 6}],
            "ColorShaderData": {"alpha": 0.5}, "PostProcessingHueBlendShaderData": {"alpha": 0.25}})"));
    for (const char* member : {"ColorShaderData", "PostProcessingHueBlendShaderData"})
    {
        SCOPED_TRACE(member);
        EXPECT_FALSE(document[member].HasMember("alpha"));
        EXPECT_EQ(document[member]["color"]["x"].GetDouble(), 0.0);
    }
    // Both alphas are exact in binary, so plain equality holds after the trip through float and
    // double.
    EXPECT_EQ(document["ColorShaderData"]["color"]["w"].GetDouble(), 0.5);
    EXPECT_EQ(document["PostProcessingHueBlendShaderData"]["color"]["w"].GetDouble(), 0.25);
}

// The input has a "z" of 4, which must not come back, and whole numbers, which must be accepted
// for float members.
TEST(RendererWrite, TextureVectorsKeepOnlyXAndY)
{
    const rapidjson::Document document = WriteDocument(Read(
        R"({"shaderList": [{"shadingType": 1}], "TextureShaderData": {"textureScale": {"x": 2, "y": 3, "z": 4}}})"));
    const rapidjson::Value& scale = document["TextureShaderData"]["textureScale"];
    EXPECT_EQ(MemberNames(scale), (names{"x", "y"}));
    EXPECT_EQ(scale["x"].GetDouble(), 2.0);
    EXPECT_EQ(scale["y"].GetDouble(), 3.0);
}

TEST(RendererWrite, FloatsAreWrittenWidened)
{
    renderer r = WithPasses({ShadingType::Color});
    r.shaders[ShadingType::Color]->color = {0.8f, 0.1f, 0.0f, 1.0f};
    const std::string written = WriteText(r);
    EXPECT_NE(written.find("\"x\": 0.800000011920929"), std::string::npos) << written;
    EXPECT_NE(written.find("\"y\": 0.10000000149011612"), std::string::npos) << written;
}

// The count limits what is read, not what is written. With a count of 1 only the pass at index 0
// takes its settings from the data, so the 5 given for strength1 is dropped and the default 1.0 is
// written, along with the members of the passes at indexes 2 and 3.
TEST(RendererWrite, BloomWritesAllFourPassesWhateverTheCount)
{
    const rapidjson::Document document = WriteDocument(
        Read(R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": 1, "strength1": 5}})"));
    const rapidjson::Value& bloom = document["BloomShaderData"];
    EXPECT_EQ(bloom["numPasses"].GetInt(), 1);
    EXPECT_EQ(bloom["strength1"].GetDouble(), 1.0);
    EXPECT_EQ(bloom["numBlurNeighbors3"].GetDouble(), 0.0);
    // The distribution is a whole number in the file, unlike the float settings around it.
    EXPECT_TRUE(bloom["distribution"].IsInt());
}

// Two passes of the same handler class would collide under one member name, and one would
// overwrite or hide the other. With both present the warp pass gets TextureWarpShaderData, and
// reading must send each object back to the right pass.
TEST(RendererWrite, TextureAndTextureWarpTogetherKeepBothPasses)
{
    renderer r = WithPasses({ShadingType::Texture, ShadingType::TextureWarp});
    // The map keeps ownership; these pointers are borrowed and hold only while r keeps the two
    // handlers. The cast is unchecked and relies on the default handler of both types being a
    // textureShaderHandler.
    auto* plain = static_cast<textureShaderHandler*>(r.shaders[ShadingType::Texture].get());
    auto* warped = static_cast<textureShaderHandler*>(r.shaders[ShadingType::TextureWarp].get());
    plain->textureID = "plain";
    warped->textureID = "warped";
    warped->samplerStateID = "mirror";

    const rapidjson::Document document = WriteDocument(r);
    EXPECT_EQ(MemberNames(document),
              (names{"meshID", "drawOrder", "shaderList", "TextureShaderData", "TextureWarpShaderData"}));
    EXPECT_EQ(document["TextureWarpShaderData"]["shaderType"].GetInt(), 4);

    const renderer back = ReadRenderer(document);
    const auto* plainBack = Pass<textureShaderHandler>(back, ShadingType::Texture);
    const auto* warpedBack = Pass<textureShaderHandler>(back, ShadingType::TextureWarp);
    // Both passes must be found before they are dereferenced below.
    ASSERT_TRUE(plainBack && warpedBack);
    EXPECT_EQ(plainBack->textureID, "plain");
    EXPECT_EQ(warpedBack->textureID, "warped");
    EXPECT_EQ(warpedBack->samplerStateID, "mirror");
    EXPECT_EQ(warpedBack->shadingType, ShadingType::TextureWarp);

    // TextureWarp alone keeps the shared member that older readers know.
    const rapidjson::Document alone = WriteDocument(WithPasses({ShadingType::TextureWarp}));
    EXPECT_EQ(MemberNames(alone), (names{"meshID", "drawOrder", "shaderList", "TextureShaderData"}));
    EXPECT_EQ(alone["TextureShaderData"]["shaderType"].GetInt(), 4);
}

// The offset has four components in the file, unlike the scale, and dropping z or w as for texture
// vectors would lose the -0.5 and the 1 given here.
TEST(RendererWrite, TextOffsetKeepsItsDepth)
{
    const renderer r =
        Read(R"({"shaderList": [{"shadingType": 5}], "offset": {"x": 1, "y": 2, "z": -0.5, "w": 1},
        "TextShaderData": {"shaderType": 5}})");
    const renderer back = ReadRenderer(WriteDocument(r));
    const text* t = Pass<text>(back, ShadingType::Text);
    ASSERT_NE(t, nullptr);
    ExpectVector(t->offset, {1, 2, -0.5f, 1});
}

// A renderer holding every pass type with settings away from every default.
renderer EveryType()
{
    renderer r = WithPasses({ShadingType::Color, ShadingType::Texture, ShadingType::MagnetEffect,
                             ShadingType::MagFieldLines, ShadingType::TextureWarp, ShadingType::Text,
                             ShadingType::ScreenHueChanger, ShadingType::Bloom});
    r.meshID = "magnetEffectVectorMesh";
    r.drawOrder = -2;
    // Position of the pass in the map's ascending type order. Text, with type 5, comes sixth and
    // so gets draw order 6, a number the round-trip test checks; adding a type below it here would
    // shift that.
    int n = 0;
    for (auto& [type, handler] : r.shaders)
    {
        // Counted before the skip below, so that a skipped pass still uses up its number.
        ++n;
        // The hue blend stores only its flag and colour, the bloom none of these.
        if (type == ShadingType::ScreenHueChanger || type == ShadingType::Bloom)
            continue;
        // The flags follow from n, so neighbouring passes differ. For the colour pass n is 1,
        // which gives enabled false, warpable false and bloomable true, each the opposite of its
        // default.
        handler->drawOrder = n;
        handler->enabled = n % 2 == 0;
        handler->color = {0.1f * n, 0.2f, 0.3f, 0.7f};
        handler->warpable = n % 3 == 0;
        handler->bloomable = n % 2 == 1;
        handler->treatedAsTransparent = true;
        // Only the colour and textured data store a blend state name.
        if (type == ShadingType::Color || dynamic_cast<textureShaderHandler*>(handler.get()))
            static_cast<entityShaderHandler&>(*handler).blendStateID = "AddAndAlpha";
    }
    auto* tex = static_cast<textureShaderHandler*>(r.shaders[ShadingType::Texture].get());
    tex->textureID = "char_Idle";
    tex->samplerStateID = "clamp";
    tex->hueBlendID = "Exclusion";
    tex->warpStrength = 0.3f;
    // The last two components stay zero because only x and y are written; other values would be
    // lost and the renderer read back would no longer match.
    tex->textureScale = {0.25f, 0.5f, 0, 0};
    tex->textureOffset = {0.75f, 0.125f, 0, 0};
    tex->texLockScale = true;
    // One flag on and one off, and the reverse for the warp pass below, so that swapping
    // horizontal and vertical cannot go unnoticed.
    tex->texFlip = {true, false};
    auto* warp = static_cast<textureShaderHandler*>(r.shaders[ShadingType::TextureWarp].get());
    warp->textureID = "ring";
    warp->texFlip = {false, true};
    auto* magnet = static_cast<MagStrVectorfieldShaderHandler*>(r.shaders[ShadingType::MagnetEffect].get());
    magnet->innerOffset = {0.1f, 0.2f, 0.3f, 0.4f};
    magnet->outerOffset = {1, 2, 3, 4};
    magnet->warpStrength = 0.6f;
    magnet->pixelBlock.warpFrequency = 7.5f;
    magnet->pixelBlock.warpOffset = 3.25f;
    magnet->pixelBlock.warpSpeed = -26;
    auto* t = static_cast<text*>(r.shaders[ShadingType::Text].get());
    // A real line break here, which has to be escaped on writing and turned back on reading.
    t->textString = "Level 1\n00:42";
    t->textureID = "font";
    t->characterWidth = -0.1f;
    t->lineHeight = 0.2f;
    t->scale = {0.5f, 0.75f, 0, 0};
    // All of the offset is written, so unlike the scale it can carry a depth.
    t->offset = {1, -1, 0.5f, 0};
    auto* hue = static_cast<screenSpaceHueBlending*>(r.shaders[ShadingType::ScreenHueChanger].get());
    hue->hueBlendID = "Color Burn";
    hue->enabled = false;
    hue->color = {0.9f, 0.5f, 0.1f, 0.6f};
    auto* bloom = static_cast<blurShaderHandler*>(r.shaders[ShadingType::Bloom].get());
    // Must be 4 for the settings below to survive, since reading takes only as many passes as the
    // count says.
    bloom->numPasses = 4;
    // Gives each blur pass its own values: the neighbours run 5.5, 6.5, 7.5, 8.5 and the strengths
    // 0.5 to 3.5, so passes stored under the wrong index would show.
    for (int i = 0; i < 4; ++i)
    {
        bloom->passes[i].numBlurNeighbors = 5.5f + i;
        bloom->passes[i].distance = 0.002f * (i + 1);
        bloom->passes[i].strength = 0.5f + i;
    }
    bloom->distribution = 1;
    bloom->extraction = {{0.5f, 0.25f, 0.125f, 0.8f}, 1.0f, 0.3f};
    return r;
}

// Write, read and write again must give the same text. That alone would miss a setting that is
// never written, so the handlers are also compared with the originals, and then single members are
// checked by value.
TEST(RendererWrite, WriteReadWriteIsAFixedPointForEveryType)
{
    graphicstest::ReportCapture reports;
    const renderer original = EveryType();
    const std::string first = WriteText(original);
    const renderer back = ReadRenderer(Parse(first));
    EXPECT_EQ(WriteText(back), first);
    EXPECT_FALSE(back.Differs(original));
    // Goes pass by pass, so that a failure prints the number of the type that changed.
    for (const auto& [type, handler] : back.shaders)
        EXPECT_FALSE(handler->Differs(*original.shaders.at(type))) << static_cast<int>(type);
    EXPECT_TRUE(reports.messages.empty());

    // Members outside the comparisons survive as well.
    ASSERT_EQ(back.shaders.size(), 8u);
    for (const auto& [type, handler] : back.shaders)
        EXPECT_EQ(handler->shadingType, type);
    const text* t = Pass<text>(back, ShadingType::Text);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->textString, "Level 1\n00:42");
    ExpectVector(t->scale, {0.5f, 0.75f, 0, 0});
    // EveryType leaves the texture scale of the text pass alone, so the default of 1/16 by 1/8
    // must come back, not the scale set on the texture pass.
    ExpectVector(t->textureScale, {0.0625f, 0.125f, 0, 0});
    EXPECT_TRUE(t->treatedAsTransparent);
    EXPECT_EQ(t->drawOrder, 6);
    const auto* tex = Pass<textureShaderHandler>(back, ShadingType::Texture);
    ASSERT_NE(tex, nullptr);
    EXPECT_FLOAT_EQ(tex->warpStrength, 0.3f);
    const auto* bloom = Pass<blurShaderHandler>(back, ShadingType::Bloom);
    ASSERT_NE(bloom, nullptr);
    EXPECT_EQ(bloom->numPasses, 4);
    // The last pass, index 3: 5.5 + 3.
    EXPECT_FLOAT_EQ(bloom->passes[3].numBlurNeighbors, 8.5f);
    EXPECT_EQ(bloom->distribution, 1);
    ExpectVector(bloom->extraction.minimumColor, {0.5f, 0.25f, 0.125f, 0.8f});
    const auto* hue = Pass<screenSpaceHueBlending>(back, ShadingType::ScreenHueChanger);
    ASSERT_NE(hue, nullptr);
    EXPECT_EQ(hue->hueBlendID, "Color Burn");
    EXPECT_FALSE(hue->enabled);
    ExpectVector(hue->color, {0.9f, 0.5f, 0.1f, 0.6f});
}

// Sets members that the hue blend and bloom data do not contain. They are lost on writing, so the
// renderer read back must show the values of newly made handlers and not leftovers.
TEST(RendererWrite, HueAndBloomSettingsOutsideTheirDataComeBackAsConstructed)
{
    renderer r = WithPasses({ShadingType::ScreenHueChanger, ShadingType::Bloom});
    for (auto& [type, handler] : r.shaders)
    {
        handler->drawOrder = 6;
        handler->warpable = false;
        handler->bloomable = true;
        handler->treatedAsTransparent = true;
        static_cast<entityShaderHandler&>(*handler).blendStateID = "additive";
    }
    // Done for the bloom only, because the hue blend does store its flag and colour. Leaving those
    // at their defaults lets the loop at the end expect the same values of both passes.
    r.shaders[ShadingType::Bloom]->enabled = false;
    r.shaders[ShadingType::Bloom]->color = {1, 1, 1, 1};
    const renderer back = ReadRenderer(WriteDocument(r));
    ASSERT_EQ(back.shaders.size(), 2u);
    for (const auto& [type, handler] : back.shaders)
    {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(handler->drawOrder, 0);
        EXPECT_TRUE(handler->warpable);
        EXPECT_FALSE(handler->bloomable);
        EXPECT_FALSE(handler->treatedAsTransparent);
        EXPECT_EQ(static_cast<const entityShaderHandler&>(*handler).blendStateID, "alpha");
        // For the hue blend this default was written and read back; for the bloom the false set
        // above was dropped and the constructor's value returned.
        EXPECT_TRUE(handler->enabled);
        ExpectVector(handler->color, {0, 0, 0, 1});
    }
}

} // namespace
