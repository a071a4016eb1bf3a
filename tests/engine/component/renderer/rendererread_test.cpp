// Renderer objects read into handler maps: which passes, of which class, with which values.
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/screenpasshandlers.h"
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

using fieldCheck = std::function<void(const shaderHandler&)>;

// What one entry of the handler map must be. The three members are checked in their order, and
// each check relies on the one before it.
struct expectedPass
{
    ShadingType key;
    // A type_index because a type_info cannot be copied into a table. It is compared for equality,
    // so a derived class does not pass for its base: text, which is also a textureShaderHandler,
    // would fail where the latter is expected.
    std::type_index cls;
    // Takes the base class so that passes of different classes fit in one vector; Expect adds the
    // cast back.
    fieldCheck fields;
};

// One row: a well-formed renderer text and the complete renderer it must give, passes included.
struct readCase
{
    const char* name;
    const char* json;
    std::string meshID;
    int32_t drawOrder;
    // Listed by ascending type, the order in which the map is walked, and not in the order of
    // shaderList. A row that lists types 5 and 0 therefore expects Color first and Text second.
    std::vector<expectedPass> passes;
};

// Wraps a check written for the concrete class into one that takes the base. Leaving fields out
// checks only the key and the class.
template <typename T> expectedPass Expect(ShadingType key, std::function<void(const T&)> fields = nullptr)
{
    // The static_cast does not verify anything. It relies on HandlerMapTable having compared the
    // exact class before it calls the check. The lambda copies fields because it runs long after
    // this function has returned.
    return {key, std::type_index(typeid(T)),
            [fields](const shaderHandler& h)
            {
                // Calling an empty std::function throws, so the default of nullptr has to be
                // tested for.
                if (fields)
                    fields(static_cast<const T&>(h));
            }};
}

// The common members as a handler holds them.
struct common
{
    bool enabled = true;
    // Opaque black, for data without a colour. A colour that is given but lacks w gets 0 instead.
    vector4 color{0, 0, 0, 1};
    int32_t drawOrder = 0;
    bool warpable = true;
    bool bloomable = false;
    bool treatedAsTransparent = false;
};

// Rows pass {} for all defaults or name only the leading members, as in {false, {0, 0, 0, 0.25f}}.
// The values are matched by position, so the order of the members in common matters. The handler's
// shadingType is not compared here.
void ExpectCommon(const shaderHandler& h, const common& c)
{
    EXPECT_EQ(h.enabled, c.enabled);
    ExpectVector(h.color, c.color);
    EXPECT_EQ(h.drawOrder, c.drawOrder);
    EXPECT_EQ(h.warpable, c.warpable);
    EXPECT_EQ(h.bloomable, c.bloomable);
    EXPECT_EQ(h.treatedAsTransparent, c.treatedAsTransparent);
}

// The values a texture pass has after reading a data object that is present but empty. Rows change
// the members they set; cTextureConstructor holds the other set, for a pass whose data is missing
// altogether.
struct textureKeys
{
    // Must be changed for TextureWarp and Text passes, which share these members but carry their
    // own type.
    ShadingType type = ShadingType::Texture;
    std::string textureID = "error";
    std::string samplerStateID = "wrap";
    std::string hueBlendID = "Linear Dodge";
    float warpStrength = 1.0f;
    std::string blendStateID = "alpha";
    // The w of 1 holds only while the key is absent. Once the vector is given, each missing
    // component reads 0, w included.
    vector4 textureOffset{0, 0, 0, 1};
    vector4 textureScale{1, 1, 0, 1};
    bool texLockScale = false;
    // The two members of the handler's texFlip, kept flat here so that a row can list them in one
    // brace list.
    bool horizontal = false;
    bool vertical = false;
};

