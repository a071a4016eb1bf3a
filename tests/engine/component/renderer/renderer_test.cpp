/*
 * Exercises the renderer component and the shader handlers it holds in a map keyed by shading
 * type: defaults, adding and refusing types, switching passes, copying and comparing. Differs
 * works on two levels, with a renderer comparing its own members and its handlers, and each
 * handler deciding which of its members count. The fixture diverts message boxes into a list, so a
 * refused type can be checked by the text it would have shown.
 */
#include "engine/component/renderer/renderer.h"
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "platform/window/messagebox.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

namespace
{

class Renderers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Replaces the real box, so that an error is stored instead of waiting for someone to
        // close a window. Each test has its own fixture object, and the list therefore starts
        // empty.
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { boxes.push_back(text); });
    }
    // The presenter holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed. A later box would otherwise write into a list that is gone.
    void TearDown() override { platform::SetMessageBoxPresenter(nullptr); }

    testsupport::ScopedWorkingDir logs;
    std::vector<std::string> boxes;
};

// Gives null when the type is not held, when its slot is empty or when the handler is of another
// class. It uses find because operator[] would add an empty slot and change the counts the tests
// compare.
template <typename T> T* As(renderer& r, ShadingType type)
{
    auto it = r.shaders.find(type);
    return it == r.shaders.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

TEST_F(Renderers, TheDefaultDrawsTheUnitSquareInOpaqueBlack)
{
    renderer r;
    EXPECT_EQ(r.meshID, "unitSquare");
    EXPECT_EQ(r.drawOrder, 0);
    ASSERT_EQ(r.shaders.size(), 1u);
    auto* color = As<colorShaderHandler>(r, ShadingType::Color);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->shadingType, ShadingType::Color);
    EXPECT_FALSE(color->color != (vector4{0, 0, 0, 1}));
    EXPECT_EQ(color->blendStateID, "alpha");
    EXPECT_EQ(color->drawOrder, 0);
    EXPECT_TRUE(color->enabled);
    EXPECT_TRUE(color->warpable);
    EXPECT_FALSE(color->bloomable);
    EXPECT_FALSE(color->treatedAsTransparent);
    // The colour handler names no mesh of its own, unlike the magnet handlers, while the renderer
    // itself holds "unitSquare".
    EXPECT_EQ(color->GetMeshName(), "");
}

