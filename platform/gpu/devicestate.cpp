/*
 * Holds what the device and its objects share: the GL context and its owning thread, the cache of
 * linked programs, deletions waiting for that thread, and the diagnostic and error helpers. GL
 * work starts with Enter, which makes the context current and carries out waiting deletions.
 * Objects released on another thread are queued under a lock, and the owner deletes them at its
 * next Enter. Programs are linked on first request, get their block and sampler slots from the
 * names in the shader, and stay cached until one of their shaders goes or Destroy ends the
 * context.
 */
#include "platform/gpu/devicestate.h"

#include "platform/gpu/device.h"
#include "platform/gpu/status.h"

#include <cctype>
#include <cstdio>
#include <functional>

namespace gpu
{
namespace
{

// A local static is built on first use, so diagnostics work even from another file's static
// initialisers.
std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

// Read or replaced only while HandlerLock is held.
std::function<void(const std::string&)>& Handler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

const char* GLErrorName(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "an unknown GL error";
    }
}

// Textures are made as GL_TEXTURE_2D, so these are the sampler types that get a unit assigned in
// Program.
bool IsSamplerType(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_INT_SAMPLER_2D || type == GL_UNSIGNED_INT_SAMPLER_2D;
}

} // namespace

void SetDiagnosticHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard guard(HandlerLock());
    Handler() = std::move(handler);
}

namespace detail
{

// The handler is copied under the lock and called outside it. A handler may therefore call
// SetDiagnosticHandler or cause another diagnostic without deadlocking.
void Diagnose(const std::string& text)
{
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard guard(HandlerLock());
        handler = Handler();
    }
    if (handler)
        handler(text);
    else
        std::fprintf(stderr, "gpu: %s\n", text.c_str());
}

// GL may hold several error flags at once and each call returns one, hence the loop. A context
// must be current.
void ClearGLErrors()
{
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

// Reads the flags until none is left but reports the first one. Stopping early would leave the
// others to be blamed on a later operation.
Status CheckGL(const std::string& what)
{
    GLenum first = GL_NO_ERROR;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (first == GL_NO_ERROR)
            first = e;
    if (first == GL_NO_ERROR)
        return kOk;
    if (first == GL_OUT_OF_MEMORY)
        return Fail(kOutOfMemory, what);
    return Fail(kGLCallFailed, what + " (" + GLErrorName(first) + ")");
}

// Walks back over the digits at the end: "Light12" gives 12. No digits gives 0, and so do more
// than four, which also keeps the conversion from overflowing.
uint32_t TrailingSlot(const std::string& name)
{
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1])))
        --start;
    if (start == name.size() || name.size() - start > 4)
        return 0;
    return static_cast<uint32_t>(std::stoul(name.substr(start)));
}

bool TextureFormat(Format format, glTextureFormat& out)
{
    switch (format)
    {
    case Format::RGBA8_UNORM:
        out = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
        return true;
    case Format::RGBA16_SNORM:
        out = {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT, false};
        return true;
    case Format::D32_FLOAT:
        out = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, true};
        return true;
    default:
        return false;
    }
}

// 0 means the format is not vertex data; CreateInputLayout refuses an element on that answer.
int VertexComponents(Format format)
{
    switch (format)
    {
    case Format::RGBA32_FLOAT:
        return 4;
    case Format::RG32_FLOAT:
        return 2;
    default:
        return 0;
    }
}

// Each component is a 4-byte float, so RG32_FLOAT takes 8 bytes and RGBA32_FLOAT takes 16.
uint32_t VertexBytes(Format format)
{
    return static_cast<uint32_t>(VertexComponents(format)) * 4u;
}

DeviceState::DeviceState(SDL_Window* window, SDL_GLContext context)
    : window(window), context(context), owner(std::this_thread::get_id())
{
}

