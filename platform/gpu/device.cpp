/*
 * Opens an OpenGL 3.3 core context on an SDL window and turns Direct3D-style descriptions into GL
 * objects. CreateDevice comes first and gives the same DeviceState to the device and its immediate
 * context. Methods that make GL objects empty their output pointer, enter that state to make the
 * context current on its owning thread, and wrap the new name once the error check passes; a
 * failure deletes the name and returns a status. Blend, depth, rasterizer and shader-resource-view
 * objects need no GL call here. Shader pairs are linked through the program cache in DeviceState,
 * which the input-layout check uses too.
 */
#include "platform/gpu/device.h"

#include "platform/fs/datafile.h"
#include "platform/gpu/context.h"
#include "platform/gpu/devicestate.h"
#include "platform/gpu/status.h"

#include <cstring>

namespace gpu
{

using detail::CheckGL;
using detail::ClearGLErrors;
using detail::DeviceState;
using detail::glObject;

namespace
{

// Uploads use a unit past the shader-resource slots, so that the context's texture
// bindings stay as it left them.
constexpr GLenum kScratchTextureUnit = GL_TEXTURE0 + kShaderResourceSlots;

// Compile failures reach their caller as a status with the log; the rest are call errors.
void APIENTRY OnDebugMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                             const void*)
{
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        detail::Diagnose(std::string("GL error: ") + message);
}

// An unlisted value clamps to the edge, but CreateSamplerState has refused such values with
// ValidAddress before they get here. MirrorOnce depends on the mirror-clamp feature that
// CreateDevice insists on.
GLint AddressMode(TextureAddressMode mode)
{
    switch (mode)
    {
    case TextureAddressMode::Wrap:
        return GL_REPEAT;
    case TextureAddressMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureAddressMode::Border:
        return GL_CLAMP_TO_BORDER;
    case TextureAddressMode::MirrorOnce:
        return GL_MIRROR_CLAMP_TO_EDGE;
    case TextureAddressMode::Clamp:
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

// Relies on Wrap having the lowest value and MirrorOnce the highest. A mode added outside that
// range is refused until this test changes with it.
bool ValidAddress(TextureAddressMode mode)
{
    return mode >= TextureAddressMode::Wrap && mode <= TextureAddressMode::MirrorOnce;
}

// Leaves GL errors for the caller's CheckGL and hands over ownership of the name. The filters are
// fixed; the description sets addressing, border colour and the level-of-detail range.
GLuint MakeSampler(const SamplerDesc& desc)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    // A bound sampler object overrides the texture's own filters, so this mipmapped filter also
    // applies to the single-level textures of MakeTexture. They stay complete because the highest
    // level is a property of the texture and is set to 0 there.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(desc.addressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(desc.addressV));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(desc.addressW));
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.minLOD);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.maxLOD);
    return sampler;
}

// Four channels of 2 bytes make 8; RGBA8 has four of 1 byte, which makes 4. AllocateTexture uses
// this for the row pitch when it flips uploads, so a new colour format of another size needs its
// own case.
uint32_t TexelBytes(Format format)
{
    switch (format)
    {
    case Format::RGBA16_SNORM:
        return 8;
    default:
        return 4;
    }
}

