#pragma once
// The vocabulary of the GPU layer: the few Direct3D 11 concepts the renderer uses, with
// Direct3D's numbers wherever the engine stores, compares or writes them.
#include <cfloat>
#include <cstdint>

struct SDL_Window;

namespace gpu
{

// 0 is success; failures are negative and carry a text through platform::StatusText.
using Status = int32_t;

inline bool Failed(Status status)
{
    return status < 0;
}

enum class Format : int32_t
{
    Unknown = 0,
    RGBA32_FLOAT = 2,  // vertex data only
    RGBA16_SNORM = 13, // colour target and texture
    RG32_FLOAT = 16,   // vertex data only
    RGBA8_UNORM = 28,  // colour target, texture and the back buffer
    D32_FLOAT = 40,    // depth buffer
};

// Bind flags say what a resource may be bound as; binding it as anything else binds nothing.
enum BindFlag : uint32_t
{
    BindVertexBuffer = 0x1,
    BindConstantBuffer = 0x4,
    BindShaderResource = 0x8,
    BindRenderTarget = 0x20,
    BindDepthStencil = 0x40,
};

enum class Usage : uint32_t
{
    Default = 0, // written by the GPU or through UpdateSubresource
    Dynamic = 2, // written by the CPU through Map with discard
};

enum CpuAccessFlag : uint32_t
{
    CpuAccessWrite = 0x10000,
};

// Only single-sampled resources exist: count 1, quality 0.
struct SampleDesc
{
    uint32_t count = 1;
    uint32_t quality = 0;
};

struct BufferDesc
{
    uint32_t byteWidth = 0; // constant buffers: a multiple of 16
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0; // Dynamic needs CpuAccessWrite
};

// One mip level and one array slice, always: sampling never meets an incomplete texture.
struct Texture2DDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    Format format = Format::Unknown;
    SampleDesc sampleDesc;
    uint32_t bindFlags = 0;
};

// Blend factors; the operation is always addition.
enum class Blend : int32_t
{
    Zero = 1,
    One = 2,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestColor = 9, // colour factors only
};

constexpr uint8_t kColorWriteAll = 0xF; // red 1, green 2, blue 4, alpha 8

struct RenderTargetBlendDesc
{
    bool blendEnable = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    Blend srcBlendAlpha = Blend::One;
    Blend destBlendAlpha = Blend::Zero;
    uint8_t renderTargetWriteMask = kColorWriteAll;
};

constexpr uint32_t kRenderTargetSlots = 8;

// Without independent blending, renderTarget[0] applies to every target.
struct BlendDesc
{
    bool independentBlendEnable = false;
    RenderTargetBlendDesc renderTarget[kRenderTargetSlots];
};

enum class TextureAddressMode : int32_t
{
    Wrap = 1,
    Mirror = 2,
    Clamp = 3,
    Border = 4,
    MirrorOnce = 5,
};

// Filtering is always linear for minification, magnification and between mips. The
// defaults are those of the state a null sampler stands for.
struct SamplerDesc
{
    TextureAddressMode addressU = TextureAddressMode::Clamp;
    TextureAddressMode addressV = TextureAddressMode::Clamp;
    TextureAddressMode addressW = TextureAddressMode::Clamp;
    float borderColor[4] = {1, 1, 1, 1};
    float minLOD = -FLT_MAX;
    float maxLOD = FLT_MAX;
};

enum class ComparisonFunc : int32_t
{
    Less = 2,
    LessEqual = 4,
    Always = 8,
};

enum class DepthWriteMask : int32_t
{
    Zero = 0,
    All = 1,
};

// No stencil. The defaults are those of the state a null depth-stencil state stands for.
struct DepthStencilDesc
{
    bool depthEnable = true;
    DepthWriteMask depthWriteMask = DepthWriteMask::All;
    ComparisonFunc depthFunc = ComparisonFunc::Less;
};

enum class CullMode : int32_t
{
    None = 1,
    Front = 2,
    Back = 3,
};

// Always solid fill, no depth bias, no scissor. Defaults as for a null rasterizer state.
struct RasterizerDesc
{
    CullMode cullMode = CullMode::Back;
    bool frontCounterClockwise = false; // false: clockwise on screen is the front
    bool depthClipEnable = true;
};

// Top-left origin, y down, in pixels of the bound targets.
struct Viewport
{
    float topLeftX = 0;
    float topLeftY = 0;
    float width = 0;
    float height = 0;
    float minDepth = 0;
    float maxDepth = 1;
};

enum class InputClassification : int32_t
{
    PerVertex = 0,
    PerInstance = 1,
};

constexpr uint32_t kAppendAlignedElement = 0xFFFFFFFF;

// Element i of a layout feeds the vertex shader's attribute at location i; the semantic
// is kept for reports only.
struct InputElementDesc
{
    const char* semanticName = "";
    uint32_t semanticIndex = 0;
    Format format = Format::RGBA32_FLOAT;
    uint32_t inputSlot = 0;
    uint32_t alignedByteOffset = kAppendAlignedElement;
    InputClassification inputSlotClass = InputClassification::PerVertex;
    uint32_t instanceDataStepRate = 0; // 0 per vertex, at least 1 per instance
};

enum class PrimitiveTopology : int32_t
{
    Undefined = 0, // draws nothing
    LineStrip = 3,
    TriangleList = 4,
};

enum ClearFlag : uint32_t
{
    ClearDepth = 0x1,
};

struct Rational
{
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

// Width or height 0 takes the window's drawable size. The one back buffer is RGBA8.
struct SwapChainDesc
{
    uint32_t width = 0;
    uint32_t height = 0;
    Rational refreshRate;
    Format format = Format::RGBA8_UNORM;
    SampleDesc sampleDesc;
    uint32_t bufferCount = 1;
    SDL_Window* outputWindow = nullptr; // the window the device was created on
    bool windowed = true;
};

enum CreateDeviceFlag : uint32_t
{
    // Asks the driver for its debug output: every GL error reaches the diagnostic handler.
    CreateDeviceDebug = 0x2,
};

constexpr uint32_t kInputSlots = 8;
constexpr uint32_t kConstantBufferSlots = 8; // per stage
constexpr uint32_t kShaderResourceSlots = 8; // pixel stage
constexpr uint32_t kSamplerSlots = 1;        // every texture is sampled through slot 0

} // namespace gpu
