// Object creation: what is refused and how failures read, shader stages, and lifetimes.
#include "tests/platform/gpu/gputestsupport.h"

#include <epoxy/gl.h>

#include <functional>
#include <thread>

using namespace gputest;

namespace
{

using GpuDevice = GpuFixture;

// Each row pairs a label with a callable that tries one creation and the status it must return;
// nothing in the table is created until the loop runs. Refusals have to arrive through the status
// alone: a message sent to the diagnostic handler would stay in `diagnostics`, and the fixture's
// TearDown would fail the test.
TEST_F(GpuDevice, InvalidDescriptionsAreRefusedWithATextAndNoObject)
{
    // A valid texture that can only be sampled, used by the view rows below. Its creation is
    // asserted because a null texture is refused with the same status, so those rows would pass
    // for the wrong reason.
    std::shared_ptr<gpu::Texture2D> plain;
    {
        gpu::Texture2DDesc desc;
        desc.width = desc.height = 4;
        desc.format = gpu::Format::RGBA8_UNORM;
        desc.bindFlags = gpu::BindShaderResource;
        ASSERT_EQ(device->CreateTexture2D(desc, nullptr, plain), gpu::kOk);
    }
    auto texture = [&](uint32_t w, uint32_t h, gpu::Format format, uint32_t bind, uint32_t samples = 1)
    {
        // The parameters are captured by value because the returned callable runs in the loop,
        // long after this call has ended.
        return [=, this]
        {
            gpu::Texture2DDesc desc;
            desc.width = w;
            desc.height = h;
            desc.format = format;
            desc.bindFlags = bind;
            desc.sampleDesc.count = samples;
            std::shared_ptr<gpu::Texture2D> out;
            gpu::Status status = device->CreateTexture2D(desc, nullptr, out);
            // A refusal that still hands back an object is turned into kOk, which no row expects,
            // so one comparison in the loop covers both the status and the empty pointer.
            return status == gpu::kOk || out ? gpu::kOk : status;
        };
    };
    auto buffer = [&](uint32_t bytes, gpu::Usage usage, uint32_t bind, uint32_t cpu)
    {
        return [=, this]
        {
            std::shared_ptr<gpu::Buffer> out;
            // The description is filled by position, so the order of these four values matters.
            gpu::Status status = device->CreateBuffer({bytes, usage, bind, cpu}, nullptr, out);
            return status == gpu::kOk || out ? gpu::kOk : status;
        };
    };
    using gpu::Usage;
    struct
    {
        const char* what;
        // std::function gives the differently typed lambdas of the rows one common field type.
        std::function<gpu::Status()> create;
        gpu::Status expected;
    } cases[] = {
        {"empty texture", texture(0, 4, gpu::Format::RGBA8_UNORM, gpu::BindShaderResource),
         gpu::kInvalidArgument},
        {"huge texture", texture(1u << 20, 4, gpu::Format::RGBA8_UNORM, gpu::BindShaderResource),
         gpu::kInvalidArgument},
        {"vertex format texture", texture(4, 4, gpu::Format::RGBA32_FLOAT, gpu::BindShaderResource),
         gpu::kInvalidArgument},
        {"sampled depth",
         texture(4, 4, gpu::Format::D32_FLOAT, gpu::BindDepthStencil | gpu::BindShaderResource),
         gpu::kInvalidArgument},
        {"colour as depth", texture(4, 4, gpu::Format::RGBA8_UNORM, gpu::BindDepthStencil),
         gpu::kInvalidArgument},
        {"multisampled", texture(4, 4, gpu::Format::RGBA8_UNORM, gpu::BindRenderTarget, 4),
         gpu::kUnsupported},
        {"empty buffer", buffer(0, Usage::Default, gpu::BindVertexBuffer, 0), gpu::kInvalidArgument},
        {"constant buffer of 20 bytes",
         buffer(20, Usage::Dynamic, gpu::BindConstantBuffer, gpu::CpuAccessWrite), gpu::kInvalidArgument},
        {"constant and vertex buffer",
         buffer(16, Usage::Default, gpu::BindConstantBuffer | gpu::BindVertexBuffer, 0),
         gpu::kInvalidArgument},
        {"dynamic without CPU writes", buffer(16, Usage::Dynamic, gpu::BindVertexBuffer, 0),
         gpu::kInvalidArgument},
        {"default with CPU writes", buffer(16, Usage::Default, gpu::BindVertexBuffer, gpu::CpuAccessWrite),
         gpu::kInvalidArgument},
        {"render-target view of a sampled-only texture",
         [&]
         {
             std::shared_ptr<gpu::RenderTargetView> view;
             return device->CreateRenderTargetView(plain, view);
         },
         gpu::kInvalidArgument},
        {"depth view of a colour texture",
         [&]
         {
             std::shared_ptr<gpu::DepthStencilView> view;
             return device->CreateDepthStencilView(plain, view);
         },
         gpu::kInvalidArgument},
        {"views of no texture",
         [&]
         {
             std::shared_ptr<gpu::ShaderResourceView> view;
             return device->CreateShaderResourceView(nullptr, view);
         },
         gpu::kInvalidArgument},
        {"destination colour in an alpha blend",
         [&]
         {
             gpu::BlendDesc desc;
             // The bad factor sits in slot 3 while the other slots keep their defaults, so
             // validation that looked only at slot 0 would miss it.
             desc.renderTarget[3].srcBlendAlpha = gpu::Blend::DestColor;
             std::shared_ptr<gpu::BlendState> state;
             return device->CreateBlendState(desc, state);
         },
         gpu::kInvalidArgument},
        {"address mode 6",
         [&]
         {
             gpu::SamplerDesc desc;
             // The cast passes a raw number through the enum's type, which the compiler accepts
             // without a named enumerator.
             desc.addressV = static_cast<gpu::TextureAddressMode>(6);
             std::shared_ptr<gpu::SamplerState> state;
             return device->CreateSamplerState(desc, state);
         },
         gpu::kInvalidArgument},
    };
    for (const auto& c : cases)
    {
        const gpu::Status status = c.create();
        EXPECT_EQ(status, c.expected) << c.what;
        const std::string text = platform::StatusText(status);
        EXPECT_EQ(text.find("Unknown error"), std::string::npos) << c.what << ": " << text;
        // The separator is what divides the general message from its reason, as in "The shader did
        // not compile: " followed by the log.
        EXPECT_NE(text.find(": "), std::string::npos) << c.what << " says why: " << text;
    }
}

TEST_F(GpuDevice, ShaderFailuresCarryTheGlslLog)
{
    std::shared_ptr<gpu::PixelShader> pixel;
    gpu::Status status =
        device->CreatePixelShader("#version 330 core\nvoid main() { undeclared = 1.0; }\n", pixel);
    EXPECT_EQ(status, gpu::kShaderCompileFailed);
    EXPECT_EQ(pixel, nullptr);
    const std::string text = platform::StatusText(status);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // on a match, npos otherwise.
    EXPECT_EQ(text.rfind("The shader did not compile: ", 0), 0u) << text;
    EXPECT_NE(text.find("undeclared"), std::string::npos) << text;
    // Empty source must fail as a compile error too, not yield a shader without code.
    EXPECT_EQ(device->CreatePixelShader("", pixel), gpu::kShaderCompileFailed);

    // Stages that compile but do not link: the two stages disagree on a varying's type.
    // The link is reported by LinkShaders, or once by the first draw.
    auto vertex = VertexStage("#version 330 core\nout vec4 shared;\n"
                              "void main() { shared = vec4(1.0); gl_Position = vec4(0.0); }\n");
    auto reader =
        PixelStage("#version 330 core\nin vec2 shared;\nout vec4 o;\nvoid main() { o = shared.xyxy; }\n");
    status = device->LinkShaders(*vertex, reader.get());
    EXPECT_EQ(status, gpu::kShaderLinkFailed);
    EXPECT_NE(platform::StatusText(status).find("shared"), std::string::npos) << platform::StatusText(status);
    // The vertex stage links without a pixel stage, which shows that the failure above came from
    // the pairing and not from the stage itself.
    EXPECT_EQ(device->LinkShaders(*vertex, nullptr), gpu::kOk);

    // A third type, float, makes a pair that LinkShaders has not seen, so its failure is first met
    // by a draw. It also lets the report be told apart from that of the vec2 pair.
    auto otherReader =
        PixelStage("#version 330 core\nin float shared;\nout vec4 o;\nvoid main() { o = vec4(shared); }\n");
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    context->IASetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    context->VSSetShader(vertex.get());
    context->PSSetShader(otherReader.get());
    context->Draw(3, 0);
    // The repeated draw uses the same broken pair and must add no second report.
    context->Draw(3, 0);
    // Taking the reports also empties the list, without which TearDown would count the expected
    // one as a failure.
    std::vector<std::string> reports = TakeDiagnostics();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("float"), std::string::npos) << reports[0];
}

