#pragma once
// A device on a hidden window (SDL's offscreen driver under ctest), the driver's debug
// output turned into test failures, and the few shaders and targets the GPU tests draw
// with. Shared by the layer's tests and the renderer's.
#include "platform/gpu/gpu.h"
#include "platform/status/statustext.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <glob.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gputest
{

using rgba = std::array<float, 4>;

// Draws an axis-aligned quad from six vertices made from the vertex index, clockwise on
// screen (Direct3D's front faces, which the default state keeps): `rect` is
// (left, bottom, right, top) in normalized device coordinates, `uvRect` the texture
// coordinates at the bottom-left and top-right corners, depth.x its depth.
inline const char* kQuadVS = R"(#version 330 core
layout(std140) uniform Quad { vec4 rect; vec4 uvRect; vec4 depth; };
out vec2 uv;
void main()
{
    int corners[6] = int[6](0, 2, 1, 1, 2, 3);
    int c = corners[gl_VertexID % 6];
    vec2 s = vec2((c & 1) != 0 ? 1.0 : 0.0, (c & 2) != 0 ? 1.0 : 0.0);
    uv = mix(uvRect.xy, uvRect.zw, s);
    gl_Position = vec4(mix(rect.xy, rect.zw, s), depth.x, 1.0);
}
)";

// Writes colour0 to target 0 and colour1 to target 1.
inline const char* kColourPS = R"(#version 330 core
layout(std140) uniform Colour { vec4 colour0; vec4 colour1; };
layout(location = 0) out vec4 out0;
layout(location = 1) out vec4 out1;
void main()
{
    out0 = colour0;
    out1 = colour1;
}
)";

// Samples shader resource 0 at the interpolated coordinates.
inline const char* kTexturePS = R"(#version 330 core
uniform sampler2D t0;
in vec2 uv;
out vec4 colour;
void main()
{
    colour = texture(t0, uv);
}
)";

struct quadConstants
{
    float rect[4] = {-1, -1, 1, 1};
    float uvRect[4] = {0, 0, 1, 1};
    float depth[4] = {0.5f, 0, 0, 0};
};

struct colourConstants
{
    rgba colour0{};
    rgba colour1{};
};

struct target
{
    std::shared_ptr<gpu::Texture2D> texture;
    std::shared_ptr<gpu::RenderTargetView> view;
    std::shared_ptr<gpu::ShaderResourceView> resource;
};

