// The shader-data panels: the names they keep or mend when drawn, typed values, labels,
// and the texture picker's answers, through scripted ImGui frames.
#include "engine/component/renderer/renderer.h"
#include "engine/editor/bloomsdpanel.h"
#include "engine/editor/colorsdpanel.h"
#include "engine/editor/fieldlinessdpanel.h"
#include "engine/editor/huesdpanel.h"
#include "engine/editor/magnetsdpanel.h"
#include "engine/editor/registrynames.h"
#include "engine/editor/textsdpanel.h"
#include "engine/editor/texturepicker.h"
#include "engine/editor/texturesdpanel.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The names the combos offer; the registries register them without a device.
void FillNameRegistries()
{
    // Both factories are shared between tests, so each is initialised only while it is still
    // empty.
    if (blendStateFactory.hueBlendModeNames.empty())
        blendStateFactory.Init();
    if (samplerStateFactory.Entries().empty())
        samplerStateFactory.Init();
}

// A picker that answers as the test says: a name, or nothing for a cancelled choice.
struct scriptedPicker : texturePicker
{
    // An empty optional stands for a cancelled choice.
    std::optional<std::string> answer;
    unsigned int asking = 0;
    bool pending = false;
    int opened = 0;

    // The picker installs itself for its own lifetime. The destructor takes the pointer back, so
    // no later panel calls a picker that is gone.
    scriptedPicker() { SetTexturePicker(this); }
    ~scriptedPicker() override { SetTexturePicker(nullptr); }
    void Open(unsigned int requester) override
    {
        asking = requester;
        pending = true;
        ++opened;
    }
    // Hands out one answer per opening, and only to the requester that opened it. A caller sees
    // the same empty result for "not asked", "already collected" and "cancelled", so it must leave
    // its name alone on all three.
    std::optional<std::string> Chosen(unsigned int requester) override
    {
        if (!pending || requester != asking)
            return std::nullopt;
        // Cleared before returning, so a panel that asks again in the next frame doesn't receive
        // the same choice twice.
        pending = false;
        return answer;
    }
};

struct handlerUnderTest
{
    std::shared_ptr<shaderHandler> handler;
    std::shared_ptr<shaderHandlerPropertiesGenerator> panel;
    // The callback holds this and uses panel and handler at draw time. Both must be set before the
    // first frame, and the object must not move, which is why PanelFor returns it by unique_ptr.
    imguitest::driver ui{[this] { panel->Generate(handler, "Entity "); }};

    // A cast to a reference throws std::bad_cast when the handler is of another type, so a wrong
    // pairing fails the test at once.
    template <typename T> T& As() { return dynamic_cast<T&>(*handler); }
};

// Pairs a default handler with the panel that edits its type. No frame is drawn here, so a test
// can still change the handler before the panel first sees it.
std::unique_ptr<handlerUnderTest> PanelFor(ShadingType type)
{
    auto p = std::make_unique<handlerUnderTest>();
    p->handler = MakeDefaultHandler(type);
    switch (type)
    {
    case ShadingType::Color:
        p->panel = std::make_shared<colorSDPropertiesGenerator>();
        break;
    // Both texture types share one panel, which shows different widgets for each, as the label
    // test checks.
    case ShadingType::Texture:
    case ShadingType::TextureWarp:
        p->panel = std::make_shared<textureSDPropertiesGenerator>();
        break;
    case ShadingType::MagnetEffect:
        p->panel = std::make_shared<magneticEffectSDPropertiesGenerator>();
        break;
    case ShadingType::MagFieldLines:
        p->panel = std::make_shared<fieldLinesEffectSDPropertiesGenerator>();
        break;
    case ShadingType::Text:
        p->panel = std::make_shared<textSDPropertiesGenerator>();
        break;
    case ShadingType::ScreenHueChanger:
        p->panel = std::make_shared<postProcHueSDPropGen>();
        break;
    // Bloom is handled here, together with any type not named above.
    default:
        p->panel = std::make_shared<bloomSDPropertiesGenerator>();
        break;
    }
    return p;
}
} // namespace

