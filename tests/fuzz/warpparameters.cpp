// The warp pass's parameter file, read and then saved again as the editor saves it.
#include "engine/graphics/shader.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    // No device: the shader's stages stay empty, its parameters are all there is.
    static warpShader* const warp = new warpShader(std::string(), std::string(), nullptr, 0, "fuzz");
    fuzzsupport::WriteInput("GameData/ShaderData/warpShader", data, size);
    warp->LoadParameters("GameData/ShaderData/");
    warp->SaveParameters("GameData/ShaderData/");
    return 0;
}
