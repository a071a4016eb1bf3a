/*
 * Reads the steady clock in nanoseconds, unless an installed function answers instead.
 */
#include "engine/clock.h"

#include <chrono>

namespace
{
// The function-local static is built on first use, so even static initialisers can read the clock.
std::function<int64_t()>& Override()
{
    static std::function<int64_t()> clock;
    return clock;
}
} // namespace

int64_t SteadyClockNs()
{
    if (const auto& clock = Override())
        return clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetSteadyClockOverride(std::function<int64_t()> clock)
{
    Override() = std::move(clock);
}
