/*
 * Owns the systems, ticks them and carries the game from one level to the next. Register stores
 * each system by name and puts it in the game list, the editor list or both; Update then either
 * ticks the active list or loads a level, depending on the state. Ticks, messages and membership
 * changes go to the active list alone, while Init, InitSpace, ClearSpace and Shutdown go to every
 * registered system. ChangeLevel and RequestSystemList only record a request; the load itself runs
 * in a later Update.
 */
#include "engine/systemmanager.h"

#include "engine/clock.h"
#include "engine/systemmanagerlevels.h"
#include "engine/systems/animationparticlessystem.h"
#include "engine/systems/animationsfxsystem.h"
#include "engine/systems/animationsystem.h"
#include "engine/systems/buttonsystem.h"
#include "engine/systems/debugdrawsystem.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/graphicssystem.h"
#include "engine/systems/inputsystem.h"
#include "engine/systems/interactiveparticlessystem.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/systems/leveltransitionsystem.h"
#include "engine/systems/parentingsystem.h"
#include "engine/systems/particlesystem.h"
#include "engine/systems/positionalsoundsystem.h"
#include "engine/systems/soundsystem.h"

namespace
{
systemManager* liveManager = nullptr;

std::function<void()>& PresentHook()
{
    static std::function<void()> present;
    return present;
}

std::function<void()>& PresentedObserver()
{
    static std::function<void()> observer;
    return observer;
}
} // namespace

systemManager::systemManager(bool editor) : activeList(editor ? 1 : 0), requestedList(editor ? 1 : 0)
{
    liveManager = this;
    SetManagerStateSource(&state);

    constexpr bool G = true;
    constexpr bool E = true;
    // Registration order is the tick order within a list, so moving a line changes which system
    // runs first. The flags !G, E make a system editor-only, and G, !E game-only.
    Register("Graphics System", std::make_unique<graphicsSystem>(), G, E);
    if (editor)
        Register("levelEditorSystem", std::make_unique<levelEditorSystem>(), !G, E);
    Register("inputSystem", std::make_unique<inputSystem>(), !G, E);
    Register("gameSystem", std::make_unique<gameSystem>(), G, !E);
    Register("animationSystem", std::make_unique<animationSystem>(), G, E);
    Register("soundSystem", std::make_unique<soundSystem>(), G, !E);
    Register("positionalSoundSystem", std::make_unique<positionalSoundSystem>(), G, !E);
    Register("debugDrawSystem", std::make_unique<debugDrawSystem>(), G, E);
    Register("buttonSystem", std::make_unique<buttonSystem>(), G, !E);
    Register("particleSystem", std::make_unique<particleSystem>(), G, E);
    Register("parentingSystem", std::make_unique<parentingSystem>(), G, E);
    Register("animationSfxSystem", std::make_unique<animationSfxSystem>(), G, E);
    Register("animationParticlesSystem", std::make_unique<animationParticlesSystem>(), G, E);
    Register("interactiveParticlesSystem", std::make_unique<interactiveParticlesSystem>(), G, E);
    Register("levelTransitionSystem", std::make_unique<levelTransitionSystem>(), G, !E);
}

systemManager::~systemManager()
{
    // Systems left over (no Shutdown ran) still go in name order.
    for (auto& entry : systemsByName)
        entry.second.reset();
    if (liveManager == this)
    {
        liveManager = nullptr;
        SetManagerStateSource(nullptr);
    }
}

systemManager* systemManager::Instance()
{
    return liveManager;
}

void systemManager::Register(const std::string& name, std::unique_ptr<entitySystem> system, bool game,
                             bool editor)
{
    // Taken before the move, which empties system. Names must be unique: emplace keeps an existing
    // entry, while the lists would still receive the new pointer.
    entitySystem* raw = system.get();
    systemsByName.emplace(name, std::move(system));
    if (game)
        gameSystems.push_back(raw);
    if (editor)
        editorSystems.push_back(raw);
}

std::vector<entitySystem*>& systemManager::ActiveList() const
{
    return *systemLists[activeList == 1 ? 1 : 0];
}

void systemManager::Update()
{
    const managerState now = state.load();
    // Loading ticks too because a story level's load runs this loop from inside LoadLevel; without
    // that case the nested call would start another load.
    if (now == managerState::Loading || now == managerState::Running)
    {
        RunTicks();
        return;
    }
    if (now == managerState::Start)
    {
        // The list has to be open before a level can be loaded by name. The spaces above 0 are
        // filled here, at the start; later level changes reload space 0 only.
        Levels().OpenLevelList();
        for (int space = 1; space < spaceCount; ++space)
        {
            Levels().LoadLevel(space);
            InitSpace(space);
        }
    }
    LoadCurrentLevel();
}

void systemManager::RunTicks()
{
    for (entitySystem* system : ActiveList())
    {
        if (isPaused && system->pausable)
        {
            system->SkipTime();
            continue;
        }
        system->AccumulateTime();
        bool ticked = false;
        for (;;)
        {
            // A fixed step of 10 with 25 elapsed updates twice, calls EndUpdate once and carries 5
            // over to the next pass; without fixedStep the same 25 gives one update and is reset
            // to 0. Below one step nothing runs.
            if (system->stepNs != 0 && system->elapsedNs < system->stepNs)
            {
                if (ticked)
                    system->EndUpdate();
                break;
            }
            system->Update();
            system->UpdateEntities();
            system->PostUpdate();
            ticked = true;
            // Without a step a fixed-step system would never leave this loop.
            if (!system->fixedStep || system->stepNs == 0)
            {
                system->elapsedNs = 0;
                system->EndUpdate();
                break;
            }
            system->elapsedNs -= system->stepNs;
            if (system->elapsedNs < system->stepNs)
            {
                system->EndUpdate();
                break;
            }
        }
    }

    // Presenting waits until the whole list has ticked, so a pass presents at most once. The
    // observer runs only after a present hook has.
    if (frameRendered)
    {
        if (const auto& present = PresentHook())
        {
            present();
            if (const auto& observer = PresentedObserver())
                observer();
        }
        frameRendered = false;
    }
}