// Also used for text passes, which have the same texture members. The common members are left to
// ExpectCommon.
void ExpectTexture(const textureShaderHandler& h, const textureKeys& k)
{
    EXPECT_EQ(h.shadingType, k.type);
    EXPECT_EQ(h.textureID, k.textureID);
    EXPECT_EQ(h.samplerStateID, k.samplerStateID);
    EXPECT_EQ(h.hueBlendID, k.hueBlendID);
    EXPECT_FLOAT_EQ(h.warpStrength, k.warpStrength);
    EXPECT_EQ(h.blendStateID, k.blendStateID);
    ExpectVector(h.textureOffset, k.textureOffset);
    ExpectVector(h.textureScale, k.textureScale);
    EXPECT_EQ(h.texLockScale, k.texLockScale);
    EXPECT_EQ(h.texFlip.horizontal, k.horizontal);
    EXPECT_EQ(h.texFlip.vertical, k.vertical);
}

// What a constructor leaves, for the passes read without their member.
const textureKeys cTextureConstructor{
    ShadingType::Texture, "error", "wrap", "Linear Dodge", 1.0f, "alpha", {0, 0, 0, 0}, {1, 1, 0, 0}};

// The four floats are easily swapped: strength is a member of the handler, and frequency, offset
// and speed lie in its pixelBlock. Handlers also have a magnetRange, which is not compared here.
void ExpectMagnet(const MagStrVectorfieldShaderHandler& h, vector4 inner, vector4 outer, float strength,
                  float frequency, float offset, float speed)
{
    ExpectVector(h.innerOffset, inner);
    ExpectVector(h.outerOffset, outer);
    EXPECT_FLOAT_EQ(h.warpStrength, strength);
    EXPECT_FLOAT_EQ(h.pixelBlock.warpFrequency, frequency);
    EXPECT_FLOAT_EQ(h.pixelBlock.warpOffset, offset);
    EXPECT_FLOAT_EQ(h.pixelBlock.warpSpeed, speed);
    EXPECT_EQ(h.shadingType, ShadingType::MagnetEffect);
}

struct bloomPass
{
    // The order of the brace lists in the rows: {20, 0.001f, 1} means 20 neighbours, a distance of
    // 0.001 and a strength of 1.
    float neighbors, distance, strength;
};

// The count and the entries are separate claims. The list may be longer than numPasses, which is
// how a row shows that an entry past the count kept its old values, or shorter than the handler's
// passes, which leaves the rest unchecked.
void ExpectBloomPasses(const blurShaderHandler& h, int32_t numPasses, const std::vector<bloomPass>& passes)
{
    EXPECT_EQ(h.numPasses, numPasses);
    // Runs over the expected list, which must not be longer than the handler's passes; the rows
    // list at most four.
    for (size_t i = 0; i < passes.size(); ++i)
    {
        SCOPED_TRACE("pass " + std::to_string(i));
        EXPECT_FLOAT_EQ(h.passes[i].numBlurNeighbors, passes[i].neighbors);
        EXPECT_FLOAT_EQ(h.passes[i].distance, passes[i].distance);
        EXPECT_FLOAT_EQ(h.passes[i].strength, passes[i].strength);
    }
}

// Two working passes and two zeroed ones. A row that raises the count to 3 therefore starts its
// third pass from zeros and not from 20, 0.001 and 1.
const std::vector<bloomPass> cBloomConstructor = {{20, 0.001f, 1}, {20, 0.001f, 1}, {0, 0, 0}, {0, 0, 0}};

