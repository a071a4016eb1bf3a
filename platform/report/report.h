#pragma once
// Reports from the platform layers (a refused data file, a sound bank's problem). The
// engine's trace log installs itself as the sink when it is linked; without a sink the
// text goes to stderr, so nothing reported here is ever lost or blocks.
#include <functional>
#include <string>

namespace platform
{

// `level` and `category` mean what they mean to the engine's log (0 is an error).
using ReportSink = std::function<void(int level, const std::string& message, const std::string& category)>;

// Replaces the sink; an empty one restores the stderr sink.
void SetReportSink(ReportSink sink);

void Report(int level, const std::string& message, const std::string& category);

} // namespace platform