int64_t systemManager::NanosecondsToNextTick() const
{
    // Zero tells the caller not to wait: outside Running, the next Update has a level to load or a
    // loading screen to tick.
    if (state.load() != managerState::Running)
        return 0;
    const int64_t now = SteadyClockNs();
    int64_t soonest = -1;
    for (const entitySystem* system : ActiveList())
    {
        if (system->stepNs == 0 || (isPaused && system->pausable))
            continue;
        // What the next AccumulateTime would add, without its overflow care: a gap that
        // large is due at once anyway.
        const int64_t due = int64_t{system->stepNs} - system->elapsedNs - (now - system->lastTimeNs);
        // A step of 16 ms with 4 ms collected and 7 ms since the last reading is due in 5 ms.
        if (due <= 0)
            return 0;
        if (soonest < 0 || due < soonest)
            soonest = due;
    }
    return soonest < 0 ? 0 : soonest;
}

void systemManager::LoadCurrentLevel()
{
    // The visible space moves to 1 while space 0 is emptied and refilled, then back to 0 before
    // the new active list is told of the change.
    currentSpace = 1;
    state = managerState::Loading;
    levelLoadSequence();
    currentSpace = 0;
    for (entitySystem* system : ActiveList())
        system->OnEntityListChanged();
}

void systemManager::levelLoadSequence()
{
    // Systems let go of the entities before DeleteEntities frees them; the other way round they
    // could be left with dangling pointers. UnloadSpace works on the active list, so it must also
    // precede the switch below.
    UnloadSpace(0);
    for (auto& entry : systemsByName)
        entry.second->ClearSpace(0);
    Levels().DeleteEntities(0);
    // A story level is read on a worker while the old list keeps ticking the loading
    // screen, so the list switches once the level is read. No tick sees the difference
    // for other levels: entities are offered to every registered system either way.
    Levels().LoadLevel(0);
    activeList = requestedList == 1 ? 1 : 0;
    InitSpace(0);
    state = managerState::Running;
}

void systemManager::BroadcastMessage(std::weak_ptr<message> m)
{
    Deliver(m.lock());
}

void systemManager::Deliver(const std::shared_ptr<message>& m)
{
    systemManager* manager = Instance();
    if (!manager || !m)
        return;
    for (entitySystem* system : manager->ActiveList())
        system->ReceiveMessage(m);
}

void systemManager::InitSystems()
{
    for (auto& entry : systemsByName)
        entry.second->Init();
}

void systemManager::InitSpace(int space)
{
    for (auto& entry : systemsByName)
        entry.second->InitSpace(space);
}

void systemManager::UnloadSpace(int space)
{
    if (space < 0 || space >= spaceCount)
        return;
    for (entitySystem* system : ActiveList())
    {
        system->UnloadSpace(space);
        // Copied because UnloadEntity may take entities out of the list being walked.
        const std::vector<entity*> members = system->membersBySpace[space];
        for (entity* e : members)
            system->UnloadEntity(e);
    }
}

void systemManager::ChangeLevel(const std::string& name)
{
    if (state.load() != managerState::Running)
        return;
    previousLevel = currentLevel;
    Levels().SetCurrentLevelName(name);
    currentLevel = name;
    state = managerState::LevelChangeRequested;
}

void systemManager::UpdateEntityMembership(entity* e)
{
    for (entitySystem* system : ActiveList())
        system->RefreshEntity(e);
}

entitySystem* systemManager::GetSystem(std::string_view name) const
{
    auto it = systemsByName.find(name);
    return it == systemsByName.end() ? nullptr : it->second.get();
}

void systemManager::RequestSystemList(int list)
{
    requestedList = list == 1 ? 1 : 0;
    managerState expected = managerState::Running;
    // The exchange succeeds only from Running, so a start or load in progress is not disturbed;
    // levelLoadSequence still picks up the list stored above if it has not switched yet.
    state.compare_exchange_strong(expected, managerState::LevelChangeRequested);
}

void systemManager::Shutdown(const std::function<void()>& beforeDeletion)
{
    // UnloadSpace walks the active list and beforeDeletion may still use the systems, so both come
    // before anything is cleared. The lists go before their owners, leaving no raw pointer to a
    // deleted system in them.
    UnloadSpace(0);
    for (auto& entry : systemsByName)
        entry.second->Shutdown();
    if (beforeDeletion)
        beforeDeletion();
    gameSystems.clear();
    editorSystems.clear();
    for (auto& entry : systemsByName)
        entry.second.reset();
    systemsByName.clear();
    Levels().CloseLevelList();
}

bool IsStoryLevel(const std::string& name)
{
    // The match is exact and case-sensitive; a new story level counts as one only once its name is
    // added here.
    return name == "New_Vexo_Level1" || name == "New_Vexo_Level2" || name == "New_Vexo_Level3" ||
           name == "Vexo_EndGameLvl";
}

void SetPresentHook(std::function<void()> present)
{
    PresentHook() = std::move(present);
}

void SetPresentedObserver(std::function<void()> observer)
{
    PresentedObserver() = std::move(observer);
}