// Has to succeed before any GL call on this state. False means the device was destroyed, this is
// not the owning thread, or the context cannot be made current.
bool DeviceState::Enter()
{
    // After SDL has shut down, its windows and contexts are gone with it.
    if (!alive || std::this_thread::get_id() != owner || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    if (SDL_GL_GetCurrentContext() != context && SDL_GL_MakeCurrent(window, context) != 0)
        return false;
    // The flag avoids taking the lock on each entry. The acquire load pairs with the release store
    // in Delete.
    if (hasPending.load(std::memory_order_acquire))
        DrainDeletions();
    return true;
}

void DeviceState::Delete(glObject kind, uint64_t name)
{
    // Name 0 stands for no object in GL, so there is nothing to delete.
    if (!alive || (name == 0 && kind != glObject::ShaderSerial))
        return;
    if (std::this_thread::get_id() != owner)
    {
        // GL calls need the context, which belongs to the owner's thread. The release waits in the
        // queue until the owner enters again.
        std::lock_guard guard(pendingLock);
        pending.emplace_back(kind, name);
        hasPending.store(true, std::memory_order_release);
        return;
    }
    if (Enter())
        DeleteNow(kind, name);
}

void DeviceState::DrainDeletions()
{
    std::vector<std::pair<glObject, uint64_t>> work;
    {
        std::lock_guard guard(pendingLock);
        // Swapping empties the queue in one step, so the GL calls run without the lock and other
        // threads can go on queueing. The flag is cleared under the same lock; a deletion added
        // afterwards sets it again and is not missed.
        work.swap(pending);
        hasPending.store(false, std::memory_order_release);
    }
    for (const auto& [kind, name] : work)
        DeleteNow(kind, name);
}

void DeviceState::DeleteNow(glObject kind, uint64_t serialOrName)
{
    GLuint name = static_cast<GLuint>(serialOrName);
    switch (kind)
    {
    case glObject::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case glObject::Texture:
        glDeleteTextures(1, &name);
        break;
    case glObject::Framebuffer:
        glDeleteFramebuffers(1, &name);
        break;
    case glObject::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    case glObject::Sampler:
        glDeleteSamplers(1, &name);
        break;
    case glObject::Shader:
        glDeleteShader(name);
        break;
    // A shader's end also ends the programs linked from it. With cached pairs (3, 0), (3, 7) and
    // (5, 7), serial 7 removes the last two. A failed link has no program to delete, and GL
    // ignores name 0.
    case glObject::ShaderSerial:
        for (auto it = programs.begin(); it != programs.end();)
        {
            if (it->first.first == serialOrName || it->first.second == serialOrName)
            {
                glDeleteProgram(it->second.program);
                it = programs.erase(it);
            }
            else
                ++it;
        }
        break;
    }
}

linkedProgram& DeviceState::Program(GLuint vs, uint64_t vsSerial, GLuint ps, uint64_t psSerial)
{
    // Serials form the key because GL reuses names. Without a pixel shader its serial counts as 0,
    // whatever was passed.
    auto key = std::make_pair(vsSerial, ps ? psSerial : 0);
    if (auto it = programs.find(key); it != programs.end())
        return it->second;

    // The entry goes in before linking, so a failed pair is remembered with its log and not linked
    // again at each request.
    linkedProgram& entry = programs[key];
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    if (ps)
        glAttachShader(program, ps);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        log.resize(std::char_traits<char>::length(log.c_str()));
        entry.log = log.empty() ? "no log" : log;
        glDeleteProgram(program);
        return entry;
    }
    entry.program = program;

    GLint blockCount = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
    for (GLint i = 0; i < blockCount; ++i)
    {
        char name[256] = {};
        glGetActiveUniformBlockName(program, static_cast<GLuint>(i), sizeof name, nullptr, name);
        GLint byVertexStage = 0, size = 0;
        glGetActiveUniformBlockiv(program, static_cast<GLuint>(i),
                                  GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, &byVertexStage);
        glGetActiveUniformBlockiv(program, static_cast<GLuint>(i), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        uint32_t slot = TrailingSlot(name);
        if (slot >= kConstantBufferSlots)
        {
            Diagnose(std::string("uniform block ") + name +
                     " names a constant buffer slot past the last one");
            continue;
        }
        // Both stages number their slots from 0 while GL has one set of binding points, so
        // pixel-stage blocks are moved up by a fixed base. "Params1" binds at 1 if the vertex
        // stage reads it, otherwise at the base plus 1. A block read by both stages counts as a
        // vertex one.
        GLuint binding = byVertexStage ? slot : kPixelBlockBindingBase + slot;
        glUniformBlockBinding(program, static_cast<GLuint>(i), binding);
        entry.blocks.push_back({binding, size});
    }

    // In GL 3.3, glUniform1i writes to the program in use. The new program is therefore made
    // current for a moment and the previous one put back, so that linking in the middle of a frame
    // does not change the caller's.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(program);
    GLint uniformCount = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i)
    {
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        if (!IsSamplerType(type))
            continue;
        uint32_t unit = TrailingSlot(name);
        if (unit >= kShaderResourceSlots)
        {
            Diagnose(std::string("sampler ") + name + " names a shader resource slot past the last one");
            continue;
        }
        glUniform1i(glGetUniformLocation(program, name), static_cast<GLint>(unit));
    }
    glUseProgram(static_cast<GLuint>(previous));
    return entry;
}

void DeviceState::ApplyDeviceDefaults()
{
    // Gives clip-space depth the 0 to 1 range of Direct3D instead of GL's -1 to 1, and keeps the
    // origin at the lower left.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glClampColor(GL_CLAMP_READ_COLOR, GL_FALSE);
    glDisable(GL_FRAMEBUFFER_SRGB);
    // GL assumes rows padded to 4 bytes by default. These settings make uploads and read-backs
    // tightly packed, which the texture code relies on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void DeviceState::Destroy()
{
    // Makes a second call harmless.
    if (!alive)
        return;
    // When the context cannot be entered, for instance after SDL has shut down, the GL deletions
    // are skipped and just the bookkeeping below is done.
    if (Enter())
    {
        DrainDeletions();
        for (auto& [key, entry] : programs)
            if (entry.program)
                glDeleteProgram(entry.program);
        glDeleteFramebuffers(1, &drawFramebuffer);
        glDeleteFramebuffers(1, &readFramebuffer);
        glDeleteVertexArrays(1, &emptyVertexArray);
        glDeleteBuffers(1, &zeroUniformBuffer);
        glDeleteTextures(1, &blackTexture);
        glDeleteSamplers(1, &defaultSampler);
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    programs.clear();
    // Set last because Enter refuses a state that is not alive. From here on, objects still
    // holding the state release themselves without touching GL.
    alive = false;
}

} // namespace detail
} // namespace gpu