TEST_F(Renderers, AddShaderTypeMakesTheHandlerOfEachType)
{
    struct expected
    {
        ShadingType type;
        const std::type_info& handlerClass;
        size_t count; // handlers held afterwards, starting from the default renderer
    };
    // The default renderer already holds Color, so adding Color leaves one handler and adding
    // another type usually gives two. MagFieldLines gives three because it brings the MagnetEffect
    // pass along. Texture and TextureWarp share a class and are told apart by their shading type.
    const expected table[] = {
        {ShadingType::Color, typeid(colorShaderHandler), 1},
        {ShadingType::Texture, typeid(textureShaderHandler), 2},
        {ShadingType::MagnetEffect, typeid(MagStrVectorfieldShaderHandler), 2},
        {ShadingType::MagFieldLines, typeid(vTBasedFieldLinesShaderHandler), 3},
        {ShadingType::TextureWarp, typeid(textureShaderHandler), 2},
        {ShadingType::Text, typeid(text), 2},
        {ShadingType::ScreenHueChanger, typeid(screenSpaceHueBlending), 2},
        {ShadingType::Bloom, typeid(blurShaderHandler), 2},
    };
    for (const expected& e : table)
    {
        // A new renderer for each row keeps the counts independent of the rows before it.
        renderer r;
        r.AddShaderType(e.type);
        const auto it = r.shaders.find(e.type);
        ASSERT_NE(it, r.shaders.end()) << static_cast<int>(e.type);
        ASSERT_TRUE(it->second);
        // typeid on the object gives its exact class, where a dynamic_cast would also accept a
        // class derived from the expected one.
        EXPECT_EQ(typeid(*it->second), e.handlerClass) << static_cast<int>(e.type);
        EXPECT_EQ(it->second->shadingType, e.type) << "the key is the handler's own type";
        EXPECT_EQ(r.shaders.size(), e.count) << static_cast<int>(e.type);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Renderers, AddShaderTypeReplacesWhatWasThere)
{
    renderer r;
    // Red marks the old handler. Finding black afterwards shows that adding a type already held
    // discards the handler with its settings.
    r.shaders[ShadingType::Color]->color = {1, 0, 0, 1};
    r.AddShaderType(ShadingType::Color);
    EXPECT_FALSE(r.shaders[ShadingType::Color]->color != (vector4{0, 0, 0, 1}));

    // The field lines read the magnet pass, so both come back as defaults.
    r.AddShaderType(ShadingType::MagnetEffect);
    // The 3 is a marker as well: reading 0.1 after the field lines are added shows that the
    // earlier magnet pass was not kept.
    As<MagStrVectorfieldShaderHandler>(r, ShadingType::MagnetEffect)->magnetRange = 3.0f;
    r.AddShaderType(ShadingType::MagFieldLines);
    EXPECT_FLOAT_EQ(As<MagStrVectorfieldShaderHandler>(r, ShadingType::MagnetEffect)->magnetRange, 0.1f);
    EXPECT_NE(As<vTBasedFieldLinesShaderHandler>(r, ShadingType::MagFieldLines), nullptr);

    // A Texture and a TextureWarp pass side by side.
    r.AddShaderType(ShadingType::Texture);
    r.AddShaderType(ShadingType::TextureWarp);
    EXPECT_EQ(As<textureShaderHandler>(r, ShadingType::Texture)->shadingType, ShadingType::Texture);
    EXPECT_EQ(As<textureShaderHandler>(r, ShadingType::TextureWarp)->shadingType, ShadingType::TextureWarp);
}

TEST_F(Renderers, AddShaderTypeRefusesTypesARendererCannotHold)
{
    for (int value : {8, 9, 13, -1})
    {
        renderer r;
        r.AddShaderType(static_cast<ShadingType>(value));
        // A refused type must leave the map untouched, without even an empty slot under its key.
        EXPECT_EQ(r.shaders.size(), 1u) << value;
    }
    ASSERT_EQ(boxes.size(), 1u) << "each is reported; the same text shows its box once";
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(boxes[0].rfind("shadertype has not yet been added to renderer::AddShaderType", 0), 0u)
        << boxes[0];
}

TEST_F(Renderers, EnablingSwitchesOnlyHeldPasses)
{
    renderer r;
    r.AddShaderType(ShadingType::Texture);
    // Switching a type that is not held does nothing. A slot added by the lookup would hold null,
    // and the loops below would dereference it.
    r.SetShaderEnabled(ShadingType::Text, false);
    EXPECT_EQ(r.shaders.size(), 2u) << "no entry is made for a type not held";

    r.SetShaderEnabled(ShadingType::Texture, false);
    EXPECT_FALSE(r.shaders[ShadingType::Texture]->enabled);
    EXPECT_TRUE(r.shaders[ShadingType::Color]->enabled);

    // The Texture pass is already off and must stay off, so this sets a value and does not toggle.
    r.SetAllShadersEnabled(false);
    for (auto& [type, handler] : r.shaders)
        EXPECT_FALSE(handler->enabled);
    r.SetAllShadersEnabled(true);
    for (auto& [type, handler] : r.shaders)
        EXPECT_TRUE(handler->enabled);
}

TEST_F(Renderers, ACopyOwnsItsHandlersAndComparesByValue)
{
    renderer source;
    source.AddShaderType(ShadingType::Text);
    source.meshID = "arrow";
    source.drawOrder = 4;
    auto copy = std::static_pointer_cast<renderer>(source.Clone());
    EXPECT_EQ(copy->meshID, "arrow");
    EXPECT_EQ(copy->drawOrder, 4);
    ASSERT_EQ(copy->shaders.size(), 2u);
    // The copy has handler objects of its own, and the next check shows that they keep their full
    // class instead of being cut down to a base class.
    EXPECT_NE(copy->shaders[ShadingType::Color], source.shaders[ShadingType::Color]);
    EXPECT_EQ(typeid(*copy->shaders[ShadingType::Text]), typeid(text));
    EXPECT_FALSE(source.Differs(*copy));
    EXPECT_FALSE(copy->Differs(source));

    // Editing the copy shows both sides of that: the source stays black, and the two now compare
    // as different.
    copy->shaders[ShadingType::Color]->color = {0, 1, 0, 1};
    EXPECT_FALSE(source.shaders[ShadingType::Color]->color != (vector4{0, 0, 0, 1}));
    EXPECT_TRUE(source.Differs(*copy));

    // Built from handlers: the objects are shared.
    renderer shared(source.shaders);
    EXPECT_EQ(shared.shaders[ShadingType::Color], source.shaders[ShadingType::Color]);
    // Only the handlers are passed on. The mesh and order are the defaults, not the "arrow" and 4
    // of the source.
    EXPECT_EQ(shared.meshID, "unitSquare");
    EXPECT_EQ(shared.drawOrder, 0);
}

TEST_F(Renderers, RenderersDifferByMeshOrderCountOrKeys)
{
    auto withKeys = [](std::initializer_list<ShadingType> types)
    {
        renderer r;
        // The default Color pass has to go first, or it would be in the result whether it was
        // asked for or not.
        r.shaders.clear();
        for (ShadingType t : types)
            r.AddShaderType(t);
        return r;
    };
    renderer a = withKeys({ShadingType::Color, ShadingType::Texture});
    renderer b = withKeys({ShadingType::Color, ShadingType::TextureWarp});
    EXPECT_TRUE(a.Differs(b)) << "same count, different keys";

    // The variants from here to g start as copies of a, so that a single change explains each
    // difference. The unchanged copy is compared first to show that copying alone makes none.
    renderer c(a);
    EXPECT_FALSE(a.Differs(c));
    c.meshID = "unitSquareWireframe";
    EXPECT_TRUE(a.Differs(c));
    renderer d(a);
    d.drawOrder = 1;
    EXPECT_TRUE(a.Differs(d));
    renderer e(a);
    // Three handlers against two: the count alone decides.
    e.AddShaderType(ShadingType::Bloom);
    EXPECT_TRUE(a.Differs(e));

    // A handler stored under another key than its own type is compared as it stands.
    renderer f(a);
    // The keys and the count still match those of a, so the difference has to come from comparing
    // the handlers in the slot.
    f.shaders[ShadingType::Texture] = ShareHandler(colorShaderHandler());
    EXPECT_TRUE(a.Differs(f));
    // An empty slot (possible in a malformed file) compares without failing.
    renderer g(a);
    // A filled slot differs from an empty one, and two empty ones are equal. Copying g into h has
    // to cope with the null as well.
    g.shaders[ShadingType::Texture] = nullptr;
    EXPECT_TRUE(a.Differs(g));
    renderer h(g);
    EXPECT_FALSE(g.Differs(h));

    // A component of another class counts as different.
    transform notARenderer;
    EXPECT_TRUE(a.Differs(notARenderer));
}

TEST_F(Renderers, HandlerComparisonsLookAtTheirOwnMembers)
{
    struct change
    {
        const char* what;
        ShadingType type;
        // Lambdas without captures convert to this plain pointer. The static_cast inside them is
        // unchecked, so the type of a row must be one whose default handler really is of the class
        // cast to, or the edit is undefined behaviour.
        void (*edit)(shaderHandler&);
        // False marks a change that Differs does not notice, such as bloomable, warpStrength or
        // the text string. The rule belongs to the class: blendStateID counts for the colour and
        // field line handlers but not for the magnet handler. When a comparison gains or loses a
        // member, its row here has to follow.
        bool differs;
    };
    // NaN is unequal to every number, so the NaN row must come out as different. A comparison
    // asking whether the distance exceeds a tolerance would miss it, because that test is false
    // for NaN.
    const change table[] = {
        {"bloomable", ShadingType::Color, [](shaderHandler& h) { h.bloomable = true; }, false},
        {"treatedAsTransparent", ShadingType::Color, [](shaderHandler& h) { h.treatedAsTransparent = true; },
         false},
        {"warpable", ShadingType::Color, [](shaderHandler& h) { h.warpable = false; }, true},
        {"enabled", ShadingType::Color, [](shaderHandler& h) { h.enabled = false; }, true},
        {"drawOrder", ShadingType::Color, [](shaderHandler& h) { h.drawOrder = 2; }, true},
        {"colour alpha", ShadingType::Color, [](shaderHandler& h) { h.color.w = 0.5f; }, true},
        {"NaN colour", ShadingType::Color, [](shaderHandler& h) { h.color.x = NAN; }, true},
        {"blendStateID", ShadingType::Color,
         [](shaderHandler& h) { static_cast<entityShaderHandler&>(h).blendStateID = "additive"; }, true},
        {"warpStrength", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).warpStrength = 3; }, false},
        {"texFlip.vertical", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).texFlip.vertical = true; }, true},
        {"texFlip.horizontal", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).texFlip.horizontal = true; }, true},
        {"textureID", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).textureID = "player"; }, true},
        {"textureOffset.w", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).textureOffset.w = 1; }, true},
        {"textureScale.y", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).textureScale.y = 2; }, true},
        {"texLockScale", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).texLockScale = true; }, true},
        {"hueBlendID", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).hueBlendID = "Darken"; }, true},
        {"samplerStateID", ShadingType::Texture,
         [](shaderHandler& h) { static_cast<textureShaderHandler&>(h).samplerStateID = "clamp"; }, true},
        {"text string", ShadingType::Text, [](shaderHandler& h) { static_cast<text&>(h).textString = "Bye"; },
         false},
        {"text colour", ShadingType::Text, [](shaderHandler& h) { h.color.y = 1; }, true},
        {"magneticStrength", ShadingType::MagnetEffect,
         [](shaderHandler& h) { static_cast<MagStrVectorfieldShaderHandler&>(h).magneticStrength = 5; },
         false},
        {"magnet blendStateID", ShadingType::MagnetEffect,
         [](shaderHandler& h) { static_cast<MagStrVectorfieldShaderHandler&>(h).blendStateID = "additive"; },
         false},
        {"innerOffset.w", ShadingType::MagnetEffect,
         [](shaderHandler& h) { static_cast<MagStrVectorfieldShaderHandler&>(h).innerOffset.w = 1; }, true},
        {"warpOffset", ShadingType::MagnetEffect,
         [](shaderHandler& h)
         { static_cast<MagStrVectorfieldShaderHandler&>(h).pixelBlock.warpOffset = 0.5f; },
         true},
        {"magneticPole", ShadingType::MagnetEffect,
         [](shaderHandler& h) { static_cast<MagStrVectorfieldShaderHandler&>(h).magneticPole = -1; }, true},
        {"field lines blendStateID", ShadingType::MagFieldLines,
         [](shaderHandler& h) { static_cast<vTBasedFieldLinesShaderHandler&>(h).blendStateID = "additive"; },
         true},
    };
    for (const change& c : table)
    {
        const std::shared_ptr<shaderHandler> original = MakeDefaultHandler(c.type);
        ASSERT_TRUE(original);
        const std::shared_ptr<shaderHandler> edited = original->Clone();
        // Compared before the edit, since a handler that differed from its own clone would pass
        // every row expecting true.
        EXPECT_FALSE(original->Differs(*edited)) << c.what << ": a clone compares equal";
        c.edit(*edited);
        EXPECT_EQ(original->Differs(*edited), c.differs) << c.what;
    }

    // Handlers of different classes always differ.
    EXPECT_TRUE(MakeDefaultHandler(ShadingType::Texture)->Differs(*MakeDefaultHandler(ShadingType::Text)));
    // The base class can also be cloned and compared on its own.
    const shaderHandler plain;
    EXPECT_FALSE(plain.Differs(*plain.Clone()));
}

