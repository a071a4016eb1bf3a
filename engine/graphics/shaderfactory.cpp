/*
 * Turns a constant table into registered shaders and runs the named full-screen passes beside
 * them. Init walks the table row by row: Build picks the shader class and input layout, the result
 * goes into the registry, and its constant buffers are attached. The passes are registered next,
 * and only then do the shaders load their parameter files. At run time the passes are applied by
 * name, and the entity shaders can be pointed at another target without being rebuilt.
 */
#include "engine/graphics/shaderfactory.h"

#include "engine/graphics/postprocesspasses.h"

ShaderFactory shaderFactory;

namespace
{

enum class shaderClass
{
    Plain,
    Warp,
    Blur,
};

// Which vertex input a row needs. The rows with None pass zero elements, so their shaders get no
// input layout.
enum class layoutKind
{
    None,
    Instanced,
    Textured,
};

struct tableRow
{
    ShadingType type;
    shaderClass kind;
    const char* vertexFile;
    const char* pixelFile;
    const char* target;
    layoutKind layout;
    // This size goes to transformConstants and the next to parameterConstants. Both must be
    // multiples of 16: the Texture row asks for 64 and 16, while a 0 leaves that member empty.
    uint32_t firstBuffer;  // bytes; 0 for none
    uint32_t secondBuffer; // bytes; 0 for none
};

// In the order the shaders are created.
const tableRow kTable[] = {
    {ShadingType::Texture, shaderClass::Plain, "InstancedTexture_VS.cso", "TexturedMesh_PS.cso",
     "nonWarpEntityTextureRT", layoutKind::Textured, 64, 16},
    {ShadingType::Text, shaderClass::Plain, "InstancedTexture_VS.cso", "TexturedMesh_PS.cso",
     "nonWarpEntityTextureRT", layoutKind::Textured, 64, 16},
    {ShadingType::ScreenHueChanger, shaderClass::Plain, "ScreenSpaceQuad_VS.cso",
     "ScreenSpaceHueBlending_PS.cso", "hueChangeRT", layoutKind::None, 0, 32},
    {ShadingType::TextureWarp, shaderClass::Plain, "InstancedTexture_VS.cso", "TexturedMesh_PS.cso",
     "magStrVectorsRT", layoutKind::Textured, 64, 16},
    {ShadingType::Color, shaderClass::Plain, "InstancedParticles_VS.cso", "ColoredMesh_PS.cso",
     "nonWarpEntityTextureRT", layoutKind::Instanced, 64, 0},
    {ShadingType::MagnetEffect, shaderClass::Plain, "InstancedParticles_VS.cso",
     "VectorTextureMagFieldStr_PS.cso", "magStrVectorsRT", layoutKind::Instanced, 64, 48},
    {ShadingType::MagFieldLines, shaderClass::Plain, "InstancedParticles_VS.cso",
     "VectorTextureBasedFieldLines_PS.cso", "nonWarpEntityTextureRT", layoutKind::Instanced, 64, 48},
    {ShadingType::WarpEffect, shaderClass::Warp, "ScreenSpaceQuad_VS.cso", "WarpEffect_PS.cso",
     "nonWarpEntityTextureRT", layoutKind::None, 0, 32},
    {ShadingType::TexturePassThrough, shaderClass::Plain, "ScreenSpaceQuad_VS.cso",
     "TextureRenderPassThrough_PS.cso", "BackBuffer", layoutKind::None, 0, 0},
    {ShadingType::Bloom, shaderClass::Blur, "BlurHorizontal_VS.cso", "BlurHorizontal_PS.cso", "BackBuffer",
     layoutKind::None, 0, 672},
    {ShadingType::TwoTextureCombiner, shaderClass::Plain, "ScreenSpaceQuad_VS.cso",
     "TwoTextureCombiner_PS.cso", "warpEntityTextureRT", layoutKind::None, 0, 0},
    {ShadingType::BloomColorExtractor, shaderClass::Plain, "BloomColorExtractor_VS.cso",
     "BloomColorExtractor_PS.cso", "BackBuffer", layoutKind::None, 0, 32},
    {ShadingType::Ghosting, shaderClass::Plain, "ScreenSpaceQuad_VS.cso", "Ghosting_PS.cso",
     "nonWarpEntityTextureRT", layoutKind::None, 0, 16},
};

std::shared_ptr<shader> Build(const tableRow& row, const inputLayoutElements& instanced,
                              const inputLayoutElements& textured)
{
    // The two layouts come from the caller, so they are built once for the whole table instead of
    // once per row.
    const inputLayoutElements layout = row.layout == layoutKind::Textured    ? textured
                                       : row.layout == layoutKind::Instanced ? instanced
                                                                             : inputLayoutElements{};
    switch (row.kind)
    {
    case shaderClass::Warp:
        return MakeShader<warpShader>(row.vertexFile, row.pixelFile, row.target, layout);
    case shaderClass::Blur:
        return MakeShader<blurShader>(row.vertexFile, row.pixelFile, row.target, layout);
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case shaderClass::Plain:
        break;
    }
    return MakeShader<shader>(row.vertexFile, row.pixelFile, row.target, layout);
}

} // namespace