// Allocates a single-level texture on the scratch unit; `rows` is in GL's order.
GLuint MakeTexture(const detail::glTextureFormat& f, uint32_t width, uint32_t height, const void* rows)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // The scratch unit is still the active one on return, so code that binds textures afterwards
    // has to select its own unit first.
    glActiveTexture(kScratchTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default highest level is 1000. With only level 0 present, a mipmapped filter would then
    // find the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The rows are read tightly packed, as ApplyDeviceDefaults sets an unpack alignment of 1. GL
    // has copied them when the call returns, so the caller may free them; with null the storage is
    // made but its contents are undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internalFormat), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, f.format, f.type, rows);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Pads to four digits and lets longer values grow: 0x8CD6 prints as "0x8CD6". The longest result
// is 10 characters and a terminator, which fits the 16 bytes.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// A new framebuffer with the texture as its one attachment. The draw binding is put back
// to `restore`; on failure the framebuffer is deleted and its status says why, the
// incomplete status following `incompleteText`.
Status AttachToNewFramebuffer(GLuint textureName, GLenum attachment, GLuint restore, const std::string& what,
                              const std::string& incompleteText, GLuint& framebuffer)
{
    // Errors left by earlier calls would otherwise be blamed on this framebuffer by the CheckGL
    // below.
    ClearGLErrors();
    framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, textureName, 0);
    if (attachment == GL_DEPTH_ATTACHMENT)
    {
        // A new framebuffer draws to colour attachment 0. This one has none there, and under the
        // GL 3.3 rules that would make it incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // The status belongs to whatever is bound, so it has to be read before the old binding goes
    // back. The restore then comes ahead of the first return, so that success and failure leave
    // the same binding.
    const GLenum complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, restore);
    Status status = CheckGL(what);
    // A GL error takes precedence: after a failed attach, an incomplete status would be a mere
    // consequence and the less useful message.
    if (!Failed(status) && complete != GL_FRAMEBUFFER_COMPLETE)
        status = Fail(kIncompleteFramebuffer, incompleteText + Hex(complete));
    if (Failed(status))
    {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    return status;
}

// Versions are major times ten plus minor, so 45 means GL 4.5. A feature counts as present when it
// is core in the context's version or when the driver lists the extension.
bool HasVersionOr(int version, const char* extension)
{
    return epoxy_gl_version() >= version || epoxy_has_gl_extension(extension);
}

} // namespace

// Once the GL context exists, each failure has to end it: by hand until DeviceState takes it over,
// then through DeviceState::Destroy. Both outputs stay empty on failure.
Status CreateDevice(SDL_Window* window, uint32_t flags, std::shared_ptr<Device>& device,
                    std::shared_ptr<DeviceContext>& context)
{
    RegisterStatusTexts();
    // If the caller passes in the last reference to an older device, this ends that device's GL
    // context before a new one is made.
    device.reset();
    context.reset();
    if (!window)
        return Fail(kInvalidArgument, "no window to create the device on");
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
        return Fail(kInvalidArgument, "the window was not made with SDL_WINDOW_OPENGL");

    // SDL reads these attributes when it creates the context, so they must be set before
    // SDL_GL_CreateContext. Sharing is turned off so that the new context has its own object
    // names, whichever context is current now.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, (flags & CreateDeviceDebug) ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GLContext glContext = SDL_GL_CreateContext(window);
    if (!glContext)
        return Fail(kContextCreationFailed, SDL_GetError());
    if (SDL_GL_MakeCurrent(window, glContext) != 0)
    {
        // The text is copied first because deleting the context may replace SDL's stored error.
        std::string error = SDL_GetError();
        SDL_GL_DeleteContext(glContext);
        return Fail(kContextCreationFailed, error);
    }

    // Collects the gaps instead of stopping at the first, so that one message can list several,
    // such as "missing GL_ARB_clip_control GL_ARB_draw_buffers_blend". The leading space of each
    // entry separates it from the word before.
    std::string missing;
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33)
        missing += " OpenGL 3.3 core";
    if (!HasVersionOr(45, "GL_ARB_clip_control"))
        missing += " GL_ARB_clip_control";
    if (!HasVersionOr(40, "GL_ARB_draw_buffers_blend"))
        missing += " GL_ARB_draw_buffers_blend";
    if (!HasVersionOr(44, "GL_ARB_texture_mirror_clamp_to_edge"))
        missing += " GL_ARB_texture_mirror_clamp_to_edge";
    if (!missing.empty())
    {
        // No DeviceState exists yet to clean up, so the context is released from this thread and
        // deleted here.
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(glContext);
        return Fail(kUnsupported, "missing" + missing);
    }

    // The state records the calling thread as owner of the context. Enter fails on other threads,
    // so the device has to be used on the one that created it.
    auto state = std::make_shared<DeviceState>(window, glContext);
    ClearGLErrors();
    if ((flags & CreateDeviceDebug) && HasVersionOr(43, "GL_KHR_debug"))
    {
        glEnable(GL_DEBUG_OUTPUT);
        // Synchronous output runs the callback inside the GL call that caused the message, on the
        // same thread, so a breakpoint there shows the culprit on the stack.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnDebugMessage, nullptr);
        // The order matters: everything is muted first and errors are then switched back on.
        // Reversed, the errors would be muted as well.
        glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
        glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    }
    state->ApplyDeviceDefaults();

    glGenFramebuffers(1, &state->drawFramebuffer);
    glGenFramebuffers(1, &state->readFramebuffer);
    // This framebuffer becomes the standing draw binding. The view-creating methods pass it to
    // AttachToNewFramebuffer as the one to restore.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, state->drawFramebuffer);
    glGenVertexArrays(1, &state->emptyVertexArray);

    // Takes the largest uniform block size the driver supports, so that this one zero-filled
    // buffer is big enough to stand behind any block a shader can declare.
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &state->zeroUniformBufferSize);
    std::vector<unsigned char> zeros(static_cast<size_t>(state->zeroUniformBufferSize), 0);
    glGenBuffers(1, &state->zeroUniformBuffer);
    // The copy-write target has no part in drawing, so uploading through it disturbs neither
    // vertex nor uniform bindings.
    glBindBuffer(GL_COPY_WRITE_BUFFER, state->zeroUniformBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, state->zeroUniformBufferSize, zeros.data(), GL_STATIC_DRAW);

    const unsigned char transparentBlack[4] = {0, 0, 0, 0};
    detail::glTextureFormat rgba8;
    detail::TextureFormat(Format::RGBA8_UNORM, rgba8);
    state->blackTexture = MakeTexture(rgba8, 1, 1, transparentBlack);
    state->defaultSampler = MakeSampler(SamplerDesc{});

    // One check covers the whole set-up, as GL keeps its error flags until they are read. Destroy
    // then deletes what was made; names still 0 are ignored by GL.
    if (Status status = CheckGL("setting up the device"); Failed(status))
    {
        state->Destroy();
        return status;
    }
    // The constructor is private and open to CreateDevice as a friend, which std::make_shared
    // could not reach; hence the plain new.
    device.reset(new Device(state));
    context.reset(new DeviceContext(state));
    return kOk;
}

