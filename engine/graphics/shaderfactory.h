#pragma once
// The shader table: one shader per ShadingType, filled once at graphics start-up, and
// beside it the named full-screen passes.
#include "engine/factory.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shadingtype.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class postProcessingShaderHandler;

// The folder every shader's parameter file lives in, as the program names it.
inline constexpr const char* shaderParameterFolder = "Gamedata//ShaderData//";

class ShaderFactory : public factory<ShadingType, std::shared_ptr<shader>>
{
public:
    // Builds every shader of the table with its constant buffers, registers the
    // full-screen passes, then has every shader load its parameters.
    void Init() override;

    // "Warp", "PassThrough", "TextureCombiner" and "Ghost"; sets the warp thickness to 1
    // and the ghost factor to 0.01.
    void RegisterPostProcessPasses();

    // Applies the pass registered under the name; nothing for another name.
    void RunPostProcessPass(const std::string& name);

    // Points the Color, Texture and Text shaders at the target.
    void SetEntityRenderTarget(const std::string& targetName);

    // The registered types in ascending order; Entries() pairs them with their shaders.
    std::vector<ShadingType> GetKeys() override;

    // The shaders and the passes let go, while the device still exists.
    void ClearAll();

    std::map<std::string, std::shared_ptr<postProcessingShaderHandler>> postProcessPasses;
};

extern ShaderFactory shaderFactory;
