/*
 * Checks the shader table and the post-process pass table that the render fixture sets up, from
 * the static contents of each row to what a draw leaves in the targets. Tests reach a shader
 * through shaderFactory or FindShader, change its target, parameters or registration, and then
 * inspect the object, the pixels or the saved file. Reports raised on the way are collected as
 * boxes. A test that provokes one has to fetch it with TakeBoxes, which also empties the
 * collection, because the fixture fails on a report left behind.
 */
#include "engine/graphics/postprocesspasses.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

namespace
{

// The table built from the repository's programs; the fixture fails on any report.
class ShaderTable : public rendertest::RenderFixture
{
};

TEST_F(ShaderTable, EveryRowIsBuiltWithItsTargetLayoutAndBuffers)
{
    // One expected table row. first and second are the byte widths of the transform and the
    // parameter constant buffers, and 0 stands for a buffer that was not created.
    struct row
    {
        ShadingType type;
        const char* target;
        bool layout;
        uint32_t first, second;
    };
    const row rows[] = {
        {ShadingType::Color, "nonWarpEntityTextureRT", true, 64, 0},
        {ShadingType::Texture, "nonWarpEntityTextureRT", true, 64, 16},
        {ShadingType::MagnetEffect, "magStrVectorsRT", true, 64, 48},
        {ShadingType::MagFieldLines, "nonWarpEntityTextureRT", true, 64, 48},
        {ShadingType::TextureWarp, "magStrVectorsRT", true, 64, 16},
        {ShadingType::Text, "nonWarpEntityTextureRT", true, 64, 16},
        {ShadingType::ScreenHueChanger, "hueChangeRT", false, 0, 32},
        {ShadingType::Bloom, "BackBuffer", false, 0, 672},
        {ShadingType::WarpEffect, "nonWarpEntityTextureRT", false, 0, 32},
        {ShadingType::TexturePassThrough, "BackBuffer", false, 0, 0},
        {ShadingType::TwoTextureCombiner, "warpEntityTextureRT", false, 0, 0},
        {ShadingType::BloomColorExtractor, "BackBuffer", false, 0, 32},
        {ShadingType::Ghosting, "nonWarpEntityTextureRT", false, 0, 16},
    };
    std::vector<ShadingType> expectedKeys;
    for (const row& r : rows)
        expectedKeys.push_back(r.type);
    // The comparison is ordered, so the rows above must stay in ascending order of the enum's
    // values, whatever order the factory registers them in.
    EXPECT_EQ(shaderFactory.GetKeys(), expectedKeys) << "13 types in ascending order, no 9";

    for (const row& r : rows)
    {
        const std::shared_ptr<shader>* found = shaderFactory.Find(r.type);
        // Both the entry and the pointer stored in it are tested, since the next line dereferences
        // twice.
        ASSERT_TRUE(found && *found) << static_cast<int>(r.type);
        const shader& s = **found;
        const int type = static_cast<int>(r.type);
        EXPECT_EQ(s.targetName, r.target) << type;
        EXPECT_TRUE(s.vertexShader && s.pixelShader) << type;
        EXPECT_EQ(bool(s.inputLayout), r.layout) << type;
        EXPECT_EQ(s.topology, 4) << type;
        EXPECT_EQ(s.transformConstants ? s.transformConstants->GetDesc().byteWidth : 0u, r.first) << type;
        EXPECT_EQ(s.parameterConstants ? s.parameterConstants->GetDesc().byteWidth : 0u, r.second) << type;
    }
    // These two types need their derived classes: code that loads warp parameters or runs the blur
    // has to reach more than the base shader offers.
    EXPECT_NE(dynamic_cast<warpShader*>(FindShader(ShadingType::WarpEffect)), nullptr);
    EXPECT_NE(dynamic_cast<blurShader*>(FindShader(ShadingType::Bloom)), nullptr);
    EXPECT_FALSE(shaderFactory.Find(static_cast<ShadingType>(9)));
}

TEST_F(ShaderTable, TheInputLayoutsAppendTheirElements)
{
    const inputLayoutElements textured = BuildInputLayout(true);
    const inputLayoutElements instanced = BuildInputLayout(false);
    ASSERT_EQ(textured.count, 13u);
    EXPECT_EQ(instanced.count, 9u);
    // The instanced layout being a prefix of the textured one means that both instance records
    // start with the same fields. The shorter record ends at byte 96, which is where TEXTRANS0
    // begins in the longer one.
    EXPECT_EQ(instanced.elements, textured.elements) << "the instanced layout is the first nine";
    // Offsets resolved as the layer does: each element after the previous one of its slot.
    uint32_t next[2] = {0, 0};
    uint32_t offsets[13];
    for (uint32_t i = 0; i < 13; ++i)
    {
        const gpu::InputElementDesc& e = textured.elements[i];
        offsets[i] =
            e.alignedByteOffset == gpu::kAppendAlignedElement ? next[e.inputSlot] : e.alignedByteOffset;
        // RG32_FLOAT takes 8 bytes and every other format is counted as 16, so an element of
        // another size would need its own case here. In the instance slot, elements 3 to 12 are
        // ten of 16 bytes, which gives the stride of 160; COLORINST is the fifth of them and lands
        // at 4 * 16 = 64.
        next[e.inputSlot] = offsets[i] + (e.format == gpu::Format::RG32_FLOAT ? 8 : 16);
    }
    EXPECT_EQ(offsets[9], 96u) << "TEXTRANS0";
    EXPECT_EQ(offsets[12], 144u) << "TEXTRANS3";
    EXPECT_EQ(offsets[7], 64u) << "COLORINST";
    EXPECT_EQ(next[0], 40u) << "the vertex stride";
    EXPECT_EQ(next[1], 160u) << "the textured stride";
    EXPECT_STREQ(textured.elements[8].semanticName, "COORDSYS");
    EXPECT_EQ(textured.elements[3].inputSlotClass, gpu::InputClassification::PerInstance);
    EXPECT_EQ(textured.elements[3].instanceDataStepRate, 1u);
}

// Only Color, Texture and Text follow SetEntityRenderTarget. MagFieldLines starts on the same
// target as those three but keeps it, so the move goes by shading type and not by the current
// target name.
TEST_F(ShaderTable, EntityTargetsMoveTogether)
{
    shaderFactory.SetEntityRenderTarget("bloomEntityRT");
    for (ShadingType t : {ShadingType::Color, ShadingType::Texture, ShadingType::Text})
        EXPECT_EQ(FindShader(t)->targetName, "bloomEntityRT") << static_cast<int>(t);
    EXPECT_EQ(FindShader(ShadingType::TextureWarp)->targetName, "magStrVectorsRT");
    EXPECT_EQ(FindShader(ShadingType::MagnetEffect)->targetName, "magStrVectorsRT");
    EXPECT_EQ(FindShader(ShadingType::MagFieldLines)->targetName, "nonWarpEntityTextureRT");
}

// "BackBuffer" exactly is the swap chain's buffer; anything else a registered target.
TEST_F(ShaderTable, SetRenderTargetTellsTheBackBufferByItsExactName)
{
    renderer r;
    r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    transform t;
    t.scale = {30, 30, 1, 1};
    const float none[4] = {0, 0, 0, 0};
    // Starts the back buffer at zero alpha, so that the check after the first draw can tell an
    // untouched buffer from one the opaque white quad has reached.
    context->ClearRenderTargetView(backBufferView.get(), none);

    shaderFactory.SetEntityRenderTarget("backbuffer");
    ClearScene();
    DrawEntity(r, t);
    EXPECT_TRUE(LitRect(ReadScene()).Empty()) << "no target of that name: drawn nowhere";
    // Index 3 is the alpha of the first texel.
    EXPECT_TRUE(Read(*backBufferView->GetResource())[3] < 0.5f);

    // The back buffer is 16 x 16 here, as the swap chain of the hidden window.
    shaderFactory.SetEntityRenderTarget("BackBuffer");
    SetViewport(16, 16);
    // The depth buffer is used together with the colour target, so it is remade at the back
    // buffer's size. Its new contents are then cleared to 1.0, the far end of the depth range,
    // before anything is drawn.
    CreateDepthBuffer(depthTexture, 16, 16);
    context->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 1.0f, 0);
    DrawEntity(r, t);
    // Texel (8, 8) is at the middle of the 16 x 16 buffer, where a quad scaled to 30 at the origin
    // must show.
    EXPECT_TRUE(gputest::Near(gputest::Texel(Read(*backBufferView->GetResource()), 16, 8, 8), {1, 1, 1, 1}));
}