// Ends the GL context even while buffers, textures or the immediate context still share the state.
// After this, Enter returns false and Delete does nothing for them.
Device::~Device()
{
    state->Destroy();
}

// Checks the whole description before touching GL, so a bad argument is reported as such even when
// the device is lost.
Status Device::CreateBuffer(const BufferDesc& desc, const void* initialData, std::shared_ptr<Buffer>& buffer)
{
    buffer.reset();
    const bool constant = (desc.bindFlags & BindConstantBuffer) != 0;
    if (desc.byteWidth == 0)
        return Fail(kInvalidArgument, "a buffer of 0 bytes");
    // Three refusals in one: no flag at all, a flag other than the two known ones, and a constant
    // buffer combined with another use.
    if (desc.bindFlags == 0 || (desc.bindFlags & ~(BindVertexBuffer | BindConstantBuffer)) != 0 ||
        (constant && desc.bindFlags != BindConstantBuffer))
        return Fail(kInvalidArgument, "buffers bind as vertex or as constant buffers, never both");
    // Sizes go in steps of 16 bytes: 20 is refused, 32 passes. The largest, 65536, holds 4096 such
    // steps.
    if (constant && (desc.byteWidth % 16 != 0 || desc.byteWidth > 65536))
        return Fail(kInvalidArgument, "a constant buffer's size must be a multiple of 16, at most 65536");
    // Runs before the check for unknown usages, so an unknown usage with CPU access gets this
    // message and one without gets the next.
    if (desc.usage == Usage::Dynamic ? desc.cpuAccessFlags != CpuAccessWrite : desc.cpuAccessFlags != 0)
        return Fail(kInvalidArgument, "dynamic buffers need CPU write access, default ones none");
    if (desc.usage != Usage::Default && desc.usage != Usage::Dynamic)
        return Fail(kInvalidArgument, "unknown usage");
    if (!state->Enter())
        return Fail(kDeviceLost);

    // Without data the store starts zeroed, so that nothing reads stale memory.
    std::vector<unsigned char> zeros;
    if (!initialData)
    {
        zeros.assign(desc.byteWidth, 0);
        initialData = zeros.data();
    }
    // Starts from a clean error state, so that the CheckGL below speaks for this buffer alone. An
    // allocation too big for the driver shows up there as out of memory.
    ClearGLErrors();
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, desc.byteWidth, initialData,
                 desc.usage == Usage::Dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    if (Status status = CheckGL("creating a buffer of " + std::to_string(desc.byteWidth) + " bytes");
        Failed(status))
    {
        glDeleteBuffers(1, &name);
        return status;
    }
    buffer.reset(new Buffer(state, desc, name));
    return kOk;
}

