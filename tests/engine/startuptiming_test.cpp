/*
 * Checks how an environment variable's value chooses the first-frame watch and how the elapsed
 * time is worded.
 */
#include "engine/startuptiming.h"

#include <gtest/gtest.h>

TEST(StartupTiming, TheVariableAsksForNothingAReportOrAReportAndAQuit)
{
    struct row
    {
        const char* value;
        firstFrameWatch watch;
    };
    // The match is exact: "quit" also quits, while "QUIT", like "yes", only reports. Unset, empty
    // and "0" ask for nothing.
    const row rows[] = {{nullptr, firstFrameWatch::None}, {"", firstFrameWatch::None},
                        {"0", firstFrameWatch::None},     {"1", firstFrameWatch::Report},
                        {"yes", firstFrameWatch::Report}, {"quit", firstFrameWatch::ReportAndQuit},
                        {"QUIT", firstFrameWatch::Report}};
    for (const row& r : rows)
        EXPECT_EQ(FirstFrameWatchFromEnvironment(r.value), r.watch) << (r.value ? r.value : "(unset)");
}

TEST(StartupTiming, TheLineNamesTheWholeMilliseconds)
{
    // The fraction is dropped from the text: 412.4 appears as 412.
    EXPECT_EQ(FirstFrameLine(412.4), "first frame presented 412 ms after the process started");
}
