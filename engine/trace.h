#pragma once
// The program's single error-reporting path.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Categories echoed to the console for levels 1 and 2; holds "sound" at start.
extern std::vector<std::string> traceConsoleChannels;

// The two console streams of the echo: [0] for level 1 and unexpected levels, [1] for
// level 2. Nothing sets them, so levels 1 and 2 normally only write their files.
extern std::FILE* traceConsoleHandles[2];

// Appends `message` as a line to GameData/Logs/<category>/Trace_*.log (the folder is
// never created; a missing one writes nothing) and, for level 0, shows it in a modal
// box titled "ERROR" unless a box with the same text was shown before in this run (since
// the box presenter was last replaced).
void Trace(int level, const std::string& message, const std::string& category);

// Every text counts as not shown again (tests that each expect their boxes).
void ForgetShownReports();

// Trace with "\n\nError: " and the status text appended for a failing status (not 0).
// Only level 0 reports.
void TraceHResult(int level, const std::string& message, const std::string& category, int32_t status);

// The log file a report of `level` in `category` goes to.
std::string TraceLogPath(int level, const std::string& category);

// A thread that must not show boxes (the level loader) installs a diverter: while it is
// set on that thread, every Trace call there is handed to it instead.
using TraceDiverter = std::function<void(int level, const std::string& message, const std::string& category)>;
void SetThreadTraceDiverter(TraceDiverter diverter);
