/*
 * Times the first presented frame when the environment asks for it. WatchFirstFrame hands the
 * system manager an observer that prints the line and may stop the engine; installed after a frame
 * was already presented, it would time a later one.
 */
#include "engine/startuptiming.h"

#include "engine/engine.h"
#include "engine/systemmanager.h"
#include "platform/process/processclock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

firstFrameWatch FirstFrameWatchFromEnvironment(const char* value)
{
    // Apart from these and "quit", every value just reports, so "yes" acts like "1".
    if (!value || !*value || std::strcmp(value, "0") == 0)
        return firstFrameWatch::None;
    return std::strcmp(value, "quit") == 0 ? firstFrameWatch::ReportAndQuit : firstFrameWatch::Report;
}

std::string FirstFrameLine(double ms)
{
    char line[96];
    std::snprintf(line, sizeof line, "first frame presented %.0f ms after the process started", ms);
    return line;
}

void WatchFirstFrame()
{
    const firstFrameWatch watch = FirstFrameWatchFromEnvironment(std::getenv("POLVANE_FIRST_FRAME"));
    if (watch == firstFrameWatch::None)
        return;
    SetPresentedObserver(
        [watch, reported = false]() mutable
        {
            // The observer stays installed after the report, so the flag it carries makes later
            // frames return at once.
            if (reported)
                return;
            reported = true;
            const std::optional<double> ms = platform::MillisecondsSinceProcessStart();
            std::printf("%s\n", ms ? FirstFrameLine(*ms).c_str()
                                   : "first frame presented; the start time is unknown");
            std::fflush(stdout);
            if (watch == firstFrameWatch::ReportAndQuit)
                if (engine* e = engine::Instance())
                    e->running = false;
        });
}
