/*
 * Passes each report to the installed sink, or to stderr when there is none.
 */
#include "platform/report/report.h"

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{

std::mutex sinkLock;
ReportSink& Sink()
{
    static ReportSink sink;
    return sink;
}

} // namespace

void SetReportSink(ReportSink sink)
{
    std::lock_guard guard(sinkLock);
    Sink() = std::move(sink);
}

void Report(int level, const std::string& message, const std::string& category)
{
    // Copied under the lock but called outside it, so a sink may itself call Report or
    // SetReportSink without deadlock.
    ReportSink sink;
    {
        std::lock_guard guard(sinkLock);
        sink = Sink();
    }
    if (sink)
        sink(level, message, category);
    else
        std::fprintf(stderr, "%s: %s\n", category.c_str(), message.c_str());
}

} // namespace platform
