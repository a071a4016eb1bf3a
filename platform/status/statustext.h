#pragma once
// Status codes of the platform layers with their texts, in the place of the system's
// error-message table. Zero means success; layers register the failures they return.
#include <cstdint>
#include <string>

namespace platform
{

void RegisterStatusText(int32_t status, std::string text);

// The registered text of a status, or "Unknown error 0x" and the code in upper-case
// hexadecimal when none was registered.
std::string StatusText(int32_t status);

} // namespace platform
