/*
 * Pairs the status codes with their base texts and feeds them to the platform's status table.
 * RegisterStatusTexts enters the plain texts, and Fail registers a fuller one for a single code as
 * it returns that code.
 */
#include "platform/gpu/status.h"

#include "platform/status/statustext.h"

namespace gpu
{
namespace
{

struct statusEntry
{
    Status code;
    const char* text;
};

// The texts have no closing full stop, since Fail continues them with either a full stop or a
// colon and the detail.
constexpr statusEntry kTexts[] = {
    {kInvalidArgument, "An argument given to the GPU layer is invalid"},
    {kUnsupported, "The OpenGL driver lacks a feature the GPU layer needs"},
    {kContextCreationFailed, "The OpenGL context could not be created"},
    {kOutOfMemory, "The GPU is out of memory"},
    {kGLCallFailed, "An OpenGL call failed"},
    {kIncompleteFramebuffer, "The render target cannot be drawn into"},
    {kShaderCompileFailed, "The shader did not compile"},
    {kShaderLinkFailed, "The shader stages did not link"},
    {kMapFailed, "The buffer could not be mapped for writing"},
    {kFileReadFailed, "The file could not be read"},
    {kWindowSystemFailed, "The window system refused the request"},
    {kDeviceLost, "The GPU device no longer exists"},
};

const char* BaseText(Status code)
{
    for (const statusEntry& e : kTexts)
        if (e.code == code)
            return e.text;
    return "The GPU layer failed";
}

} // namespace

void RegisterStatusTexts()
{
    for (const statusEntry& e : kTexts)
        platform::RegisterStatusText(e.code, std::string(e.text) + ".");
}

Status Fail(Status code, const std::string& detail)
{
    std::string text = BaseText(code);
    // Registering even without a detail keeps an earlier failure's detail from being shown for
    // this one.
    text += detail.empty() ? "." : ": " + detail;
    platform::RegisterStatusText(code, std::move(text));
    return code;
}

} // namespace gpu
