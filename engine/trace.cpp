#include "engine/trace.h"

#include "platform/fs/datapath.h"
#include "platform/report/report.h"
#include "platform/status/statustext.h"
#include "platform/window/messagebox.h"

#include <algorithm>
#include <mutex>
#include <set>

std::vector<std::string> traceConsoleChannels = {"sound"};
std::FILE* traceConsoleHandles[2] = {nullptr, nullptr};

namespace
{

thread_local TraceDiverter threadDiverter;

// The platform layers report through the log wherever the log is linked in.
[[maybe_unused]] const bool platformReportsTraced = (platform::SetReportSink(&Trace), true);

// The texts of the boxes shown so far in this run, through the presenter in place then.
std::mutex shownMutex;
std::set<std::string> shownTexts;
uint64_t shownPresenter = 0;

// A report repeated every step would otherwise raise a box every step and never let the
// player go on: each text is shown once per run, and every repeat is still logged. Boxes
// that go to a new presenter (a window, a test's capture) start afresh.
bool FirstShowing(const std::string& text)
{
    std::lock_guard guard(shownMutex);
    const uint64_t presenter = platform::MessageBoxPresenterChanges();
    if (presenter != shownPresenter)
    {
        shownPresenter = presenter;
        shownTexts.clear();
    }
    return shownTexts.insert(text).second;
}

const char* LogFileName(int level)
{
    switch (level)
    {
    case 0:
        return "Trace_Error.log";
    case 1:
        return "Trace_Debug.log";
    case 2:
        return "Trace_Verbose.log";
    default:
        return "Trace_Given_Incorect_Lvl.log";
    }
}

void WriteConsole(std::FILE* handle, const std::string& text)
{
    if (handle)
    {
        std::fputs(text.c_str(), handle);
        std::fflush(handle);
    }
}

} // namespace

std::string TraceLogPath(int level, const std::string& category)
{
    return "GameData/Logs/" + category + "/" + LogFileName(level);
}

void SetThreadTraceDiverter(TraceDiverter diverter)
{
    threadDiverter = std::move(diverter);
}

void Trace(int level, const std::string& message, const std::string& category)
{
    if (threadDiverter)
    {
        threadDiverter(level, message, category);
        return;
    }

    // Opening for append creates the file but never its folder.
    if (std::FILE* file = std::fopen(platform::ResolveDataPath(TraceLogPath(level, category)).c_str(), "a"))
    {
        std::fputs(message.c_str(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }

    const std::string text = message + "\n";
    const bool echoed = traceConsoleChannels.empty() ||
                        std::find(traceConsoleChannels.begin(), traceConsoleChannels.end(), category) !=
                            traceConsoleChannels.end();
    if (level == 0)
    {
        if (FirstShowing(text))
            platform::ShowMessageBox(text, "ERROR");
    }
    else if (!echoed)
        return;
    else if (level == 1)
        WriteConsole(traceConsoleHandles[0], text);
    else if (level == 2)
        WriteConsole(traceConsoleHandles[1], text);
    else
        WriteConsole(traceConsoleHandles[0], "Trace Given Incorrect Lvl");
}

void ForgetShownReports()
{
    std::lock_guard guard(shownMutex);
    shownTexts.clear();
}

void TraceHResult(int level, const std::string& message, const std::string& category, int32_t status)
{
    std::string text = message;
    if (status != 0)
        text += "\n\nError: " + platform::StatusText(status);
    if (level == 0)
        Trace(0, text, category);
}