// The caller must have entered the device state, since this queries and creates GL objects
// directly. On success the caller owns the name; on failure it is 0 and nothing is left behind.
Status detail::AllocateTexture(const Texture2DDesc& desc, const void* initialData, GLuint& name)
{
    name = 0;
    detail::glTextureFormat f;
    if (!detail::TextureFormat(desc.format, f))
        return Fail(kInvalidArgument,
                    "format " + std::to_string(static_cast<int>(desc.format)) + " is not a texture format");
    if (desc.sampleDesc.count != 1 || desc.sampleDesc.quality != 0)
        return Fail(kUnsupported, "multisampled textures");
    const uint32_t allowed = BindShaderResource | BindRenderTarget | BindDepthStencil;
    if ((desc.bindFlags & ~allowed) != 0)
        return Fail(kInvalidArgument, "textures bind as shader resources, render targets or depth buffers");
    // A depth format must have the depth flag and no other, and a colour format must not have it.
    // D32_FLOAT with BindDepthStencil passes; adding BindShaderResource fails it, and so does
    // RGBA8_UNORM with BindDepthStencil.
    if (f.depth ? desc.bindFlags != BindDepthStencil : (desc.bindFlags & BindDepthStencil) != 0)
        return Fail(kInvalidArgument, "depth formats bind as depth buffers only, and only they do");
    // The limit depends on the driver, so it is asked for here rather than fixed.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (desc.width == 0 || desc.height == 0 || desc.width > static_cast<uint32_t>(maxSize) ||
        desc.height > static_cast<uint32_t>(maxSize))
        return Fail(kInvalidArgument, "a texture of " + std::to_string(desc.width) + "x" +
                                          std::to_string(desc.height) + " texels");

    // Targets keep GL's bottom-up rows; flip uploads into them so that data stays top first.
    std::vector<unsigned char> flipped;
    const void* rows = initialData;
    if (initialData && (desc.bindFlags & BindRenderTarget))
    {
        // Widened to size_t before multiplying: 32768 x 32768 texels of 4 bytes are 4 GiB, which
        // would wrap to 0 in 32 bits.
        const size_t pitch = static_cast<size_t>(desc.width) * TexelBytes(desc.format);
        flipped.resize(pitch * desc.height);
        const auto* source = static_cast<const unsigned char*>(initialData);
        // With a height of 3, rows 0, 1 and 2 are copied from source rows 2, 1 and 0. The source
        // must hold height times pitch bytes without padding.
        for (uint32_t row = 0; row < desc.height; ++row)
            std::memcpy(&flipped[row * pitch], source + (desc.height - 1 - row) * pitch, pitch);
        rows = flipped.data();
    }
    ClearGLErrors();
    GLuint texture = MakeTexture(f, desc.width, desc.height, rows);
    if (Status status = CheckGL("creating a texture of " + std::to_string(desc.width) + "x" +
                                std::to_string(desc.height));
        Failed(status))
    {
        glDeleteTextures(1, &texture);
        return status;
    }
    name = texture;
    return kOk;
}

Status Device::CreateTexture2D(const Texture2DDesc& desc, const void* initialData,
                               std::shared_ptr<Texture2D>& texture)
{
    texture.reset();
    // Entering comes before the description is checked, because AllocateTexture asks GL for its
    // size limit. A lost device is therefore reported ahead of a bad description.
    if (!state->Enter())
        return Fail(kDeviceLost);
    GLuint name = 0;
    if (Status status = detail::AllocateTexture(desc, initialData, name); Failed(status))
        return status;
    texture.reset(new Texture2D(state, desc, name));
    return kOk;
}

Status Device::CreateRenderTargetView(const std::shared_ptr<Texture2D>& texture,
                                      std::shared_ptr<RenderTargetView>& view)
{
    view.reset();
    if (!texture)
        return Fail(kInvalidArgument, "a render-target view of no texture");
    if ((texture->desc.bindFlags & BindRenderTarget) == 0)
        return Fail(kInvalidArgument, "the texture was not made to be a render target");
    if (!state->Enter())
        return Fail(kDeviceLost);
    GLuint framebuffer = 0;
    // GL 3.3 does not oblige drivers to render into every texture format, RGBA16_SNORM among them.
    // The message therefore gives the format's number along with the framebuffer status.
    const std::string incomplete =
        "format " + std::to_string(static_cast<int>(texture->desc.format)) + " gives framebuffer status ";
    // Puts the standing draw framebuffer back on both outcomes, so making a view in the middle of
    // a frame does not redirect later draws.
    if (Status status = AttachToNewFramebuffer(texture->name, GL_COLOR_ATTACHMENT0, state->drawFramebuffer,
                                               "creating a render-target view", incomplete, framebuffer);
        Failed(status))
        return status;
    view.reset(new RenderTargetView(state, texture, framebuffer));
    return kOk;
}

