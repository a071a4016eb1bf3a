#pragma once
// How long this process has run, as the system counts it.
#include <optional>

namespace platform
{

// Milliseconds from the system's start of this process (its exec, before the dynamic
// loader ran) to now, in the kernel's clock-tick steps (10 ms); nothing when the system
// does not say.
std::optional<double> MillisecondsSinceProcessStart();

} // namespace platform
