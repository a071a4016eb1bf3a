// The program: the command line, the main window, the engine's run, and the exit code.
#include "engine/cmdlineparser.h"
#include "engine/engine.h"
#include "engine/globals.h"
#include "engine/mainwindow.h"
#include "engine/startuptiming.h"
#include "platform/window/window.h"

#include <imgui.h>

int main(int argc, char** argv)
{
    CmdLineParser::Parse(CmdLineParser::JoinArguments(argc, argv));
    SetEditorOptionQuery([] { return CmdLineParser::editorOption.flag; });
    WatchFirstFrame();

    // The editor's UI reads its input from the window procedure in every mode.
    ImGui::CreateContext();

    int exitCode = 0;
    if (CreateMainWindow())
        engine::Run();
    else
        exitCode = 1;

    ImGui::DestroyContext();
    platform::CloseMainWindow();
    return exitCode;
}