TEST_F(ShaderTable, ThePassesAreRegisteredWithTheirParameters)
{
    std::vector<std::string> names;
    for (const auto& [name, pass] : shaderFactory.postProcessPasses)
        names.push_back(name);
    // The names are listed alphabetically, so this also relies on the container iterating in key
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"Ghost", "PassThrough", "TextureCombiner", "Warp"}));
    EXPECT_EQ(shaderFactory.postProcessPasses["Warp"]->shadingType, ShadingType::WarpEffect);
    EXPECT_EQ(shaderFactory.postProcessPasses["PassThrough"]->shadingType, ShadingType::TexturePassThrough);
    EXPECT_EQ(shaderFactory.postProcessPasses["TextureCombiner"]->shadingType,
              ShadingType::TwoTextureCombiner);
    EXPECT_EQ(shaderFactory.postProcessPasses["Ghost"]->shadingType, ShadingType::Ghosting);
    EXPECT_TRUE(shaderFactory.postProcessPasses["Warp"]->enabled);
    EXPECT_FLOAT_EQ(warpParameters.warpThickness, 1.0f) << "no parameter file";
    EXPECT_FLOAT_EQ(warpParameters.warpDistance, 0.0f);
    EXPECT_FLOAT_EQ(ghostParameters.ghostFactor, 0.01f);
    // No expectation follows: an unknown name merely has to return without a crash or a report.
    shaderFactory.RunPostProcessPass("no such pass");
}

