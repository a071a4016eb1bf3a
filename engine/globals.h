#pragma once
// Process-wide state that the system manager owns and every subsystem reads.
#include <atomic>
#include <cstdint>
#include <functional>

// Set while the game is paused: pausable systems stand still and the systems see the
// current overlay's entities together with the level's.
extern bool isPaused;

// The space whose entities the systems see: 0, and 1 (the loading screen) while a level loads.
extern int currentSpace;

// Set by whichever system finished drawing a frame; the main loop presents once and clears it.
extern bool frameRendered;

// The system manager's states, in their stored values.
enum class managerState : int32_t
{
    Start = 0,
    Loading = 1,
    Running = 2,
    LevelChangeRequested = 3
};

// The live manager's state, for code below the manager (membership refresh, set-up code).
// Running when no manager exists, since then nothing is starting or loading.
managerState CurrentManagerState();

// The manager publishes its state here while it exists (null withdraws it).
void SetManagerStateSource(const std::atomic<managerState>* state);

// Whether the program was started with --editor. The command line installs its query at
// start-up; until then the answer is no.
bool EditorOptionSet();
void SetEditorOptionQuery(std::function<bool()> query);