// Texts the reader must accept without a report. Many come in pairs that differ in one point: data
// absent or empty, a key absent or present with a part missing. The two sides give different
// defaults, so a change in the reader that mixes them up fails one of the pair.
const readCase cReadCases[] = {
    {"an empty object holds one plain handler under Color",
     "{}",
     "unitSquare",
     0,
     {Expect<shaderHandler>(ShadingType::Color,
                            [](const shaderHandler& h)
                            {
                                // The list is absent here, which gives one plain handler; a list
                                // that is present but empty gives none. The handler's type does
                                // not match its key in this case.
                                EXPECT_EQ(h.shadingType, ShadingType::Texture); // the base's own value
                                ExpectCommon(h, {});
                            })}},
    {"an empty list holds no passes", R"({"shaderList": [], "ColorShaderData": {}})", "unitSquare", 0, {}},
    {"mesh and a negative draw order",
     R"({"meshID": "magnetEffectVectorMesh", "drawOrder": -3, "shaderList": [{"shadingType": 0}]})",
     "magnetEffectVectorMesh",
     -3,
     {Expect<colorShaderHandler>(ShadingType::Color)}},
    {"a listed type without data is the default pass",
     R"({"shaderList": [{"shadingType": 0}]})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color,
                                 [](const colorShaderHandler& h)
                                 {
                                     // No data object means the constructor's values, which for
                                     // the common members equal the data defaults.
                                     ExpectCommon(h, {});
                                     EXPECT_EQ(h.blendStateID, "alpha");
                                     // Unlike the plain handler of the empty object, the real
                                     // colour pass carries the type of its key.
                                     EXPECT_EQ(h.shadingType, ShadingType::Color);
                                 })}},
    {"elements without shadingType are skipped",
     R"({"shaderList": [{}, {"type": 0}, {"shadingType": 5}, {"shadingType": 0}]})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color), Expect<text>(ShadingType::Text)}},
    {"a type named twice is held once",
     R"({"shaderList": [{"shadingType": 0}, {"shadingType": 0}], "ColorShaderData": {"drawOrder": 4}})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color,
                                 [](const colorShaderHandler& h) { EXPECT_EQ(h.drawOrder, 4); })}},
    {"colour data, every member set",
     R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {"enabled": false,
        "color": {"x": 0.25, "y": 0.5, "z": 0.75, "w": 0.5}, "drawOrder": -7, "warpable": false,
        "bloomable": true, "treatedAsTransparent": true, "blendStateID": "additive"}})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(
         ShadingType::Color,
         [](const colorShaderHandler& h)
         {
             // By position: not enabled, the colour, draw order -7, not warpable, bloomable,
             // treated as transparent. Each value differs from its default, so a member that was
             // not read shows up.
             ExpectCommon(h, {false, {0.25f, 0.5f, 0.75f, 0.5f}, -7, false, true, true});
             EXPECT_EQ(h.blendStateID, "additive");
         })}},
    {"a colour without w is transparent",
     R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {"color": {"x": 1, "y": 1, "z": 1}}})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color,
                                 [](const colorShaderHandler& h) {
                                     // Giving a colour replaces the whole default vector, so the
                                     // default w of 1 is lost and the missing one reads 0.
                                     ExpectVector(h.color, {1, 1, 1, 0});
                                 })}},
    {"alpha without a colour",
     R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {"alpha": 0.5}})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color,
                                 [](const colorShaderHandler& h) {
                                     // With no colour given, alpha replaces the w of the default
                                     // opaque black.
                                     ExpectVector(h.color, {0, 0, 0, 0.5f});
                                 })}},
    {"alpha beats the colour's w",
     R"({"shaderList": [{"shadingType": 0}], "ColorShaderData": {"alpha": 0.25, "color": {"x": 1, "w": 1}}})",
     "unitSquare",
     0,
     {Expect<colorShaderHandler>(ShadingType::Color,
                                 [](const colorShaderHandler& h) {
                                     // Alpha is applied after the colour whatever their order in
                                     // the text: w goes from 1 to 0.25, and the missing y and z
                                     // read 0.
                                     ExpectVector(h.color, {1, 0, 0, 0.25f});
                                 })}},

    // Magnet effect and field lines.
    {"empty magnet data takes the data defaults, not the constructor's",
     R"({"shaderList": [{"shadingType": 2}], "MagneticEffectShaderData": {}})",
     "unitSquare",
     0,
     {Expect<MagStrVectorfieldShaderHandler>(ShadingType::MagnetEffect,
                                             [](const MagStrVectorfieldShaderHandler& h)
                                             {
                                                 // Compare the next row: with data present the
                                                 // offsets get a w of 1, the strength is 0.9 and the
                                                 // frequency 1, where the constructor leaves 0, 0.8
                                                 // and 0.
                                                 ExpectMagnet(h, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.9f, 1, 0, 0);
                                                 ExpectCommon(h, {});
                                             })}},
    {"a magnet without data keeps the constructor's values",
     R"({"shaderList": [{"shadingType": 2}]})",
     "unitSquare",
     0,
     {Expect<MagStrVectorfieldShaderHandler>(ShadingType::MagnetEffect,
                                             [](const MagStrVectorfieldShaderHandler& h)
                                             {
                                                 // Without a data object nothing is assigned, so
                                                 // these are the constructor's own values.
                                                 ExpectMagnet(h, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.8f, 0, 0, 0);
                                                 // Checked on its own since ExpectMagnet does not
                                                 // look at it.
                                                 EXPECT_FLOAT_EQ(h.magnetRange, 0.1f);
                                             })}},
    {"magnet keys, an offset's missing w reads 0",
     R"({"shaderList": [{"shadingType": 2}], "MagneticEffectShaderData": {"innerOffset": {"x": 0.5},
        "outerOffset": {"x": 1, "y": 2, "z": 3, "w": 4}, "warpStrength": 0.5, "warpFrequency": 7.5,
        "warpOffset": 12, "warpSpeed": -4.85, "color": {"x": 1, "w": 1}, "bloomable": true}})",
     "unitSquare",
     0,
     {Expect<MagStrVectorfieldShaderHandler>(
         ShadingType::MagnetEffect,
         [](const MagStrVectorfieldShaderHandler& h)
         {
             // innerOffset gives only x, so its w is 0 and not the 1 that an absent offset gets. A
             // negative speed is kept as it is.
             ExpectMagnet(h, {0.5f, 0, 0, 0}, {1, 2, 3, 4}, 0.5f, 7.5f, 12, -4.85f);
             common c;
             // Common members can be set in the magnet data too, and those not given keep their
             // defaults.
             c.color = {1, 0, 0, 1};
             c.bloomable = true;
             ExpectCommon(h, c);
         })}},
    {"field lines with a colour",
     R"({"shaderList": [{"shadingType": 2}, {"shadingType": 3}],
        "FieldLinesEffectShaderData": {"color": {"x": 0.5, "y": 0.25, "z": 1, "w": 1}, "enabled": false}})",
     "unitSquare",
     0,
     {Expect<MagStrVectorfieldShaderHandler>(ShadingType::MagnetEffect),
      Expect<vTBasedFieldLinesShaderHandler>(ShadingType::MagFieldLines,
                                             [](const vTBasedFieldLinesShaderHandler& h)
                                             {
                                                 common c;
                                                 // Both members come from the field lines' own data
                                                 // object; the magnet in the same list has none.
                                                 c.enabled = false;
                                                 c.color = {0.5f, 0.25f, 1, 1};
                                                 ExpectCommon(h, c);
                                                 // The field lines name their own mesh, although the
                                                 // renderer's meshID in this row is unitSquare.
                                                 EXPECT_EQ(h.GetMeshName(), "magnetEffectVectorMesh");
                                             })}},
    {"field lines without a magnet get a default magnet",
     R"({"shaderList": [{"shadingType": 3}], "FieldLinesEffectShaderData": {}})",
     "unitSquare",
     0,
     {Expect<MagStrVectorfieldShaderHandler>(ShadingType::MagnetEffect,
                                             [](const MagStrVectorfieldShaderHandler& h) {
                                                 // The added magnet is a constructed one: strength
                                                 // 0.8 and frequency 0, as if type 2 had been listed
                                                 // without data, and not the 0.9 and 1 of an empty
                                                 // data object.
                                                 ExpectMagnet(h, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.8f, 0, 0, 0);
                                             }),
      Expect<vTBasedFieldLinesShaderHandler>(
          ShadingType::MagFieldLines, [](const vTBasedFieldLinesShaderHandler& h) { ExpectCommon(h, {}); })}},

    // Hue blend.
    {"empty hue data",
     R"({"shaderList": [{"shadingType": 6}], "PostProcessingHueBlendShaderData": {}})",
     "unitSquare",
     0,
     {Expect<screenSpaceHueBlending>(ShadingType::ScreenHueChanger,
                                     [](const screenSpaceHueBlending& h)
                                     {
                                         // The common members start from the usual defaults here
                                         // as well.
                                         ExpectCommon(h, {});
                                         EXPECT_EQ(h.hueBlendID, "Linear Dodge");
                                     })}},
    {"hue data stores only its three settings",
     R"({"shaderList": [{"shadingType": 6}], "PostProcessingHueBlendShaderData": {"alpha": 0.25,
        "enabled": false, "hueBlendID": "Darken", "drawOrder": 9, "warpable": false, "blendStateID": "additive"}})",
     "unitSquare",
     0,
     {Expect<screenSpaceHueBlending>(ShadingType::ScreenHueChanger,
                                     [](const screenSpaceHueBlending& h)
                                     {
                                         // Alpha arrives as the w of the colour and enabled is
                                         // taken. Draw order 9 and warpable false are dropped
                                         // without a report, so the members left out of the braces
                                         // are expected at their defaults.
                                         ExpectCommon(h, {false, {0, 0, 0, 0.25f}});
                                         EXPECT_EQ(h.hueBlendID, "Darken");
                                         // The "additive" in the data is ignored as well.
                                         EXPECT_EQ(h.blendStateID, "alpha");
                                     })}},

    // Bloom.
    {"empty bloom data keeps the constructor's passes",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"drawOrder": 5, "enabled": false}})",
     "unitSquare",
     0,
     {Expect<blurShaderHandler>(ShadingType::Bloom,
                                [](const blurShaderHandler& h)
                                {
                                    // No pass key and no count are given, so the two working
                                    // passes and the two zeroed ones stay as constructed.
                                    ExpectBloomPasses(h, 2, cBloomConstructor);
                                    EXPECT_EQ(h.distribution, 0);
                                    EXPECT_FLOAT_EQ(h.extraction.maxDistFromTarget, 1);
                                    // The data holds drawOrder 5 and enabled false, yet the
                                    // defaults are expected: bloom data is not a source for the
                                    // common members.
                                    ExpectCommon(h, {});
                                })}},
    {"pass keys at or above the pass count are ignored",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": 1, "strength0": 3, "strength1": 5}})",
     "unitSquare",
     0,
     {Expect<blurShaderHandler>(ShadingType::Bloom,
                                [](const blurShaderHandler& h) {
                                    // With a count of 1 only index 0 is read: strength0 becomes 3,
                                    // and the second pass keeps its 1 in spite of strength1 being
                                    // 5.
                                    ExpectBloomPasses(h, 1, {{20, 0.001f, 3}, {20, 0.001f, 1}});
                                })}},
    {"a third pass and the extraction settings",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": 3, "numBlurNeighbors2": 8,
        "distance1": 0.5, "distribution": 2, "usingIntensityOnly": 1, "maxDistFromTarget": 0.5,
        "minimumColor": {"x": 0.1, "y": 0.2, "z": 0.3, "w": 0.4}}})",
     "unitSquare",
     0,
     {Expect<blurShaderHandler>(
         ShadingType::Bloom,
         [](const blurShaderHandler& h)
         {
             // Keys change single values inside a pass. distance1 alters only the distance of the
             // second pass, and the third gets 8 neighbours on top of its zeros, so its distance
             // and strength stay 0.
             ExpectBloomPasses(h, 3, {{20, 0.001f, 1}, {20, 0.5f, 1}, {8, 0, 0}, {0, 0, 0}});
             // An accepted value; RendererMalformed shows that 7 and -1 fall back to 0.
             EXPECT_EQ(h.distribution, 2);
             // Held as a float, and given as a number in the data, not as true or false.
             EXPECT_FLOAT_EQ(h.extraction.usingIntensityOnly, 1);
             EXPECT_FLOAT_EQ(h.extraction.maxDistFromTarget, 0.5f);
             ExpectVector(h.extraction.minimumColor, {0.1f, 0.2f, 0.3f, 0.4f});
         })}},
    {"a pass count of 0 reads no pass key",
     R"({"shaderList": [{"shadingType": 7}], "BloomShaderData": {"numPasses": 0, "numBlurNeighbors0": 4}})",
     "unitSquare",
     0,
     {Expect<blurShaderHandler>(ShadingType::Bloom, [](const blurShaderHandler& h)
                                { ExpectBloomPasses(h, 0, cBloomConstructor); })}},

    // Texture.
    {"empty texture data takes the data defaults",
     R"({"shaderList": [{"shadingType": 1}], "TextureShaderData": {}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture,
                                   [](const textureShaderHandler& h)
                                   {
                                       // Here {} stands for the data defaults of textureKeys. The
                                       // next row has no data object and expects
                                       // cTextureConstructor, which differs in the w of both
                                       // vectors.
                                       ExpectTexture(h, {});
                                       ExpectCommon(h, {});
                                   })}},
    {"a texture without data keeps the constructor's values",
     R"({"shaderList": [{"shadingType": 1}]})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture, [](const textureShaderHandler& h)
                                   { ExpectTexture(h, cTextureConstructor); })}},
    {"texture keys, one flip",
     R"({"shaderList": [{"shadingType": 1}], "TextureShaderData": {"shaderType": 1, "textureID": "char_Idle",
        "samplerStateID": "clamp", "hueBlendID": "Screen", "warpStrength": 0.5, "blendStateID": "additive",
        "textureOffset": {"x": 0.25, "y": 0.5}, "textureScale": {"x": 2, "y": 3}, "texLockScale": true,
        "texFlip": {"vertical": true}, "treatedAsTransparent": true}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture,
                                   [](const textureShaderHandler& h)
                                   {
                                       // Values in the order of textureKeys. Both vectors are
                                       // given without z and w, so those read 0 and not the
                                       // default w of 1. The last three are texLockScale,
                                       // horizontal and vertical: the one flip in the data leaves
                                       // the other false.
                                       ExpectTexture(h, {ShadingType::Texture,
                                                         "char_Idle",
                                                         "clamp",
                                                         "Screen",
                                                         0.5f,
                                                         "additive",
                                                         {0.25f, 0.5f, 0, 0},
                                                         {2, 3, 0, 0},
                                                         true,
                                                         false,
                                                         true});
                                       common c;
                                       // A common member in the same data object is read along
                                       // with the texture keys.
                                       c.treatedAsTransparent = true;
                                       ExpectCommon(h, c);
                                   })}},
    {"TextureWarp data naming its type",
     R"({"shaderList": [{"shadingType": 4}], "TextureShaderData": {"shaderType": 4, "textureID": "ring"}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::TextureWarp,
                                   [](const textureShaderHandler& h)
                                   {
                                       // Listed alone, TextureWarp takes its values from
                                       // TextureShaderData, the member that Texture uses too.
                                       textureKeys k;
                                       k.type = ShadingType::TextureWarp;
                                       k.textureID = "ring";
                                       ExpectTexture(h, k);
                                   })}},
    {"TextureWarp data without shaderType still carries its key",
     R"({"shaderList": [{"shadingType": 4}], "TextureShaderData": {"textureID": "ring"}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::TextureWarp, [](const textureShaderHandler& h)
                                   { EXPECT_EQ(h.shadingType, ShadingType::TextureWarp); })}},
    {"Texture beside TextureWarp: each reads its own member",
     R"({"shaderList": [{"shadingType": 1}, {"shadingType": 4}], "TextureShaderData": {"textureID": "plain"},
        "TextureWarpShaderData": {"shaderType": 4, "textureID": "warped"}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture,
                                   [](const textureShaderHandler& h)
                                   {
                                       // Each pass must get its own name: if both read the same
                                       // member, one of the two checks would fail.
                                       EXPECT_EQ(h.textureID, "plain");
                                       EXPECT_EQ(h.shadingType, ShadingType::Texture);
                                   }),
      Expect<textureShaderHandler>(ShadingType::TextureWarp,
                                   [](const textureShaderHandler& h)
                                   {
                                       // The separate TextureWarpShaderData comes before the
                                       // shared member when it is present.
                                       EXPECT_EQ(h.textureID, "warped");
                                       EXPECT_EQ(h.shadingType, ShadingType::TextureWarp);
                                   })}},
    {"Texture beside TextureWarp in an older file: both read the shared member",
     R"({"shaderList": [{"shadingType": 1}, {"shadingType": 4}], "TextureShaderData": {"textureID": "plain"}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture,
                                   [](const textureShaderHandler& h) { EXPECT_EQ(h.textureID, "plain"); }),
      Expect<textureShaderHandler>(ShadingType::TextureWarp,
                                   [](const textureShaderHandler& h)
                                   {
                                       // Without a TextureWarpShaderData the warp pass falls back
                                       // to the shared member, so files that hold only that one
                                       // still load with a texture.
                                       EXPECT_EQ(h.textureID, "plain");
                                       // The type comes from the list entry, so sharing the data
                                       // does not turn the pass into a Texture.
                                       EXPECT_EQ(h.shadingType, ShadingType::TextureWarp);
                                   })}},
    {"the TextureWarp member is not read for Texture",
     R"({"shaderList": [{"shadingType": 1}], "TextureWarpShaderData": {"textureID": "warped"}})",
     "unitSquare",
     0,
     {Expect<textureShaderHandler>(ShadingType::Texture, [](const textureShaderHandler& h)
                                   { ExpectTexture(h, cTextureConstructor); })}},

    // Text.
    {"text data holding only its type",
     R"({"shaderList": [{"shadingType": 5}], "TextShaderData": {"shaderType": 5}})",
     "unitSquare",
     0,
     {Expect<text>(ShadingType::Text,
                   [](const text& h)
                   {
                       // The fallback for data without a text. The constructor's string is another
                       // one, so the two cases can be told apart.
                       EXPECT_EQ(h.textString, "couldn't find real text");
                       EXPECT_FLOAT_EQ(h.characterWidth, 0.5f);
                       EXPECT_FLOAT_EQ(h.lineHeight, 0.5f);
                       // The quad size has a w of 0, unlike the default texture scale with its 1.
                       ExpectVector(h.scale, {1, 1, 0, 0});
                       ExpectVector(h.offset, {0, 0, 0, 0});
                       textureKeys k;
                       // Apart from the type, the text pass takes the same texture defaults as a
                       // Texture pass, including the scale of {1, 1, 0, 1}.
                       k.type = ShadingType::Text;
                       ExpectTexture(h, k); // the whole texture per cell
                   })}},
    {"text data without shaderType still carries its key",
     R"({"shaderList": [{"shadingType": 5}], "TextShaderData": {"text": "Time"}})",
     "unitSquare",
     0,
     {Expect<text>(ShadingType::Text,
                   [](const text& h)
                   {
                       // The data names no type, so this one can only come from the list entry or
                       // from the class itself.
                       EXPECT_EQ(h.shadingType, ShadingType::Text);
                       EXPECT_EQ(h.textString, "Time");
                   })}},
    {"text without data keeps the constructor's values",
     R"({"shaderList": [{"shadingType": 5}], "scale": {"x": 4, "y": 4}})",
     "unitSquare",
     0,
     {Expect<text>(ShadingType::Text,
                   [](const text& h)
                   {
                       // The constructor's string, with a width and a height of 0, where an empty
                       // data object would give the fallback text and 0.5 for both.
                       EXPECT_EQ(h.textString, "Hello\nWorld");
                       EXPECT_FLOAT_EQ(h.characterWidth, 0);
                       EXPECT_FLOAT_EQ(h.lineHeight, 0);
                       // The renderer object gives a scale of 4 by 4, but it is not applied:
                       // without text data the pass is left as constructed.
                       ExpectVector(h.scale, {1, 1, 0, 0});
                       // One sixteenth by one eighth of the texture, where text data without a
                       // textureScale gives the whole of it.
                       ExpectVector(h.textureScale, {0.0625f, 0.125f, 0, 0});
                       EXPECT_EQ(h.shadingType, ShadingType::Text);
                   })}},
    {"the quad size and offset stand in the renderer object",
     R"({"shaderList": [{"shadingType": 5}], "scale": {"x": 2, "y": 3}, "offset": {"x": 1, "y": 2, "z": 3, "w": 4},
        "TextShaderData": {"shaderType": 5, "text": "AB\nC", "textureID": "font", "characterWidth": 0.25,
        "lineHeight": 0.75, "textureScale": {"x": 0.0625, "y": 0.125}, "scale": {"x": 9, "y": 9}}})",
     "unitSquare",
     0,
     {Expect<text>(ShadingType::Text,
                   [](const text& h)
                   {
                       // The raw string hands the backslash and the n to the JSON parser, which
                       // turns them into a real line break.
                       EXPECT_EQ(h.textString, "AB\nC");
                       EXPECT_EQ(h.textureID, "font");
                       EXPECT_FLOAT_EQ(h.characterWidth, 0.25f);
                       EXPECT_FLOAT_EQ(h.lineHeight, 0.75f);
                       // The outer scale of 2 by 3 is used, not the 9 by 9 inside the text data;
                       // its missing z and w read 0.
                       ExpectVector(h.scale, {2, 3, 0, 0});
                       // Taken from the renderer object as well, with all four components kept.
                       ExpectVector(h.offset, {1, 2, 3, 4});
                       // This vector, in contrast, belongs to the text data. Its numbers equal the
                       // constructor's except that here the data states them.
                       ExpectVector(h.textureScale, {0.0625f, 0.125f, 0, 0});
                   })}},
    {"a quad size inside the text data is not read",
     R"({"shaderList": [{"shadingType": 5}], "TextShaderData": {"shaderType": 5, "scale": {"x": 9, "y": 9}}})",
     "unitSquare",
     0,
     {Expect<text>(ShadingType::Text,
                   [](const text& h) {
                       // With no outer scale the inner 9 by 9 is still not used and the size stays
                       // at 1 by 1. It is passed over without a report.
                       ExpectVector(h.scale, {1, 1, 0, 0});
                   })}},
};