TEST_F(ShaderTable, TheWarpParametersAreReadAndWritten)
{
    warpShader& warp = *dynamic_cast<warpShader*>(FindShader(ShadingType::WarpEffect));
    // The program names the folder "Gamedata"; it is found whatever its case.
    testsupport::WriteText("GameData/ShaderData/warpShader",
                           R"({"warpDistance": 2, "maxColorValue": 3, "x": true})");
    // LoadParameters fills warpParameters without being handed it, so the test sets known values
    // first. A thickness of 1 that survives the load shows that a key absent from the file leaves
    // its value alone, while the unknown key "x" is passed over.
    warpParameters = {};
    warpParameters.warpThickness = 1.0f;
    warp.LoadParameters(shaderParameterFolder);
    EXPECT_FLOAT_EQ(warpParameters.warpThickness, 1.0f);
    EXPECT_FLOAT_EQ(warpParameters.warpDistance, 2.0f);
    EXPECT_FLOAT_EQ(warpParameters.maxColorValue, 3.0f);
    EXPECT_FLOAT_EQ(warpParameters.warpColorStrength, 0.0f);

    warpParameters.minColorValue = 0.1f;
    warp.SaveParameters(shaderParameterFolder);
    // The whole text is compared, so key order, four-space indent and number format are all fixed.
    // Saving writes the five known keys and drops "x". The float 0.1f widens to the double
    // 0.10000000149011612, which is why that many digits appear.
    EXPECT_EQ(testsupport::ReadText("GameData/ShaderData/warpShader"),
              "{\n    \"warpDistance\": 2.0,\n    \"warpThickness\": 1.0,\n    \"warpColorStrength\": 0.0,\n"
              "    \"minColorValue\": 0.10000000149011612,\n    \"maxColorValue\": 3.0\n}");

    // Malformed files and values that are not numbers are reported; the rest is read.
    testsupport::WriteText("GameData/ShaderData/warpShader",
                           R"({"warpDistance": "far", "warpThickness": 4})");
    warp.LoadParameters(shaderParameterFolder);
    EXPECT_FLOAT_EQ(warpParameters.warpThickness, 4.0f);
    EXPECT_FLOAT_EQ(warpParameters.warpDistance, 2.0f);
    // The one box is for "far". As no box was fetched earlier in this test, the count also shows
    // that the first load and the save reported nothing.
    EXPECT_EQ(TakeBoxes().size(), 1u);
    testsupport::WriteText("GameData/ShaderData/warpShader", "[1, 2");
    // The array is not closed, so parsing fails as a whole and the values from the previous load
    // remain.
    warp.LoadParameters(shaderParameterFolder);
    EXPECT_FLOAT_EQ(warpParameters.warpThickness, 4.0f);
    EXPECT_EQ(TakeBoxes().size(), 1u);
    warpParameters = {};
}

TEST_F(ShaderTable, AMissingProgramIsReportedAndTheShaderDrawsNothing)
{
    // MakeShader takes bare file names and finds them in the compiled shader folder. The two
    // stages load independently, so the pixel shader still exists; the layout is not built without
    // a vertex shader, and its absence adds no second report.
    std::shared_ptr<shader> broken = MakeShader("NoSuchProgram_VS.cso", "ColoredMesh_PS.cso",
                                                "nonWarpEntityTextureRT", BuildInputLayout(false));
    EXPECT_FALSE(broken->vertexShader);
    EXPECT_TRUE(broken->pixelShader);
    EXPECT_FALSE(broken->inputLayout);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix; the rest of the message may vary.
    EXPECT_EQ(boxes[0].rfind("vertex shader could not be read into blob from cso file.", 0), 0u) << boxes[0];

    // Registered in place of the colour shader, a draw with it harms nothing.
    shaderFactory.Clear();
    shaderFactory.Register(ShadingType::Color, broken);
    // Matches the 64-byte transform buffer of the table's Color row, so the missing vertex stage
    // and layout are what set this shader apart from a working one.
    broken->transformConstants = CreateConstantBuffer(64);
    renderer r;
    r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
    ClearScene();
    DrawEntity(r, transform());
    EXPECT_TRUE(LitRect(ReadScene()).Empty());
    TakeDiagnostics();

    // A pixel stage that does not compile.
    testsupport::WriteText("bad_PS.cso", "#version 330 core\nvoid main() { nonsense; }\n");
    // The constructor uses its paths as given, unlike MakeShader. The vertex program therefore
    // needs CompiledShaderPath, while bad_PS.cso is read from the working directory where it was
    // just written.
    std::shared_ptr<shader> badPixel = std::make_shared<shader>(
        CompiledShaderPath("InstancedParticles_VS.cso"), "bad_PS.cso", nullptr, 0, "BackBuffer");
    EXPECT_FALSE(badPixel->pixelShader);
    const std::vector<std::string> more = TakeBoxes();
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].rfind("pixel shader failed to be created from blob", 0), 0u) << more[0];
    // The doubled separators are part of the expected string; file systems treat them as one.
    EXPECT_EQ(CompiledShaderPath("x.cso"), "GameData//CompiledShaders//x.cso");
}

} // namespace
