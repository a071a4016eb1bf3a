#pragma once
// The owner of every system: it registers them in the game and editor lists, steps the
// active list by each system's own clock, loads the overlays at start and the current
// level on request, delivers broadcast messages and shuts the systems down in order.
#include "engine/entitysystem.h"
#include "engine/globals.h"
#include "engine/message.h"

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class systemManager
{
public:
    // Builds and registers every system; the editor list is active from the start with
    // `editor`, else the game list. Only one manager may exist at a time.
    explicit systemManager(bool editor);
    ~systemManager();
    systemManager(const systemManager&) = delete;
    systemManager& operator=(const systemManager&) = delete;

    // The live manager, or null.
    static systemManager* Instance();

    // One main-loop iteration: the first loads the overlays, a pending request loads the
    // current level, otherwise the active systems tick and a finished frame is presented.
    void Update();
    // How long from now until the next tick of a system of the active list that has a
    // rate, at the clock its systems read (0 when one is due, or none has a rate).
    // Systems without a rate tick with every iteration; a paused pausable one is never
    // due. The main loop idles for this long, or until a window message arrives.
    int64_t NanosecondsToNextTick() const;

    // Hands the message to every system of the active list in list order; dropped when no
    // manager exists or the message is gone.
    static void BroadcastMessage(std::weak_ptr<message> m);
    // The same for a message the caller holds (every contact of every step comes this
    // way), without the round trip through a weak pointer.
    template <typename T> static void BroadcastMessage(const std::shared_ptr<T>& m) { Deliver(m); }

    // Init on every registered system, in name order ("Graphics System" first).
    void InitSystems();
    // InitSpace on every registered system, in name order.
    void InitSpace(int space);
    // On the active list: UnloadSpace, then UnloadEntity for each member of the space.
    void UnloadSpace(int space);
    // Requests the named level; acts only while Running, so a second request before the
    // load is dropped.
    void ChangeLevel(const std::string& name);
    // Re-tests the entity's membership on the active list after its components changed.
    void UpdateEntityMembership(entity* e);
    // The system registered under the name, or null; never registers anything.
    entitySystem* GetSystem(std::string_view name) const;
    // A list switch request (0 game, 1 editor): the current level is reloaded and the
    // requested list becomes active during that load.
    void RequestSystemList(int list);

    // The load of the current level into space 0 (the state is Loading throughout):
    // unload and clear space 0, read the level, switch to the requested list, set it up,
    // then Running.
    void levelLoadSequence();

    // Unloads space 0, shuts every system down in name order, runs `beforeDeletion`
    // (while every system and the contexts they own still exist), deletes the systems in
    // name order and closes the level list.
    void Shutdown(const std::function<void()>& beforeDeletion = {});

    std::string currentLevel = "SplashScreen";
    std::string previousLevel = "SplashScreen";
    std::atomic<managerState> state{managerState::Start};
    int activeList = 0;
    int requestedList = 0;
    // Iterated in byte order of the names; owns the top-level systems.
    std::map<std::string, std::unique_ptr<entitySystem>, std::less<>> systemsByName;
    std::vector<entitySystem*> gameSystems;
    std::vector<entitySystem*> editorSystems;
    const std::array<std::vector<entitySystem*>*, 2> systemLists{&gameSystems, &editorSystems};

private:
    static void Deliver(const std::shared_ptr<message>& m);
    void Register(const std::string& name, std::unique_ptr<entitySystem> system, bool game, bool editor);
    void RunTicks();
    void LoadCurrentLevel();
    std::vector<entitySystem*>& ActiveList() const;
};

// The four story levels, which the level source may read on a worker thread.
bool IsStoryLevel(const std::string& name);

// What presents a finished frame (the swap chain's Present with no sync interval and no
// flags); installed by the graphics layer. Without one a finished frame is only cleared.
void SetPresentHook(std::function<void()> present);

// Called after each presented frame; the program's start-up timing watches for the first.
void SetPresentedObserver(std::function<void()> observer);