// Compares each row's renderer with the expected one: its own members first, then the passes in
// step with the map.
TEST(RendererRead, HandlerMapTable)
{
    // One capture for the whole table, read after the loop. A stray message therefore fails the
    // test without naming its row.
    graphicstest::ReportCapture reports;
    for (const readCase& c : cReadCases)
    {
        SCOPED_TRACE(c.name);
        // The parsed document is gone when Read returns, so the values checked below must not
        // point into it.
        const renderer r = Read(c.json);
        EXPECT_EQ(r.meshID, c.meshID);
        EXPECT_EQ(r.drawOrder, c.drawOrder);
        // Must hold before the walk: with equal sizes the iterator cannot run past the end of the
        // map.
        ASSERT_EQ(r.shaders.size(), c.passes.size());
        auto it = r.shaders.begin();
        for (const expectedPass& pass : c.passes)
        {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(pass.key)));
            ASSERT_EQ(it->first, pass.key);
            // The next line dereferences the handler inside typeid, which throws for a null
            // pointer.
            ASSERT_NE(it->second, nullptr);
            // The exact class of the object. This is what entitles the check below to its
            // unchecked cast, so a mismatch has to stop the test.
            ASSERT_EQ(std::type_index(typeid(*it->second)), pass.cls);
            pass.fields(*it->second);
            ++it;
        }
    }
    // Well-formed data reports nothing.
    EXPECT_EQ(reports.messages, std::vector<std::string>{});
}

// Guards against handing out one prebuilt handler to several renderers, where editing a pass in
// one would change the others.
TEST(RendererRead, ReadPassesAreOwnedByTheRendererAlone)
{
    // Two renderers read from one object never share a pass.
    const rapidjson::Document document = Parse(R"({"shaderList": [{"shadingType": 0}]})");
    // The document is only read from, so it can serve both calls; the two read functions must
    // behave alike in this.
    renderer a = ReadRenderer(document);
    const std::shared_ptr<renderer> b = ReadSharedRenderer(document);
    ASSERT_EQ(a.shaders.size(), 1u);
    ASSERT_EQ(b->shaders.size(), 1u);
    // Compares the pointers, not the contents, which are equal at this point.
    EXPECT_NE(a.shaders.at(ShadingType::Color), b->shaders.at(ShadingType::Color));
    // The change goes through the handler itself, so a shared one would show the 3 in b as well.
    a.shaders.at(ShadingType::Color)->drawOrder = 3;
    EXPECT_EQ(b->shaders.at(ShadingType::Color)->drawOrder, 0);
    // A count of 1 means that nothing else, such as a cache or the reader, still holds the pass.
    EXPECT_EQ(a.shaders.at(ShadingType::Color).use_count(), 1);
}

} // namespace
