#include "engine/startuptiming.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(StartupTiming, TheVariableAsksForNothingAReportOrAReportAndAQuit)
{
    struct row
    {
        const char* value;
        firstFrameWatch watch;
    };
    const row rows[] = {{nullptr, firstFrameWatch::None}, {"", firstFrameWatch::None},
                        {"0", firstFrameWatch::None},     {"1", firstFrameWatch::Report},
                        {"yes", firstFrameWatch::Report}, {"quit", firstFrameWatch::ReportAndQuit},
                        {"QUIT", firstFrameWatch::Report}};
    for (const row& r : rows)
        EXPECT_EQ(FirstFrameWatchFromEnvironment(r.value), r.watch) << (r.value ? r.value : "(unset)");
}

TEST(StartupTiming, TheTimeSinceTheProcessStartedGrowsWithTheClock)
{
    const std::optional<double> before = MillisecondsSinceProcessStart();
    ASSERT_TRUE(before.has_value());
    // The start is counted in clock ticks, so it may lie up to one tick after the exec.
    EXPECT_GT(*before, -10.0);
    EXPECT_LT(*before, 3'600'000.0); // no test process has run for an hour
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::optional<double> after = MillisecondsSinceProcessStart();
    ASSERT_TRUE(after.has_value());
    EXPECT_GE(*after - *before, 29.0);
    EXPECT_LT(*after - *before, 5'000.0);
}

TEST(StartupTiming, TheLineNamesTheWholeMilliseconds)
{
    EXPECT_EQ(FirstFrameLine(412.4), "first frame presented 412 ms after the process started");
}