TEST(ShaderDataPanelTest, ADrawnFrameKeepsOrMendsTheNamesAndValuesItShows)
{
    FillNameRegistries();
    // Read from the list the combo uses, so the expected sampler follows the registry's order
    // instead of a fixed name.
    const std::string firstSampler = ListSamplerStateNames().front();
    // Each case spoils one value, draws, and checks the result. Hue blend modes and samplers fall
    // back to the first entry, while image names and blend states are kept although unknown.
    // Numbers are brought into range: a flag of 0.5 becomes 1, 9 blur passes become 4 and 0
    // becomes 1.
    struct
    {
        const char* what;
        ShadingType type;
        std::function<void(shaderHandler&)> before;
        std::function<void(shaderHandler&)> check;
    } cases[] = {
        {"an unknown hue blend mode becomes the first", ShadingType::Texture,
         [](shaderHandler& h) { dynamic_cast<textureShaderHandler&>(h).hueBlendID = "Glow"; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<textureShaderHandler&>(h).hueBlendID, "Darken"); }},
        {"an unknown sampler becomes the first", ShadingType::Texture,
         [](shaderHandler& h) { dynamic_cast<textureShaderHandler&>(h).samplerStateID = "nearest"; },
         [&](shaderHandler& h)
         { EXPECT_EQ(dynamic_cast<textureShaderHandler&>(h).samplerStateID, firstSampler); }},
        {"an image name with no file is kept", ShadingType::Texture,
         [](shaderHandler& h) { dynamic_cast<textureShaderHandler&>(h).textureID = "Player"; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<textureShaderHandler&>(h).textureID, "Player"); }},
        {"an unknown blend state is kept", ShadingType::Color,
         [](shaderHandler& h) { dynamic_cast<entityShaderHandler&>(h).blendStateID = "screen"; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<entityShaderHandler&>(h).blendStateID, "screen"); }},
        {"the screen hue's unknown mode becomes the first", ShadingType::ScreenHueChanger,
         [](shaderHandler& h) { dynamic_cast<screenSpaceHueBlending&>(h).hueBlendID = ""; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<screenSpaceHueBlending&>(h).hueBlendID, "Darken"); }},
        {"intensity only is a flag", ShadingType::Bloom,
         [](shaderHandler& h) { dynamic_cast<blurShaderHandler&>(h).extraction.usingIntensityOnly = 0.5f; },
         [](shaderHandler& h)
         { EXPECT_EQ(dynamic_cast<blurShaderHandler&>(h).extraction.usingIntensityOnly, 1.0f); }},
        {"more passes than records", ShadingType::Bloom,
         [](shaderHandler& h) { dynamic_cast<blurShaderHandler&>(h).numPasses = 9; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<blurShaderHandler&>(h).numPasses, 4); }},
        {"no pass", ShadingType::Bloom,
         [](shaderHandler& h) { dynamic_cast<blurShaderHandler&>(h).numPasses = 0; },
         [](shaderHandler& h) { EXPECT_EQ(dynamic_cast<blurShaderHandler&>(h).numPasses, 1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto p = PanelFor(c.type);
        // The value is spoiled before the first frame, so drawing alone, with no click, has to
        // mend or keep it.
        c.before(*p->handler);
        // The second frame draws the already mended value, which must then stay as it is.
        p->ui.Frame(2);
        c.check(*p->handler);
        EXPECT_FALSE(p->ui.Asserted());
    }
}

TEST(ShaderDataPanelTest, EveryPanelDrawsWithoutAnAssertion)
{
    FillNameRegistries();
    // The numbers 0 to 7 are the same eight types that fill a renderer in the renderer panel's
    // tests. Each gets its own panel and ImGui driver, so an assertion in one doesn't stop the
    // next.
    for (int type = 0; type <= 7; ++type)
    {
        SCOPED_TRACE(type);
        auto p = PanelFor(static_cast<ShadingType>(type));
        p->ui.Frame(3);
        EXPECT_FALSE(p->ui.Asserted());
    }
}

TEST(ShaderDataPanelTest, TypedDrawOrdersAreTruncatedTowardZero)
{
    FillNameRegistries();
    // The first pair fixes the element type for the other two. The negative case separates
    // truncation from rounding down: -2.9 must give -2, where a floor would give -3.
    for (const auto& [typed, stored] : {std::pair{"2.9", 2}, {"-2.9", -2}, {"7", 7}})
    {
        auto p = PanelFor(ShadingType::Color);
        ASSERT_TRUE(p->ui.Type("Entity Draw Order0", typed));
        EXPECT_EQ(p->handler->drawOrder, stored) << typed;
    }
}

TEST(ShaderDataPanelTest, LabelsCarryThePrefixAndTheTypeWhereTheirPanelPutsThem)
{
    FillNameRegistries();
    auto color = PanelFor(ShadingType::Color);
    // The colour panel puts the type number, 0, after the name.
    for (const char* label : {"Entity Draw Order0", "Entity Warpable0", "Entity Bloomable0",
                              "Entity Treated As Transparent0", "Entity Blending Mode0"})
        EXPECT_TRUE(color->ui.Shows(label)) << label;

    auto warp = PanelFor(ShadingType::TextureWarp);
    // The texture panel puts the number between the prefix and the name, here 4 for the warp type.
    // A script that clicks these widgets has to use the same order.
    for (const char* label : {"Entity 4texture", "Entity 4Warp Strength", "Entity 4dialog Texture Select"})
        EXPECT_TRUE(warp->ui.Shows(label)) << label;
    // The warp type has no blend combos, so their labels must be absent although the same panel
    // class draws the plain texture type.
    for (const char* label : {"Entity Blending Mode4", "Entity Hue Blend Mode4"})
        EXPECT_FALSE(warp->ui.Shows(label)) << label;

    auto bloom = PanelFor(ShadingType::Bloom);
    // The blur labels carry neither prefix nor type, but the index of their pass. Three passes
    // give the indices 0 to 2, so the widgets ending in 2 appear and those ending in 3 don't.
    ASSERT_TRUE(bloom->ui.Type("Number of Blur Passes", "3"));
    EXPECT_TRUE(bloom->ui.Shows("Blur Num Neighbors2"));
    EXPECT_TRUE(bloom->ui.Shows("Strength2"));
    EXPECT_FALSE(bloom->ui.Shows("Blur Num Neighbors3"));
}

TEST(ShaderDataPanelTest, ThePickersChoiceIsStoredAndACancelChangesNothing)
{
    FillNameRegistries();
    // Declared before the panels, so it is installed before they draw and outlives each of them.
    scriptedPicker picker;
    struct
    {
        ShadingType type;
        const char* button;
    } cases[] = {{ShadingType::Texture, "Entity 1dialog Texture Select"},
                 {ShadingType::Text, "Entity dialog Texture Select"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        auto p = PanelFor(c.type);
        p->As<textureShaderHandler>().textureID = "font";
        // First round: with no answer set, the picker reports a cancel and the name "font" must
        // remain.
        picker.answer.reset();
        ASSERT_TRUE(p->ui.Click(c.button));
        // The choice is collected while the panel draws, so further frames are needed after the
        // click before the result is checked.
        p->ui.Frame(2);
        EXPECT_EQ(p->As<textureShaderHandler>().textureID, "font") << "cancelled";

        picker.answer = "player";
        // The count is kept over both rounds and both cases, so it is compared with its value just
        // before this click. Exactly one more opening shows that the extra frames don't open the
        // picker again.
        const int opened = picker.opened;
        ASSERT_TRUE(p->ui.Click(c.button));
        p->ui.Frame(2);
        EXPECT_EQ(picker.opened, opened + 1);
        EXPECT_EQ(p->As<textureShaderHandler>().textureID, "player");

        // The renderer shares the edited handler, so the file is written from the very object the
        // panel changed.
        auto r = std::make_shared<renderer>(renderer::handlerMap{{c.type, p->handler}});
        const auto reloaded = imguitest::SaveAndReload(r, "ct_renderer");
        ASSERT_TRUE(reloaded);
        ASSERT_EQ(reloaded->shaders.count(c.type), 1u);
        EXPECT_EQ(dynamic_cast<textureShaderHandler&>(*reloaded->shaders.at(c.type)).textureID, "player");
    }
}

TEST(ShaderDataPanelTest, TheImGuiPickerListsTheImagesAndCancelsWithoutAnAnswer)
{
    FillNameRegistries();
    // The names are offered without their extension, which is also the form stored in textureID.
    const std::vector<std::string> images = ListImageNames();
    ASSERT_FALSE(images.empty()) << "GameData/Assets/Art/Images holds images";
    for (const auto& name : images)
        EXPECT_EQ(name.find(".png"), std::string::npos) << name;

    // No scripted picker is installed in this test, so the button opens the ImGui dialog.
    auto p = PanelFor(ShadingType::Texture);
    p->As<textureShaderHandler>().textureID = "unchanged";
    ASSERT_TRUE(p->ui.Click("Entity 1dialog Texture Select"));
    p->ui.Frame(2);
    // The picker is a modal window of its own over the panel.
    const bool cancelled = p->ui.ClickIn("Select Texture", {"Cancel"});
    EXPECT_TRUE(cancelled);
    // Frames after the cancel give a late answer the chance to arrive, and the stored name must
    // still be the old one.
    p->ui.Frame(2);
    EXPECT_EQ(p->As<textureShaderHandler>().textureID, "unchanged");
    EXPECT_FALSE(p->ui.Asserted());
}
