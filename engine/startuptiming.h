#pragma once
// The program's start-up figure: how long after the process started its first frame was
// presented. Asked for through the environment, so that a measuring script needs no
// screenshots:
//   POLVANE_FIRST_FRAME=1      prints "first frame presented <ms> ms after the process
//                              started" once, on standard output
//   POLVANE_FIRST_FRAME=quit   prints it and ends the run there, as a quit does
// tools/startup-time runs the Release program so a few times and gives the median.
#include <string>

// What POLVANE_FIRST_FRAME asks for.
enum class firstFrameWatch
{
    None,
    Report,
    ReportAndQuit
};
firstFrameWatch FirstFrameWatchFromEnvironment(const char* value);

// The line printed for a first frame `ms` after the start.
std::string FirstFrameLine(double ms);

// Installs the watch POLVANE_FIRST_FRAME asks for on the system manager's presented frames.
void WatchFirstFrame();
