#pragma once
// The engine: runs the main loop until the running flag drops, then shuts the systems
// down, releases what they hold while their contexts still exist, and saves the window
// placement.
#include <functional>
#include <memory>

class systemManager;

class engine
{
public:
    // The whole life of the engine. A second engine is refused with a report.
    static void Run();

    // The live engine, or null (the input pump clears `running` through it).
    static engine* Instance();

    // Sets `running` and builds the system manager (unless one exists, which is
    // reported), then initialises every system in name order.
    engine();
    ~engine();
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    bool running = false;

private:
    std::unique_ptr<systemManager> ownedManager;
};

// Work that must run at exit after the systems' Shutdown and before they are deleted, while
// the GL context and the sound engine still exist: emptying the registries that hold GPU or
// sound objects. Run in registration order, after the entities of every space are deleted
// and the archetype cache is emptied.
void AddShutdownRelease(std::function<void()> release);

// What the run hands to the manager's Shutdown: every space's entities are deleted, the
// archetype cache is emptied, then the registered releases run. Also for tests that drive
// a manager of their own.
void ReleaseSharedObjects();

// Writes GameData/properties.json: the window's outer size and restored position.
void SaveWindowProperties();