void ShaderFactory::Init()
{
    const inputLayoutElements instanced = BuildInputLayout(false);
    const inputLayoutElements textured = BuildInputLayout(true);
    for (const tableRow& row : kTable)
    {
        // Never null, since make_shared either returns an object or throws. A shader whose stages
        // failed to load is still registered, with those members empty.
        std::shared_ptr<shader> made = Build(row, instanced, textured);
        Register(row.type, made);
        // The registry and this local pointer share one object, so buffers attached after Register
        // still reach the registered shader.
        if (row.firstBuffer)
            made->transformConstants = CreateConstantBuffer(row.firstBuffer);
        if (row.secondBuffer)
            made->parameterConstants = CreateConstantBuffer(row.secondBuffer);
    }
    // Comes before the parameter files are read, because it assigns starting values to the warp
    // and ghost parameters. In the other order it would overwrite whatever a file had put there.
    RegisterPostProcessPasses();
    for (auto& [type, registered] : registry)
        if (registered)
            registered->LoadParameters(shaderParameterFolder);
}

void ShaderFactory::RegisterPostProcessPasses()
{
    // emplace keeps an entry that already exists, so a repeated call leaves the old handlers in
    // place but still resets the two parameters.
    postProcessPasses.emplace("Warp", std::make_shared<warpEffectShaderHandler>());
    warpParameters.warpThickness = 1.0f;
    postProcessPasses.emplace("PassThrough", std::make_shared<textureToBackBufferShaderHandler>());
    postProcessPasses.emplace("TextureCombiner", std::make_shared<TwoTextureCombinationShaderHandler>());
    postProcessPasses.emplace("Ghost", std::make_shared<ghostingShaderHandler>());
    ghostParameters.ghostFactor = 0.01f;
}

void ShaderFactory::RunPostProcessPass(const std::string& name)
{
    // Uses find because operator[] would insert an empty entry for an unknown name.
    auto it = postProcessPasses.find(name);
    if (it != postProcessPasses.end() && it->second)
        it->second->Apply();
}

void ShaderFactory::SetEntityRenderTarget(const std::string& targetName)
{
    // TextureWarp draws with the same two programs as Texture but is left out, so it keeps its own
    // target, magStrVectorsRT.
    for (ShadingType type : {ShadingType::Color, ShadingType::Texture, ShadingType::Text})
        if (std::shared_ptr<shader>* found = Find(type); found && *found)
            (*found)->targetName = targetName;
}

std::vector<ShadingType> ShaderFactory::GetKeys()
{
    std::vector<ShadingType> keys;
    // Reads only the keys, so a type whose entry holds an empty pointer is listed too.
    for (const auto& [type, registered] : registry)
        keys.push_back(type);
    return keys;
}

void ShaderFactory::ClearAll()
{
    // Drops only the factory's own references; a shader or pass that something else still holds
    // lives on until that holder lets go.
    Clear();
    postProcessPasses.clear();
}
