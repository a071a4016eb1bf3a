/*
 * Builds a shader from two compiled files, binds it together with its input layout and render
 * target, and keeps the warp parameters in a JSON file. Creation failures are traced and leave the
 * stage or layout null, so a constructed object is not necessarily complete. The device and
 * context are globals that may be null, and the functions that use them return early in that case.
 * The helpers at the end supply what setting up a shader takes: the file path, the vertex layout
 * and constant buffers.
 */
#include "engine/graphics/shader.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/trace.h"
#include "platform/fs/datapath.h"

#include <cmath>

namespace
{

const char* const kCategory = "ShaderFactory";

// Slot 0 advances per vertex, slot 1 per instance. Appended offsets follow the previous element of
// the same slot, so the order fixes the byte layout: POSITION 0, COLOR 16, TEXCOORD 32 in slot 0;
// WORLD 0, 16, 32 and 48, COLORINST 64, COORDSYS 80 and TEXTRANS from 96 in slot 1. The four
// TEXTRANS rows have to stay last, because BuildInputLayout leaves them out by shortening the
// count.
const gpu::InputElementDesc kElements[13] = {
    {"POSITION", 0, gpu::Format::RGBA32_FLOAT, 0, 0, gpu::InputClassification::PerVertex, 0},
    {"COLOR", 0, gpu::Format::RGBA32_FLOAT, 0, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerVertex, 0},
    {"TEXCOORD", 0, gpu::Format::RG32_FLOAT, 0, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerVertex, 0},
    {"WORLD", 0, gpu::Format::RGBA32_FLOAT, 1, 0, gpu::InputClassification::PerInstance, 1},
    {"WORLD", 1, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"WORLD", 2, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"WORLD", 3, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"COLORINST", 0, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"COORDSYS", 0, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"TEXTRANS", 0, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"TEXTRANS", 1, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"TEXTRANS", 2, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
    {"TEXTRANS", 3, gpu::Format::RGBA32_FLOAT, 1, gpu::kAppendAlignedElement,
     gpu::InputClassification::PerInstance, 1},
};

// The warp parameters in the order the file holds them.
struct warpMember
{
    const char* name;
    float warpParameterBlock::*value;
};
// Loading and saving both walk this table, so they agree on names and members. A parameter added
// to the block reaches the file only once it has a row here.
const warpMember kWarpMembers[] = {
    {"warpDistance", &warpParameterBlock::warpDistance},
    {"warpThickness", &warpParameterBlock::warpThickness},
    {"warpColorStrength", &warpParameterBlock::warpColorStrength},
    {"minColorValue", &warpParameterBlock::minColorValue},
    {"maxColorValue", &warpParameterBlock::maxColorValue},
};

} // namespace

shader::shader(const std::string& vertexShaderPath, const std::string& pixelShaderPath,
               const gpu::InputElementDesc* layout, uint32_t layoutCount, const std::string& targetName_)
    : targetName(targetName_)
{
    // Without a device only targetName is set, and no file is read.
    if (!d3dDevice)
        return;
    std::string source;
    gpu::Status status = gpu::ReadFileToBlob(platform::ResolveDataPath(vertexShaderPath), source);
    // The creation runs inside the else condition, so only after a successful read; each stage
    // leaves at most one trace line. A failure here does not stop the pixel shader from being
    // loaded.
    if (gpu::Failed(status))
        TraceHResult(0, "vertex shader could not be read into blob from cso file.", kCategory, status);
    else if (status = d3dDevice->CreateVertexShader(source, vertexShader); gpu::Failed(status))
        TraceHResult(0, "vertex shader failed to be created from blob", kCategory, status);

    status = gpu::ReadFileToBlob(platform::ResolveDataPath(pixelShaderPath), source);
    if (gpu::Failed(status))
        TraceHResult(0, "sprite pixel shader could not be read into blob from cso file.", kCategory, status);
    else if (status = d3dDevice->CreatePixelShader(source, pixelShader); gpu::Failed(status))
        TraceHResult(0, "pixel shader failed to be created from blob", kCategory, status);

    // Both the input layout and the link need the vertex shader. A missing pixel shader does not
    // end the work here: the layout is still created and only the link is skipped.
    if (!vertexShader)
        return;
    // With a count of 0 the layout stays null and the stages are still linked.
    if (layoutCount > 0)
    {
        status = d3dDevice->CreateInputLayout(layout, layoutCount, *vertexShader, inputLayout);
        if (gpu::Failed(status))
        {
            TraceHResult(0, "could not create input layout for mesh", kCategory, status);
            return;
        }
    }
    // The stages meet only when linked; a pair that does not fit is refused here, as a
    // mismatch with the vertex input would be, instead of at its first draw.
    if (pixelShader)
    {
        status = d3dDevice->LinkShaders(*vertexShader, pixelShader.get());
        if (gpu::Failed(status))
            TraceHResult(0, "could not create input layout for mesh", kCategory, status);
    }
}

void shader::LoadParameters(const std::string& /*folder*/) {}

void shader::SaveParameters(const std::string& /*folder*/) {}

void shader::Bind()
{
    if (!d3dContext)
        return;
    // Null members are passed on as they are, so a stage that failed to build is set to null
    // instead of leaving the previous shader's stage in place.
    d3dContext->IASetInputLayout(inputLayout.get());
    d3dContext->IASetPrimitiveTopology(static_cast<gpu::PrimitiveTopology>(topology));
    d3dContext->VSSetShader(vertexShader.get());
    d3dContext->PSSetShader(pixelShader.get());
}

void shader::SetRenderTarget()
{
    if (!d3dContext)
        return;
    if (targetName == "BackBuffer")
    {
        // The first call unbinds the current colour and depth targets, the second binds the back
        // buffer with the depth view.
        gpu::RenderTargetView* none = nullptr;
        d3dContext->OMSetRenderTargets(1, &none, nullptr);
        gpu::RenderTargetView* view = backBufferView.get();
        d3dContext->OMSetRenderTargets(1, &view, depthStencilView.get());
        return;
    }
    const std::shared_ptr<renderTargetContainer>* target = renderTargetFactory.Find(targetName);
    // Covers both a name the factory does not know and an entry that holds an empty pointer. The
    // colour target then becomes null and only the depth view is bound, rather than the previous
    // target staying in use.
    gpu::RenderTargetView* view = target && *target ? (*target)->renderTargetView.get() : nullptr;
    d3dContext->OMSetRenderTargets(1, &view, depthStencilView.get());
}

void warpShader::LoadParameters(const std::string& folder)
{
    // No separator is added, so `folder` has to end with one: "a/" gives "a/warpShader", but "a"
    // gives "awarpShader".
    const std::string path = folder + "warpShader";
    rapidjson::Document document;
    const JsonFileStatus status = ReadJsonFile(path, document);
    // A file that cannot be opened leaves the current parameters without a trace.
    if (status == JsonFileStatus::CannotOpen)
        return;
    // Valid JSON with another root, such as an array, is refused as well, since the look-ups below
    // need an object.
    if (status == JsonFileStatus::Malformed || !document.IsObject())
    {
        Trace(0, "the warp parameter file " + path + " is not a JSON object; its values were not read",
              kCategory);
        return;
    }
    for (const warpMember& member : kWarpMembers)
    {
        float value = 0.0f;
        jsonread::Found found = jsonread::Float(document, member.name, value);
        // A number past the float range would become infinity, and the editor's next save
        // of this file would then fail as a whole.
        if (found == jsonread::Found::Ok && !std::isfinite(value))
            found = jsonread::Found::WrongType;
        // Each parameter stands alone: a bad or absent one keeps its present value, and the others
        // are still read.
        switch (found)
        {
        case jsonread::Found::Ok:
            warpParameters.*member.value = value;
            break;
        case jsonread::Found::WrongType:
            Trace(0,
                  std::string("the warp parameter \"") + member.name + "\" in " + path + " is not a number",
                  kCategory);
            break;
        case jsonread::Found::Absent:
            break;
        }
    }
}

void warpShader::SaveParameters(const std::string& folder)
{
    // Starts from an empty document and not from the file on disk, so only the keys of
    // kWarpMembers are written.
    rapidjson::Document document;
    document.SetObject();
    for (const warpMember& member : kWarpMembers)
        jsonwrite::AddFloat(document, member.name, warpParameters.*member.value, document.GetAllocator());
    WriteJsonFile(folder + "warpShader", document);
}

std::string CompiledShaderPath(const std::string& file)
{
    // Left unresolved, because the shader constructor passes its paths through ResolveDataPath
    // itself.
    return "GameData//CompiledShaders//" + file;
}

inputLayoutElements BuildInputLayout(bool textured)
{
    // The first 9 elements end with COORDSYS; all 13 add TEXTRANS 0 to 3. TEXCOORD is part of both
    // layouts.
    return {kElements, textured ? 13u : 9u};
}

std::shared_ptr<gpu::Buffer> CreateConstantBuffer(uint32_t size)
{
    // Null is returned both without a device, silently, and after a failed creation, with a trace;
    // callers have to check for it.
    if (!d3dDevice)
        return nullptr;
    gpu::BufferDesc desc;
    desc.byteWidth = size;
    // Dynamic usage with CPU write access lets the contents be replaced after creation. No initial
    // data is passed below, so the buffer has to be filled before a shader reads it.
    desc.usage = gpu::Usage::Dynamic;
    desc.bindFlags = gpu::BindConstantBuffer;
    desc.cpuAccessFlags = gpu::CpuAccessWrite;
    std::shared_ptr<gpu::Buffer> buffer;
    const gpu::Status status = d3dDevice->CreateBuffer(desc, nullptr, buffer);
    if (gpu::Failed(status))
    {
        TraceHResult(0, "transform constant buffer could not be created", "transform", status);
        return nullptr;
    }
    return buffer;
}
