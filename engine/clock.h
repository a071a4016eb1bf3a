#pragma once
// The steady clock every system measures its time step with. Tests install a fake so that
// a simulated run gives exact tick counts.
#include <cstdint>
#include <functional>

// Nanoseconds of a monotonic clock; only differences mean anything.
int64_t SteadyClockNs();

// Replaces the clock for the whole process; an empty function brings the real one back.
void SetSteadyClockOverride(std::function<int64_t()> clock);
