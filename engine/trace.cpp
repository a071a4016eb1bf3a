#include "engine/trace.h"

#include "platform/fs/datapath.h"
#include "platform/report/report.h"
#include "platform/status/statustext.h"
#include "platform/window/messagebox.h"

#include <algorithm>

std::vector<std::string> traceConsoleChannels = {"sound"};
std::FILE* traceConsoleHandles[2] = {nullptr, nullptr};

namespace
{

thread_local TraceDiverter threadDiverter;

// The platform layers report through the log wherever the log is linked in.
[[maybe_unused]] const bool platformReportsTraced = (platform::SetReportSink(&Trace), true);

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
        platform::ShowMessageBox(text, "ERROR");
    else if (!echoed)
        return;
    else if (level == 1)
        WriteConsole(traceConsoleHandles[0], text);
    else if (level == 2)
        WriteConsole(traceConsoleHandles[1], text);
    else
        WriteConsole(traceConsoleHandles[0], "Trace Given Incorrect Lvl");
}

void TraceHResult(int level, const std::string& message, const std::string& category, int32_t status)
{
    std::string text = message;
    if (status != 0)
        text += "\n\nError: " + platform::StatusText(status);
    if (level == 0)
        Trace(0, text, category);
}
