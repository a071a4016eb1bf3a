#pragma once
// The failures the GPU layer returns. Each has a text registered with the platform's
// status table, so that TraceHResult prints it; a failure that has more to say (a GL
// error, a GLSL log, an SDL message) carries that detail in its text until the next
// failure of the same code.
#include "platform/gpu/types.h"

#include <string>

namespace gpu
{

constexpr Status kOk = 0;
constexpr Status kInvalidArgument = static_cast<int32_t>(0x8A500001u);
constexpr Status kUnsupported = static_cast<int32_t>(0x8A500002u);
constexpr Status kContextCreationFailed = static_cast<int32_t>(0x8A500003u);
constexpr Status kOutOfMemory = static_cast<int32_t>(0x8A500004u);
constexpr Status kGLCallFailed = static_cast<int32_t>(0x8A500005u);
constexpr Status kIncompleteFramebuffer = static_cast<int32_t>(0x8A500006u);
constexpr Status kShaderCompileFailed = static_cast<int32_t>(0x8A500007u);
constexpr Status kShaderLinkFailed = static_cast<int32_t>(0x8A500008u);
constexpr Status kMapFailed = static_cast<int32_t>(0x8A500009u);
constexpr Status kFileReadFailed = static_cast<int32_t>(0x8A50000Au);
constexpr Status kWindowSystemFailed = static_cast<int32_t>(0x8A50000Bu);
constexpr Status kDeviceLost = static_cast<int32_t>(0x8A50000Cu);

// Registers the base text of every code above; safe to call more than once.
void RegisterStatusTexts();

// Registers "<base text>: <detail>" (or the base text alone) as the code's text and
// returns the code.
Status Fail(Status code, const std::string& detail = {});

} // namespace gpu
