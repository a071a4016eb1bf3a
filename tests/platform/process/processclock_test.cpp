#include "platform/process/processclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ProcessClock, TheTimeSinceTheProcessStartedGrowsWithTheClock)
{
    const std::optional<double> before = platform::MillisecondsSinceProcessStart();
    ASSERT_TRUE(before.has_value());
    // The start is counted in clock ticks, so it may lie up to one tick after the exec.
    EXPECT_GT(*before, -10.0);
    EXPECT_LT(*before, 3'600'000.0); // no test process has run for an hour
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::optional<double> after = platform::MillisecondsSinceProcessStart();
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(*after - *before, 29.0);
    EXPECT_LT(*after - *before, 5'000.0);
}