// SDL unloads the GL driver stack when its video stops, and the blocks the driver still
// holds would then read as leaks of the test. Keeping the libraries loaded for the whole
// process leaves them reachable; a library that is not there is simply skipped.
inline void KeepDriverLoaded()
{
    static const bool loaded = []
    {
        const char* patterns[] = {"/usr/lib/*/libEGL.so.1",      "/usr/lib/*/libEGL_mesa.so.0",
                                  "/usr/lib/*/libGLX.so.0",      "/usr/lib/*/libGLX_mesa.so.0",
                                  "/usr/lib/*/libGL.so.1",       "/usr/lib/*/libLLVM-*.so.1",
                                  "/usr/lib/*/dri/swrast_dri.so"};
        for (const char* pattern : patterns)
        {
            glob_t found{};
            if (glob(pattern, 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i)
                    dlopen(found.gl_pathv[i], RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
            globfree(&found);
        }
        return true;
    }();
    (void)loaded;
}

// Opens SDL's video and a hidden OpenGL window of the given size.
inline SDL_Window* OpenTestWindow(int width, int height)
{
    KeepDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    return SDL_CreateWindow("gpu test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// The texel at (x, y), top row first, of a read-back RGBA target.
inline rgba Texel(const std::vector<float>& texels, uint32_t width, uint32_t x, uint32_t y)
{
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    if (i + 3 >= texels.size())
        return {NAN, NAN, NAN, NAN};
    return {texels[i], texels[i + 1], texels[i + 2], texels[i + 3]};
}

class GpuFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = OpenTestWindow(16, 16);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        gpu::SetDiagnosticHandler([this](const std::string& text) { diagnostics.push_back(text); });
        MakeDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_NE(context, nullptr);
    }

    // A debug device, so that every GL error reaches the diagnostics.
    virtual void MakeDevice()
    {
        ASSERT_EQ(gpu::CreateDevice(window, gpu::CreateDeviceDebug, device, context), gpu::kOk);
    }

    void TearDown() override
    {
        quadBuffer.reset();
        colourBuffer.reset();
        shaders = {};
        context.reset();
        device.reset();
        gpu::SetDiagnosticHandler(nullptr);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        for (const std::string& text : diagnostics)
            ADD_FAILURE() << "unexpected diagnostic: " << text;
    }

    // The diagnostics so far; they are then no longer failures.
    std::vector<std::string> TakeDiagnostics() { return std::exchange(diagnostics, {}); }

    target MakeTarget(uint32_t width, uint32_t height, gpu::Format format = gpu::Format::RGBA8_UNORM)
    {
        target t;
        gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = gpu::BindRenderTarget | gpu::BindShaderResource;
        EXPECT_EQ(device->CreateTexture2D(desc, nullptr, t.texture), gpu::kOk);
        EXPECT_EQ(device->CreateRenderTargetView(t.texture, t.view), gpu::kOk);
        EXPECT_EQ(device->CreateShaderResourceView(t.texture, t.resource), gpu::kOk);
        return t;
    }

    std::shared_ptr<gpu::DepthStencilView> MakeDepth(uint32_t width, uint32_t height,
                                                     std::shared_ptr<gpu::Texture2D>* texture = nullptr)
    {
        gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = gpu::Format::D32_FLOAT;
        desc.bindFlags = gpu::BindDepthStencil;
        std::shared_ptr<gpu::Texture2D> depthTexture;
        std::shared_ptr<gpu::DepthStencilView> view;
        EXPECT_EQ(device->CreateTexture2D(desc, nullptr, depthTexture), gpu::kOk);
        EXPECT_EQ(device->CreateDepthStencilView(depthTexture, view), gpu::kOk);
        if (texture)
            *texture = depthTexture;
        return view;
    }

    // A texture to sample: `texels` is RGBA8, top row first.
    std::shared_ptr<gpu::ShaderResourceView> MakeImage(uint32_t width, uint32_t height,
                                                       const std::vector<uint8_t>& texels)
    {
        gpu::Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = gpu::Format::RGBA8_UNORM;
        desc.bindFlags = gpu::BindShaderResource;
        std::shared_ptr<gpu::Texture2D> texture;
        std::shared_ptr<gpu::ShaderResourceView> view;
        EXPECT_EQ(device->CreateTexture2D(desc, texels.data(), texture), gpu::kOk);
        EXPECT_EQ(device->CreateShaderResourceView(texture, view), gpu::kOk);
        return view;
    }

    std::shared_ptr<gpu::VertexShader> VertexStage(const char* source)
    {
        std::shared_ptr<gpu::VertexShader> shader;
        gpu::Status status = device->CreateVertexShader(source, shader);
        EXPECT_EQ(status, gpu::kOk) << platform::StatusText(status);
        return shader;
    }

    std::shared_ptr<gpu::PixelShader> PixelStage(const char* source)
    {
        std::shared_ptr<gpu::PixelShader> shader;
        gpu::Status status = device->CreatePixelShader(source, shader);
        EXPECT_EQ(status, gpu::kOk) << platform::StatusText(status);
        return shader;
    }

    std::shared_ptr<gpu::Buffer> ConstantBuffer(uint32_t bytes, gpu::Usage usage = gpu::Usage::Dynamic)
    {
        gpu::BufferDesc desc;
        desc.byteWidth = bytes;
        desc.usage = usage;
        desc.bindFlags = gpu::BindConstantBuffer;
        desc.cpuAccessFlags = usage == gpu::Usage::Dynamic ? uint32_t{gpu::CpuAccessWrite} : 0u;
        std::shared_ptr<gpu::Buffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, nullptr, buffer), gpu::kOk);
        return buffer;
    }

    void Upload(gpu::Buffer* buffer, const void* data, size_t bytes)
    {
        void* mapped = nullptr;
        ASSERT_EQ(context->Map(buffer, &mapped), gpu::kOk);
        std::memcpy(mapped, data, bytes);
        context->Unmap(buffer);
    }

    // Binds one or more targets (and a depth view) with a viewport over the first.
    void BindTargets(std::vector<gpu::RenderTargetView*> views, gpu::DepthStencilView* depth = nullptr)
    {
        context->OMSetRenderTargets(static_cast<uint32_t>(views.size()), views.data(), depth);
        const gpu::Texture2DDesc& desc =
            views.empty() ? depth->GetResource()->GetDesc() : views[0]->GetResource()->GetDesc();
        gpu::Viewport viewport;
        viewport.width = static_cast<float>(desc.width);
        viewport.height = static_cast<float>(desc.height);
        context->RSSetViewports(1, &viewport);
    }

    // Draws the quad with the colour stage or with `pixel`, under the current states.
    void DrawQuad(const quadConstants& quad, const colourConstants& colours,
                  gpu::PixelShader* pixel = nullptr)
    {
        if (!shaders.quad)
        {
            shaders.quad = VertexStage(kQuadVS);
            shaders.colour = PixelStage(kColourPS);
            quadBuffer = ConstantBuffer(sizeof(quadConstants));
            colourBuffer = ConstantBuffer(sizeof(colourConstants));
        }
        Upload(quadBuffer.get(), &quad, sizeof quad);
        Upload(colourBuffer.get(), &colours, sizeof colours);
        gpu::Buffer* vsBuffer = quadBuffer.get();
        gpu::Buffer* psBuffer = colourBuffer.get();
        context->VSSetConstantBuffers(0, 1, &vsBuffer);
        context->PSSetConstantBuffers(0, 1, &psBuffer);
        context->IASetInputLayout(nullptr);
        context->IASetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
        context->VSSetShader(shaders.quad.get());
        context->PSSetShader(pixel ? pixel : shaders.colour.get());
        context->Draw(6, 0);
    }

    std::vector<float> Read(const gpu::Texture2D& texture)
    {
        std::vector<float> texels;
        EXPECT_EQ(context->ReadPixels(texture, texels), gpu::kOk);
        return texels;
    }

    SDL_Window* window = nullptr;
    std::shared_ptr<gpu::Device> device;
    std::shared_ptr<gpu::DeviceContext> context;
    std::vector<std::string> diagnostics;

private:
    struct
    {
        std::shared_ptr<gpu::VertexShader> quad;
        std::shared_ptr<gpu::PixelShader> colour;
    } shaders;
    std::shared_ptr<gpu::Buffer> quadBuffer, colourBuffer;
};

// Channels equal within `tolerance` (one 8-bit step by default).
inline ::testing::AssertionResult Near(const rgba& actual, const rgba& expected,
                                       float tolerance = 1.0f / 255 + 1e-4f)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "got (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace gputest