Status Device::CreateDepthStencilView(const std::shared_ptr<Texture2D>& texture,
                                      std::shared_ptr<DepthStencilView>& view)
{
    view.reset();
    if (!texture)
        return Fail(kInvalidArgument, "a depth-stencil view of no texture");
    if ((texture->desc.bindFlags & BindDepthStencil) == 0)
        return Fail(kInvalidArgument, "the texture was not made to be a depth buffer");
    if (!state->Enter())
        return Fail(kDeviceLost);
    GLuint framebuffer = 0;
    // Depth attachment alone, which makes the helper switch off colour output for this
    // framebuffer.
    if (Status status =
            AttachToNewFramebuffer(texture->name, GL_DEPTH_ATTACHMENT, state->drawFramebuffer,
                                   "creating a depth-stencil view", "depth framebuffer status ", framebuffer);
        Failed(status))
        return status;
    view.reset(new DepthStencilView(state, texture, framebuffer));
    return kOk;
}

Status Device::CreateShaderResourceView(const std::shared_ptr<Texture2D>& texture,
                                        std::shared_ptr<ShaderResourceView>& view)
{
    view.reset();
    if (!texture)
        return Fail(kInvalidArgument, "a shader-resource view of no texture");
    if ((texture->desc.bindFlags & BindShaderResource) == 0)
        return Fail(kInvalidArgument, "the texture was not made to be sampled");
    // Sampling needs no framebuffer or other GL object beyond the texture itself, so this neither
    // enters the device state nor can fail with a lost device.
    view.reset(new ShaderResourceView(texture));
    return kOk;
}

Status Device::CreateBlendState(const BlendDesc& desc, std::shared_ptr<BlendState>& blend)
{
    blend.reset();
    // Accepts by list, so a factor added to the enum is refused until it is named here.
    auto valid = [](Blend b)
    {
        return b == Blend::Zero || b == Blend::One || b == Blend::SrcAlpha || b == Blend::InvSrcAlpha ||
               b == Blend::DestColor;
    };
    for (const RenderTargetBlendDesc& t : desc.renderTarget)
    {
        if (!valid(t.srcBlend) || !valid(t.destBlend) || !valid(t.srcBlendAlpha) || !valid(t.destBlendAlpha))
            return Fail(kInvalidArgument, "unknown blend factor");
        // Alpha blending has no use for a colour factor, and Direct3D refuses it too; DestColor is
        // the one colour factor among those accepted above.
        if (t.srcBlendAlpha == Blend::DestColor || t.destBlendAlpha == Blend::DestColor)
            return Fail(kInvalidArgument, "a colour factor in an alpha blend");
        if (t.renderTargetWriteMask > kColorWriteAll)
            return Fail(kInvalidArgument, "write mask beyond the four channels");
    }
    blend.reset(new BlendState(desc));
    return kOk;
}

Status Device::CreateSamplerState(const SamplerDesc& desc, std::shared_ptr<SamplerState>& sampler)
{
    sampler.reset();
    if (!ValidAddress(desc.addressU) || !ValidAddress(desc.addressV) || !ValidAddress(desc.addressW))
        return Fail(kInvalidArgument, "unknown address mode");
    // Written as a negated "not above" so that NaN is refused too: a comparison with NaN is false,
    // and a plain minLOD > maxLOD would let it through.
    if (!(desc.minLOD <= desc.maxLOD))
        return Fail(kInvalidArgument, "the minimum level of detail is above the maximum");
    if (!state->Enter())
        return Fail(kDeviceLost);
    ClearGLErrors();
    GLuint name = MakeSampler(desc);
    if (Status status = CheckGL("creating a sampler"); Failed(status))
    {
        glDeleteSamplers(1, &name);
        return status;
    }
    sampler.reset(new SamplerState(state, desc, name));
    return kOk;
}