TEST_F(Renderers, HandlersStartWithTheirDefaults)
{
    // The type is passed in because this class serves both Texture and TextureWarp.
    const textureShaderHandler texture(ShadingType::Texture);
    EXPECT_EQ(texture.hueBlendID, "Linear Dodge");
    EXPECT_EQ(texture.samplerStateID, "wrap");
    EXPECT_EQ(texture.textureID, "error");
    EXPECT_FALSE(texture.textureScale != (vector4{1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(texture.warpStrength, 1.0f);

    const text font;
    EXPECT_EQ(font.shadingType, ShadingType::Text);
    // One sixteenth and one eighth are exact in float, so no tolerance is needed.
    EXPECT_FALSE(font.textureScale != (vector4{0.0625f, 0.125f, 0, 0}));
    EXPECT_EQ(font.textString, "Hello\nWorld");
    EXPECT_FALSE(font.scale != (vector4{1, 1, 0, 0}));

    const MagStrVectorfieldShaderHandler magnet;
    EXPECT_FLOAT_EQ(magnet.warpStrength, 0.8f);
    // The field lines handler, checked below, names the same mesh as the magnet handler.
    EXPECT_EQ(magnet.GetMeshName(), "magnetEffectVectorMesh");
    EXPECT_EQ(magnet.magneticPole, 1);
    EXPECT_EQ(vTBasedFieldLinesShaderHandler().GetMeshName(), "magnetEffectVectorMesh");

    const blurShaderHandler blur;
    // The count is 2 although the array has an entry at index 2 as well, whose strength is 0.
    EXPECT_EQ(blur.numPasses, 2);
    EXPECT_EQ(blur.distributionNames, (std::vector<std::string>{"linear", "inverseLinear", "uniform"}));
    EXPECT_FLOAT_EQ(blur.passes[1].numBlurNeighbors, 20.0f);
    EXPECT_FLOAT_EQ(blur.passes[0].distance, 0.001f);
    EXPECT_FLOAT_EQ(blur.passes[2].strength, 0.0f);
    EXPECT_FLOAT_EQ(blur.extraction.maxDistFromTarget, 1.0f);

    const screenSpaceHueBlending hue;
    // The blend mode's name and its index in the pixel block are separate members, so each start
    // value is checked.
    EXPECT_EQ(hue.hueBlendID, "Linear Dodge");
    EXPECT_EQ(hue.pixelBlock.hueBlendIndex, 0);
}

} // namespace