TEST_F(GpuDevice, ObjectsOutlivingTheDeviceAreInert)
{
    target t = MakeTarget(16, 16);
    auto constants = ConstantBuffer(16);
    auto vertex = VertexStage(kQuadVS);
    BindTargets({t.view.get()});
    // The context goes before the device, as in TearDown, while the target, buffer and shader are
    // still held here. TearDown later resets the same two pointers again, which does nothing once
    // they are null.
    context.reset();
    device.reset();
    // The context is gone; nothing may touch GL now.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    t = {};
    constants.reset();
    vertex.reset();
}

TEST_F(GpuDevice, ObjectsLetGoOnAnotherThreadAreDeletedOnTheDevicesThread)
{
    target t = MakeTarget(16, 16);
    target next = MakeTarget(16, 16);
    // The name is read now because `t` is empty after the move below.
    const GLuint name = t.texture->GLName();
    // The closure takes over the target's pointers, and `mutable` lets it clear them on the new
    // thread. The join ensures that the release has happened before the check that follows.
    std::thread([held = std::move(t)]() mutable { held = {}; }).join();
    EXPECT_EQ(glIsTexture(name), GL_TRUE); // not yet: the other thread has no context
    const float black[4] = {0, 0, 0, 0};
    // The clear goes to a different target, so it does not depend on the released one; it gives
    // the device's thread a call in which to carry out the waiting deletion.
    context->ClearRenderTargetView(next.view.get(), black);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(GpuDevice, DevicesNeedAnOpenGLWindow)
{
    std::shared_ptr<gpu::Device> other;
    std::shared_ptr<gpu::DeviceContext> otherContext;
    EXPECT_EQ(gpu::CreateDevice(nullptr, 0, other, otherContext), gpu::kInvalidArgument);
    // The window is valid but lacks the OpenGL flag, and the error text must name that flag.
    SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(plain, nullptr);
    const gpu::Status status = gpu::CreateDevice(plain, 0, other, otherContext);
    EXPECT_EQ(status, gpu::kInvalidArgument);
    EXPECT_NE(platform::StatusText(status).find("SDL_WINDOW_OPENGL"), std::string::npos);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(otherContext, nullptr);
    // The checks since the window was made are EXPECTs, so a failing one still reaches this call.
    SDL_DestroyWindow(plain);
}

TEST_F(GpuDevice, FilesReadWholeOrFailWithThePath)
{
    // The string starts non-empty so that the check below proves a failed read clears it.
    std::string contents = "stale";
    const gpu::Status status = gpu::ReadFileToBlob("no/such/file.cso", contents);
    EXPECT_EQ(status, gpu::kFileReadFailed);
    EXPECT_TRUE(contents.empty());
    EXPECT_NE(platform::StatusText(status).find("no/such/file.cso"), std::string::npos);
    // The path is relative, so the test must run in a directory whose CMakeLists.txt begins with
    // cmake_minimum_required, with no comment or blank line before it.
    ASSERT_EQ(gpu::ReadFileToBlob("CMakeLists.txt", contents), gpu::kOk);
    EXPECT_EQ(contents.rfind("cmake_minimum_required", 0), 0u);
}

} // namespace