Status Device::CreateDepthStencilState(const DepthStencilDesc& desc,
                                       std::shared_ptr<DepthStencilState>& depth)
{
    depth.reset();
    // Accepts just these three comparisons; others are refused here instead of failing later at a
    // draw.
    const bool funcValid = desc.depthFunc == ComparisonFunc::Less ||
                           desc.depthFunc == ComparisonFunc::LessEqual ||
                           desc.depthFunc == ComparisonFunc::Always;
    const bool maskValid =
        desc.depthWriteMask == DepthWriteMask::Zero || desc.depthWriteMask == DepthWriteMask::All;
    if (!funcValid || !maskValid)
        return Fail(kInvalidArgument, "unknown depth function or write mask");
    depth.reset(new DepthStencilState(desc));
    return kOk;
}

Status Device::CreateRasterizerState(const RasterizerDesc& desc, std::shared_ptr<RasterizerState>& rasterizer)
{
    rasterizer.reset();
    // A range test that relies on None being the lowest cull mode and Back the highest.
    if (desc.cullMode < CullMode::None || desc.cullMode > CullMode::Back)
        return Fail(kInvalidArgument, "unknown cull mode");
    rasterizer.reset(new RasterizerState(desc));
    return kOk;
}

namespace
{

// Gives the caller a compiled shader to own, or 0 and a status. The device state must have been
// entered.
Status CompileStage(GLenum stage, const std::string& source, GLuint& shader)
{
    shader = 0;
    if (source.empty())
        return Fail(kShaderCompileFailed, "the source is empty");
    ClearGLErrors();
    GLuint name = glCreateShader(stage);
    const char* text = source.c_str();
    // The length is passed explicitly, so GL does not look for a terminator in the text.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(name, 1, &text, &length);
    glCompileShader(name);
    GLint compiled = GL_FALSE;
    glGetShaderiv(name, GL_COMPILE_STATUS, &compiled);
    // GL does not raise an error for bad source; it records the outcome on the shader, so this has
    // to be asked apart from CheckGL.
    if (!compiled)
    {
        GLint logLength = 0;
        glGetShaderiv(name, GL_INFO_LOG_LENGTH, &logLength);
        // GL's length includes the terminator, and is 0 when there is no log. At least one byte is
        // kept so the call has room for a terminator; the text is then cut at the first null, so a
        // length of 120 leaves at most 119 characters.
        std::string log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
        glGetShaderInfoLog(name, static_cast<GLsizei>(log.size()), nullptr, log.data());
        log.resize(std::char_traits<char>::length(log.c_str()));
        glDeleteShader(name);
        return Fail(kShaderCompileFailed, log.empty() ? "no log" : log);
    }
    if (Status status = CheckGL("compiling a shader"); Failed(status))
    {
        glDeleteShader(name);
        return status;
    }
    shader = name;
    return kOk;
}

} // namespace

Status Device::CreateVertexShader(const std::string& source, std::shared_ptr<VertexShader>& shader)
{
    shader.reset();
    if (!state->Enter())
        return Fail(kDeviceLost);
    GLuint name = 0;
    if (Status status = CompileStage(GL_VERTEX_SHADER, source, name); Failed(status))
        return status;
    // The serial identifies the shader in the program cache. GL may hand out a deleted shader's
    // name again, and a cache keyed by names could then return a program linked from the old one.
    shader.reset(new VertexShader(state, name, state->NextSerial()));
    return kOk;
}

Status Device::CreatePixelShader(const std::string& source, std::shared_ptr<PixelShader>& shader)
{
    shader.reset();
    if (!state->Enter())
        return Fail(kDeviceLost);
    GLuint name = 0;
    if (Status status = CompileStage(GL_FRAGMENT_SHADER, source, name); Failed(status))
        return status;
    shader.reset(new PixelShader(state, name, state->NextSerial()));
    return kOk;
}

// Links through the same cache that Program keeps, so a pair linked here is found there later and
// not linked twice.
Status Device::LinkShaders(const VertexShader& vertex, const PixelShader* pixel)
{
    if (!state->Enter())
        return Fail(kDeviceLost);
    // Without a pixel shader both its name and its serial are 0, which is the same entry
    // CreateInputLayout uses for its check.
    detail::linkedProgram& program =
        state->Program(vertex.name, vertex.serial, pixel ? pixel->name : 0, pixel ? pixel->serial : 0);
    if (!program.program)
    {
        // Marks the failure as already told, since the caller receives the log right here.
        program.reported = true;
        return Fail(kShaderLinkFailed, program.log);
    }
    return kOk;
}

