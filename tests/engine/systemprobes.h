#pragma once
// Test doubles for driving systems headless: a fake steady clock, a system that records
// every call the manager or a parent makes, and a level source that loads scripted
// entities into spaces.
#include "engine/clock.h"
#include "engine/componentkeys.h"
#include "engine/entitysystem.h"
#include "engine/globals.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace probes
{

// The steady clock stands still until a test moves it.
struct fakeClock
{
    int64_t now = 5'000'000'000;
    fakeClock()
    {
        SetSteadyClockOverride([this] { return now; });
    }
    ~fakeClock() { SetSteadyClockOverride({}); }
    void Advance(int64_t ns) { now += ns; }
};

using callLog = std::vector<std::string>;

// Records "<name>.<operation>" for every virtual operation it receives.
class probeSystem : public entitySystem
{
public:
    probeSystem(std::string name_, callLog& log_, std::vector<std::string> a = {},
                std::vector<std::string> b = {})
        : entitySystem(std::move(a), std::move(b)), name(std::move(name_)), log(log_)
    {
    }

    void OnEntityListChanged() override { Record("OnEntityListChanged"); }
    void UnloadEntity(entity* e) override { Record("UnloadEntity " + e->name); }
    void UnloadSpace(int space) override { Record("UnloadSpace " + std::to_string(space)); }
    void Init() override { Record("Init"); }
    void Update() override
    {
        ++ticks;
        deltas.push_back(DeltaSeconds());
        if (recordTicks)
            Record("Update");
    }
    void UpdateEntity(const componentMap& a, const componentMap& b) override
    {
        lastA = a;
        lastB = b;
        ++entityUpdates;
    }
    void PostUpdate() override
    {
        if (recordTicks)
            Record("PostUpdate");
    }
    bool ReceiveMessage(const std::shared_ptr<message>& m) override
    {
        received.push_back(m);
        Record("ReceiveMessage " + std::to_string(m->type));
        return answer;
    }
    void EndUpdate() override
    {
        ++endUpdates;
        if (recordTicks)
            Record("EndUpdate");
    }
    void Shutdown() override { Record("Shutdown"); }
    void InitSpace(int space) override
    {
        Record("InitSpace " + std::to_string(space) + " seen " + std::to_string(currentSpace));
        entitySystem::InitSpace(space);
    }
    void EntityAdded(entity* e, int space) override
    {
        Record("EntityAdded " + e->name + " " + std::to_string(space));
    }
    void SetupEntity(entity* e) override { Record("SetupEntity " + e->name); }

    // ClearSpace is not virtual: the manager's calls are seen through the emptied lists.
    void Record(const std::string& what) { log.push_back(name + "." + what); }

    std::string name;
    callLog& log;
    bool recordTicks = false;
    bool answer = false;
    int ticks = 0;
    int endUpdates = 0;
    int entityUpdates = 0;
    std::vector<float> deltas;
    std::vector<std::shared_ptr<message>> received;
    componentMap lastA;
    componentMap lastB;
};

// The clock and membership settings of `from`, given to a probe.
inline void CopySettings(const entitySystem& from, entitySystem& to)
{
    to.pausable = from.pausable;
    to.requiredComponentsA = from.requiredComponentsA;
    to.requiredComponentsB = from.requiredComponentsB;
    to.acceptAll = from.acceptAll;
    to.rate = from.rate;
    to.minRate = from.minRate;
    to.stepNs = from.stepNs;
    to.fixedStep = from.fixedStep;
}

// Replaces every registered system by a probe with the same settings, in both lists.
inline std::map<std::string, probeSystem*> InstallProbes(systemManager& manager, callLog& log)
{
    std::map<std::string, probeSystem*> probes;
    for (auto& [name, slot] : manager.systemsByName)
    {
        auto probe = std::make_unique<probeSystem>(name, log);
        CopySettings(*slot, *probe);
        for (auto* list : manager.systemLists)
            for (auto& entry : *list)
                if (entry == slot.get())
                    entry = probe.get();
        probes[name] = probe.get();
        slot = std::move(probe);
    }
    return probes;
}

// Loads scripted entities: each LoadLevel(space) makes the entities the script names for
// that space (for space 0, for the manager's current level) and offers them to every
// registered system, as the level loader does.
class scriptedLevels : public levelSource
{
public:
    using maker = std::function<std::unique_ptr<entity>()>;

    void OpenLevelList() override { calls.push_back("OpenLevelList"); }
    void LoadLevel(int space) override
    {
        auto* manager = systemManager::Instance();
        calls.push_back("LoadLevel " + std::to_string(space) + " seen " + std::to_string(currentSpace) +
                        (space == 0 && manager ? " " + manager->currentLevel : ""));
        if (onLoad)
            onLoad(space);
        const std::string key = space == 0 && manager ? manager->currentLevel : overlayFolders[space];
        for (const auto& make : script[key])
        {
            spaces[space].push_back(make());
            entity* e = spaces[space].back().get();
            if (manager)
                for (auto& entry : manager->systemsByName)
                    entry.second->AddEntity(e, space);
        }
    }
    void DeleteEntities(int space) override
    {
        calls.push_back("DeleteEntities " + std::to_string(space));
        spaces[space].clear();
    }
    void SetCurrentLevelName(const std::string& name) override
    {
        calls.push_back("SetCurrentLevelName " + name);
        level = name;
    }
    void CloseLevelList() override { calls.push_back("CloseLevelList"); }
    std::string CurrentLevel() const override { return level; }
    std::string CurrentOverlay() const override { return overlay; }

    std::map<std::string, std::vector<maker>> script;
    std::map<int, std::vector<std::unique_ptr<entity>>> spaces;
    std::function<void(int)> onLoad;
    std::vector<std::string> calls;
    std::string level;
    std::string overlay = "Pause";
};

inline std::unique_ptr<entity> Named(const std::string& name)
{
    auto e = std::make_unique<entity>();
    e->name = name;
    return e;
}

// An entity with a component under every key, so that every system takes it.
inline std::unique_ptr<entity> WithEveryKey(const std::string& name)
{
    struct blank : component
    {
        std::shared_ptr<component> Clone() const override { return std::make_shared<blank>(); }
    };
    auto e = Named(name);
    for (const char* key : {ct::transform, ct::physics, ct::renderer, ct::behaviorBundle, ct::animation,
                            ct::sound, ct::collisionTable, ct::button, ct::parent, ct::particleEmitters,
                            ct::animationSfx, ct::animationParticles, ct::cameraWeight, ct::mailbox})
        e->SetComponent(key, std::make_shared<blank>());
    return e;
}

// Resets the process-wide state the systems read, before and after each test.
struct cleanGlobals
{
    cleanGlobals() { Reset(); }
    ~cleanGlobals() { Reset(); }
    static void Reset()
    {
        isPaused = false;
        currentSpace = 0;
        frameRendered = false;
        SetLevelSource(nullptr);
        SetPresentHook({});
        SetEditorOptionQuery({});
    }
};

} // namespace probes
