#pragma once
// Internal to the GPU layer: what the device, its context, its swap chain and every
// object share. The GL context lives here; objects hold this state, not the device, so
// that letting go of the device ends the context at a known moment while objects that
// are still held merely become inert.
#include "platform/gpu/types.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gpu::detail
{

enum class glObject
{
    Buffer,
    Texture,
    Framebuffer,
    VertexArray,
    Sampler,
    Shader,
    ShaderSerial, // not a GL name: forget every program linked from that shader
};

// A uniform block of a linked program: where it is bound and how many bytes it reads.
struct programBlock
{
    GLuint binding;
    GLint size;
};

struct linkedProgram
{
    GLuint program = 0; // 0: the link failed; the pair is not drawn
    std::vector<programBlock> blocks;
    std::string log;
    bool reported = false; // a failed link is reported at its first draw only
};

// Uniform blocks and samplers find their slot from the digits that end their name
// ("Transform" and "t0" are slot 0, "Params1" slot 1). Vertex-stage blocks take the
// bindings 0-7, pixel-stage blocks 8-15, so the two stages' slots stay apart.
constexpr GLuint kPixelBlockBindingBase = kConstantBufferSlots;

class DeviceState
{
public:
    DeviceState(SDL_Window* window, SDL_GLContext context);
    DeviceState(const DeviceState&) = delete;
    DeviceState& operator=(const DeviceState&) = delete;

    // Whether GL may be called now: the context exists, SDL still runs, and this is the
    // device's thread. Makes the context current when it is not.
    bool Enter();
    bool Alive() const { return alive; }

    uint64_t NextSerial() { return ++serial; }

    // From any thread: deletes now on the device's thread, else at the next Enter there.
    void Delete(glObject kind, uint64_t name);

    // The program that links the two stages, linked and set up on first use. Vertex-only
    // programs (ps 0) serve pixel-less draws and the check of input layouts.
    linkedProgram& Program(GLuint vs, uint64_t vsSerial, GLuint ps, uint64_t psSerial);

    // Sets the GL state that holds for the device's whole life (depth 0 to 1, signed
    // read-backs, no sRGB, packed rows); again after other code may have changed it.
    void ApplyDeviceDefaults();

    // Bumped by anything that changes GL state behind the context's back (the present
    // blit); the context then sends all of its state again.
    uint64_t stateEpoch = 0;

    // Deletes everything and the context. Objects still held afterwards are inert.
    void Destroy();

    SDL_Window* const window;
    const SDL_GLContext context;

    // Device-wide objects that stand in where Direct3D has defaults.
    GLuint drawFramebuffer = 0;   // the bound targets are attached here
    GLuint readFramebuffer = 0;   // read-backs and the present blit
    GLuint emptyVertexArray = 0;  // draws without an input layout
    GLuint zeroUniformBuffer = 0; // null constant buffers read zeros
    GLint zeroUniformBufferSize = 0;
    GLuint blackTexture = 0;   // null shader resources sample (0, 0, 0, 0)
    GLuint defaultSampler = 0; // null samplers: linear, clamp

private:
    void DeleteNow(glObject kind, uint64_t name);
    void DrainDeletions();

    std::thread::id owner;
    bool alive = true;
    uint64_t serial = 0;

    std::mutex pendingLock;
    std::vector<std::pair<glObject, uint64_t>> pending;
    std::atomic<bool> hasPending{false};

    std::map<std::pair<uint64_t, uint64_t>, linkedProgram> programs;
};

// Sends a text to the diagnostic handler (stderr when none is set).
void Diagnose(const std::string& text);

// Empties GL's error flags.
void ClearGLErrors();

// kOk, or the first GL error since the last check as a status whose text names `what`.
Status CheckGL(const std::string& what);

// The slot number that ends a name: "t2" is 2, "Transform" is 0.
uint32_t TrailingSlot(const std::string& name);

struct glTextureFormat
{
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    bool depth = false;
};

// False for formats that are not texture formats.
bool TextureFormat(Format format, glTextureFormat& out);

// Validates a texture description and makes its GL texture; `initialData` is top row
// first. Needs the context entered.
Status AllocateTexture(const Texture2DDesc& desc, const void* initialData, GLuint& name);

// Components and bytes of a vertex element format; 0 for formats that are not vertex data.
int VertexComponents(Format format);
uint32_t VertexBytes(Format format);

} // namespace gpu::detail