Status Device::CreateInputLayout(const InputElementDesc* elements, uint32_t count, const VertexShader& shader,
                                 std::shared_ptr<InputLayout>& layout)
{
    layout.reset();
    // GL guarantees at least 16 vertex attributes, and element i takes location i. A count of 0 is
    // valid and may come with a null array.
    if (count > 16 || (count > 0 && !elements))
        return Fail(kInvalidArgument, "at most 16 input elements");
    std::vector<InputLayout::element> resolved;
    // Running end of the data in each input slot. In slot 0, an appended RGBA32_FLOAT lands at 0
    // and moves the end to 16; an appended RG32_FLOAT lands at 16 and moves it to 24. Slot 1 still
    // starts at 0.
    uint32_t nextOffset[kInputSlots] = {};
    for (uint32_t i = 0; i < count; ++i)
    {
        const InputElementDesc& e = elements[i];
        const std::string which = std::string("input element ") + std::to_string(i) + " (" +
                                  (e.semanticName ? e.semanticName : "") + std::to_string(e.semanticIndex) +
                                  ")";
        const int components = detail::VertexComponents(e.format);
        if (components == 0)
            return Fail(kInvalidArgument, which + " has a format that is not vertex data");
        if (e.inputSlot >= kInputSlots)
            return Fail(kInvalidArgument, which + " names an input slot past the last one");
        const bool perInstance = e.inputSlotClass == InputClassification::PerInstance;
        if (perInstance ? e.instanceDataStepRate == 0 : e.instanceDataStepRate != 0)
            return Fail(kInvalidArgument,
                        which + ": per-instance data steps at least once, per-vertex data never");
        const uint32_t offset =
            e.alignedByteOffset == kAppendAlignedElement ? nextOffset[e.inputSlot] : e.alignedByteOffset;
        if (offset % 4 != 0)
            return Fail(kInvalidArgument, which + " is not aligned to 4 bytes");
        // An explicit offset moves the end as well, so an appended element follows the one listed
        // before it in its slot, not the furthest one.
        nextOffset[e.inputSlot] = offset + detail::VertexBytes(e.format);
        resolved.push_back({e.inputSlot, offset, components, perInstance, e.instanceDataStepRate});
    }
    if (!state->Enter())
        return Fail(kDeviceLost);

    // Stands in for the check of the shader's input signature: every attribute the
    // shader reads must have an element.
    detail::linkedProgram& program = state->Program(shader.name, shader.serial, 0, 0);
    // A vertex shader that will not link alone fails here with the link log, before its attributes
    // are looked at.
    if (!program.program)
        return Fail(kShaderLinkFailed, program.log);
    GLint attributes = 0;
    glGetProgramiv(program.program, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint i = 0; i < attributes; ++i)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program.program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // Built-in inputs such as gl_VertexID can be listed as active but have no location, so no
        // element has to feed them.
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        const GLint location = glGetAttribLocation(program.program, name);
        // With 2 elements, locations 0 and 1 are provided, and an attribute at location 2 is
        // refused. Elements the shader does not read are allowed.
        if (location < 0 || static_cast<uint32_t>(location) >= count)
            return Fail(kInvalidArgument, std::string("the vertex shader reads ") + name + " at location " +
                                              std::to_string(location) +
                                              ", which the layout does not provide");
    }

    ClearGLErrors();
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    if (Status status = CheckGL("creating an input layout"); Failed(status))
    {
        glDeleteVertexArrays(1, &vertexArray);
        return status;
    }
    // The vertex array is still blank at this point; the resolved offsets and formats travel with
    // it in the layout.
    layout.reset(new InputLayout(state, std::move(resolved), vertexArray));
    return kOk;
}

// Returns the opener's own reason after the path, so the caller can show which file failed and
// why.
Status ReadFileToBlob(const std::string& path, std::string& contents)
{
    std::string reason;
    if (platform::ReadDataFile(path, platform::kShaderDataFile, contents, &reason) !=
        platform::DataFileStatus::Ok)
        return Fail(kFileReadFailed, path + ": " + reason);
    return kOk;
}

} // namespace gpu
