#pragma once
// One pass's programs: a vertex and a pixel stage read from the compiled-shader folder
// (GLSL source, one stage per file), the input layout that feeds them, the topology,
// the name of the target drawn into and up to two constant buffers.
#include "platform/gpu/gpu.h"

#include <cstdint>
#include <memory>
#include <string>

class shader
{
public:
    // Reads and makes both stages, then the input layout from `layout` (none when count
    // is 0), then links the pair. Each failing step is reported and leaves its member
    // empty; a shader without both stages draws nothing.
    shader(const std::string& vertexShaderPath, const std::string& pixelShaderPath,
           const gpu::InputElementDesc* layout, uint32_t layoutCount, const std::string& targetName);
    virtual ~shader() = default;

    // Read and write the shader's parameter file in `folder`; the base has none.
    virtual void LoadParameters(const std::string& folder);
    virtual void SaveParameters(const std::string& folder);

    // Sets the input layout, topology and both stages.
    void Bind();
    // Exactly "BackBuffer" binds the back buffer; any other name the registered target of
    // that name (nothing when there is none). The depth view is bound with it.
    void SetRenderTarget();

    std::string targetName;
    std::shared_ptr<gpu::InputLayout> inputLayout;
    std::shared_ptr<gpu::VertexShader> vertexShader;
    std::shared_ptr<gpu::PixelShader> pixelShader;
    int32_t topology = static_cast<int32_t>(gpu::PrimitiveTopology::TriangleList);
    std::shared_ptr<gpu::Buffer> transformConstants; // 64 bytes: the view-projection
    std::shared_ptr<gpu::Buffer> parameterConstants; // the pass's parameter block
};

// The warp pass's shader: its parameters live in the folder's "warpShader" file.
class warpShader : public shader
{
public:
    using shader::shader;
    // Takes each of the five numbers the file holds; a missing file changes nothing.
    void LoadParameters(const std::string& folder) override;
    // Writes all five.
    void SaveParameters(const std::string& folder) override;
};

class blurShader : public shader
{
public:
    using shader::shader;
};

// "GameData//CompiledShaders//" followed by the file name.
std::string CompiledShaderPath(const std::string& file);

struct inputLayoutElements
{
    const gpu::InputElementDesc* elements = nullptr;
    uint32_t count = 0;
};

// The textured layout (13 elements: the vertex, the world rows, the instance colour, the
// coordinate system and the texture rows) or the instanced one (the first 9).
inputLayoutElements BuildInputLayout(bool textured);

// A new shader of class T from two file names of the compiled-shader folder.
template <typename T = shader>
std::shared_ptr<shader> MakeShader(const std::string& vertexFile, const std::string& pixelFile,
                                   const std::string& targetName, inputLayoutElements layout = {})
{
    return std::make_shared<T>(CompiledShaderPath(vertexFile), CompiledShaderPath(pixelFile), layout.elements,
                               layout.count, targetName);
}

// A dynamic, CPU-written constant buffer of `size` bytes (a multiple of 16); a failure is
// reported and gives none.
std::shared_ptr<gpu::Buffer> CreateConstantBuffer(uint32_t size);
