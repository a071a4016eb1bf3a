/*
 * Pins down which systems a systemManager registers and in what order it calls them, and when it
 * accepts level and list changes. The fixture first resets the process-wide state, then installs a
 * stopped clock, a fixed display frequency and a scripted level source. The manager each test
 * builds therefore starts from the same values. Tests about calls swap the real systems for probes
 * before the first Update, which write into one shared log, so order across systems shows as order
 * of lines. Two orders matter throughout: list order for work on the active list, and name order
 * for work on all registered systems.
 */
#include "engine/componentkeys.h"
#include "engine/systemmanager.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/graphicssystem.h"
#include "engine/windowglobals.h"
#include "systemprobes.h"

#include <gtest/gtest.h>

#include <typeinfo>

using probes::callLog;

namespace
{

// Turns a list of system pointers back into registration names, keeping the list's order. The
// pointers are looked up in systemsByName by identity, so one that belongs to no slot adds no name
// and the result comes out shorter than the list.
std::vector<std::string> Names(const std::vector<entitySystem*>& list, const systemManager& manager)
{
    std::vector<std::string> names;
    for (entitySystem* system : list)
        for (const auto& [name, slot] : manager.systemsByName)
            if (slot.get() == system)
                names.push_back(name);
    return names;
}

class SystemManagerTest : public ::testing::Test
{
protected:
    // Declared first so that it is destroyed last: its second Reset, which also drops the level
    // source, runs once the other members are gone. Managers are locals of the test bodies and are
    // destroyed before any of this.
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    callLog log;
    // The fixture keeps its own handle so that a test can fill the script and read the recorded
    // calls after handing the source over.
    std::shared_ptr<probes::scriptedLevels> levels = std::make_shared<probes::scriptedLevels>();

    SystemManagerTest()
    {
        // This must be set before a manager is built, because the graphics system has its rate as
        // soon as it is constructed. The 60 expected for "Graphics System" in the settings table
        // comes from here.
        SetDisplayFrequencySource([] { return 60; });
        SetLevelSource(levels);
    }
    // cleanGlobals does not reset the display frequency source, so the fixture has to clear it
    // itself or it would leak into later tests.
    ~SystemManagerTest() override { SetDisplayFrequencySource({}); }
};

} // namespace

TEST_F(SystemManagerTest, ListsAndNameOrderWithAndWithoutTheEditor)
{
    // This is call order, not name order. inputSystem is absent although it is registered: it
    // belongs to the editor list alone.
    const std::vector<std::string> gameList = {"Graphics System",
                                               "gameSystem",
                                               "animationSystem",
                                               "soundSystem",
                                               "positionalSoundSystem",
                                               "debugDrawSystem",
                                               "buttonSystem",
                                               "particleSystem",
                                               "parentingSystem",
                                               "animationSfxSystem",
                                               "animationParticlesSystem",
                                               "interactiveParticlesSystem",
                                               "levelTransitionSystem"};
    for (bool editor : {false, true})
    {
        systemManager manager(editor);
        EXPECT_EQ(manager.activeList, editor ? 1 : 0);
        EXPECT_EQ(manager.requestedList, editor ? 1 : 0);
        EXPECT_EQ(manager.state.load(), managerState::Start);
        EXPECT_EQ(manager.currentLevel, "SplashScreen");
        EXPECT_EQ(manager.previousLevel, "SplashScreen");
        // The game list is the same in both modes; the editor flag changes the starting list, the
        // editor list and the registered names.
        EXPECT_EQ(Names(manager.gameSystems, manager), gameList);

        std::vector<std::string> editorList = {"Graphics System",
                                               "inputSystem",
                                               "animationSystem",
                                               "debugDrawSystem",
                                               "particleSystem",
                                               "parentingSystem",
                                               "animationSfxSystem",
                                               "animationParticlesSystem",
                                               "interactiveParticlesSystem"};
        // The editor list exists without the editor too, just without this entry. Index 1 puts it
        // between "Graphics System" and "inputSystem".
        if (editor)
            editorList.insert(editorList.begin() + 1, "levelEditorSystem");
        EXPECT_EQ(Names(manager.editorSystems, manager), editorList);

        // Walking the map gives the order of every name-ordered pass. Comparison is by character
        // code, so the capital G comes before all lowercase names, and "animationSfxSystem"
        // precedes "animationSystem" because f sorts before y.
        std::vector<std::string> byName;
        for (const auto& entry : manager.systemsByName)
            byName.push_back(entry.first);
        std::vector<std::string> expected = {"Graphics System",
                                             "animationParticlesSystem",
                                             "animationSfxSystem",
                                             "animationSystem",
                                             "buttonSystem",
                                             "debugDrawSystem",
                                             "gameSystem",
                                             "inputSystem",
                                             "interactiveParticlesSystem",
                                             "levelEditorSystem",
                                             "levelTransitionSystem",
                                             "parentingSystem",
                                             "particleSystem",
                                             "positionalSoundSystem",
                                             "soundSystem"};
        // Index 9 is "levelEditorSystem", counting "Graphics System" as 0, so the two lists above
        // and this one must be edited together.
        if (!editor)
            expected.erase(expected.begin() + 9);
        EXPECT_EQ(byName, expected);
    }
}

TEST_F(SystemManagerTest, EverySystemHasItsKeysAndClock)
{
    using keys = std::vector<std::string>;
    // The key lists are compared in order, not as sets. A rate of 0 means a tick on each loop
    // iteration. With a fixed step, minRate caps catching up: at rate 120 and minRate 30 a long
    // gap yields at most 120 / 30 = 4 ticks, and at 60 and 16 it yields 3, the whole part of 3.75.
    struct row
    {
        const char* name;
        keys a, b;
        bool acceptAll;
        uint8_t rate;
        bool fixed;
        uint8_t minRate;
        bool pausable;
        size_t children;
    };
    const row rows[] = {
        {"Graphics System", {}, {}, false, 60, false, 16, false, 2},
        {"levelEditorSystem", {}, {}, true, 0, false, 16, true, 0},
        {"inputSystem", {}, {}, false, 0, false, 16, false, 0},
        {"gameSystem", {}, {}, false, 120, true, 30, false, 4},
        {"animationSystem", {}, {ct::animation, ct::renderer, ct::transform}, false, 60, true, 16, false, 0},
        {"soundSystem", {}, {ct::sound}, false, 60, true, 16, false, 0},
        {"positionalSoundSystem", {}, {ct::transform, ct::sound}, false, 0, false, 16, true, 0},
        {"debugDrawSystem", {}, {}, true, 0, false, 16, true, 0},
        {"buttonSystem",
         {ct::button, ct::transform},
         {ct::renderer, ct::animation},
         false,
         0,
         false,
         16,
         false,
         0},
        {"particleSystem", {}, {ct::particleEmitters, ct::transform}, false, 0, false, 16, true, 0},
        {"parentingSystem", {}, {ct::parent, ct::transform}, false, 0, false, 16, true, 0},
        {"animationSfxSystem",
         {},
         {ct::animation, ct::sound, ct::animationSfx},
         false,
         60,
         true,
         16,
         true,
         0},
        {"animationParticlesSystem",
         {},
         {ct::animation, ct::particleEmitters, ct::animationParticles},
         false,
         0,
         false,
         16,
         true,
         0},
        {"interactiveParticlesSystem", {}, {}, false, 0, false, 16, true, 0},
        {"levelTransitionSystem", {}, {}, true, 0, false, 16, false, 0},
    };
    // The editor flag is needed here, since "levelEditorSystem" has a row and is not registered
    // without it.
    systemManager manager(true);
    for (const auto& r : rows)
    {
        const entitySystem* s = manager.GetSystem(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->requiredComponentsA, r.a) << r.name;
        EXPECT_EQ(s->requiredComponentsB, r.b) << r.name;
        EXPECT_EQ(s->acceptAll, r.acceptAll) << r.name;
        EXPECT_EQ(s->rate, r.rate) << r.name;
        EXPECT_EQ(s->fixedStep, r.fixed) << r.name;
        EXPECT_EQ(s->minRate, r.minRate) << r.name;
        EXPECT_EQ(s->pausable, r.pausable) << r.name;
        EXPECT_EQ(s->children.size(), r.children) << r.name;
    }

    // Its row above has two empty key lists because this system keeps its requirements in
    // keyGroups instead.
    const auto& interactive = *manager.GetSystem("interactiveParticlesSystem");
    ASSERT_EQ(interactive.keyGroups.size(), 2u);
    EXPECT_EQ(interactive.keyGroups[0][1]->componentKey, ct::physics);
    EXPECT_EQ(interactive.keyGroups[1][1]->componentKey, ct::particleEmitters);

    // The graphics children only build render lists: no clock of their own.
    const auto& graphics = *manager.GetSystem("Graphics System");
    EXPECT_EQ(graphics.children[0]->requiredComponentsB, (keys{ct::transform, ct::renderer}));
    EXPECT_EQ(graphics.children[1]->requiredComponentsB,
              (keys{ct::transform, ct::renderer, ct::particleEmitters}));
    for (const auto& child : graphics.children)
        EXPECT_EQ(child->stepNs, 0);
}

TEST_F(SystemManagerTest, TheGraphicsRateFollowsTheDisplay)
{
    // The frequency is cut to its low eight bits, and a result of 0 becomes 60. So 300 gives 300 -
    // 256 = 44, 256 gives 0 and then 60, and -1 gives 255.
    const std::pair<int, uint8_t> rows[] = {{60, 60}, {144, 144}, {0, 60}, {256, 60}, {300, 44}, {-1, 255}};
    for (auto [hz, rate] : rows)
    {
        EXPECT_EQ(GraphicsRateForFrequency(hz), rate) << hz;
        // The init-capture copies the value: before C++20 a structured binding cannot be captured
        // by its plain name, and the stored source outlives this loop iteration.
        SetDisplayFrequencySource([hz = hz] { return hz; });
        graphicsSystem graphics;
        EXPECT_EQ(graphics.rate, rate) << hz;
        EXPECT_FALSE(graphics.fixedStep);
    }
}

TEST_F(SystemManagerTest, GetSystemNeverRegistersAName)
{
    // Without the editor, "levelEditorSystem" is a real system name that is not registered, so it
    // tests a miss as much as the invented name does. A lookup through the map's operator[] would
    // insert an empty slot and raise the count.
    systemManager manager(false);
    const size_t count = manager.systemsByName.size();
    EXPECT_EQ(manager.GetSystem("levelEditorSystem"), nullptr);
    EXPECT_EQ(manager.GetSystem("no such system"), nullptr);
    EXPECT_EQ(manager.systemsByName.size(), count);
    EXPECT_NE(dynamic_cast<gameSystem*>(manager.GetSystem("gameSystem")), nullptr);
    // Every name-ordered pass still finds a system in every entry.
    manager.InitSpace(3);
    manager.Shutdown();
}

TEST_F(SystemManagerTest, BroadcastReachesTheActiveListInOrderOnly)
{
    systemManager manager(true);
    // From here on the local variable hides the namespace of the same name, yet probes:: still
    // works, because a name before :: is looked up among namespaces and types only.
    auto probes = probes::InstallProbes(manager, log);
    auto key = std::make_shared<messageKeyUp>('A');
    systemManager::BroadcastMessage(key);
    callLog expected;
    // The 2 at the end of each line is the numeric message type. Systems such as gameSystem are
    // registered as well but are not in the active editor list, so they must leave no line.
    for (const char* name : {"Graphics System", "levelEditorSystem", "inputSystem", "animationSystem",
                             "debugDrawSystem", "particleSystem", "parentingSystem", "animationSfxSystem",
                             "animationParticlesSystem", "interactiveParticlesSystem"})
        expected.push_back(std::string(name) + ".ReceiveMessage 2");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(probes["inputSystem"]->received[0], key); // the sender's own object

    log.clear();
    // The inner scope holds the only owner, so the weak pointer has expired by the time it is
    // broadcast and there is nothing to deliver.
    std::weak_ptr<message> gone;
    {
        auto temporary = std::make_shared<message>(messageType::MouseHeld);
        gone = temporary;
    }
    systemManager::BroadcastMessage(gone);
    EXPECT_TRUE(log.empty());
}

TEST_F(SystemManagerTest, BroadcastWithoutAManagerIsDropped)
{
    ASSERT_EQ(systemManager::Instance(), nullptr);
    auto m = std::make_shared<messageKeyDown>(27);
    systemManager::BroadcastMessage(m);
    // A count of 1 shows that the dropped message was not queued or kept anywhere.
    EXPECT_EQ(m.use_count(), 1);
}

TEST_F(SystemManagerTest, ChangeLevelActsOnlyWhileRunning)
{
    systemManager manager(false);
    manager.ChangeLevel("TeamName"); // Start: ignored
    EXPECT_EQ(manager.currentLevel, "SplashScreen");
    // An ignored request must not reach the level source either, or its level name would drift
    // from the manager's.
    EXPECT_TRUE(levels->calls.empty());

    manager.Update();
    ASSERT_EQ(manager.state.load(), managerState::Running);
    manager.ChangeLevel("TeamName");
    manager.ChangeLevel("GameTitle"); // the second request of the tick is dropped
    EXPECT_EQ(manager.currentLevel, "TeamName");
    EXPECT_EQ(manager.previousLevel, "SplashScreen");
    EXPECT_EQ(manager.state.load(), managerState::LevelChangeRequested);
    // The last recorded call still names the first request, so the dropped one did not get as far
    // as the source.
    EXPECT_EQ(levels->calls.back(), "SetCurrentLevelName TeamName");

    // This pass performs the load and returns to Running, which is what makes the next request
    // acceptable. The level being left then becomes previousLevel.
    manager.Update();
    manager.ChangeLevel("GameTitle");
    EXPECT_EQ(manager.previousLevel, "TeamName");
    EXPECT_EQ(manager.currentLevel, "GameTitle");
}

TEST_F(SystemManagerTest, AListSwitchRequestWaitsForRunning)
{
    systemManager manager(false);
    manager.RequestSystemList(1);
    EXPECT_EQ(manager.state.load(), managerState::Start); // only noted before Running
    manager.Update();
    EXPECT_EQ(manager.activeList, 1); // taken by the first load
    manager.RequestSystemList(0);
    EXPECT_EQ(manager.state.load(), managerState::LevelChangeRequested);
    EXPECT_EQ(manager.activeList, 1); // switches only inside a load
    manager.Update();
    EXPECT_EQ(manager.activeList, 0);
}

TEST_F(SystemManagerTest, TheFirstPassLoadsTheOverlaysThenTheLevel)
{
    systemManager manager(false);
    auto probes = probes::InstallProbes(manager, log);
    // Overlay spaces are scripted by folder name and space 0 by level name. "Pause" is the folder
    // of space 2, as the membership check below relies on.
    levels->script["Pause"] = {[] { return probes::Named("resume"); }};
    levels->script["SplashScreen"] = {[] { return probes::Named("logo"); }};
    // The hook runs inside LoadLevel, before any entity is made, so it sees the state in the
    // middle of a load: still Start for overlays, Loading for the level.
    levels->onLoad = [&](int space)
    {
        if (space == 0)
            EXPECT_EQ(manager.state.load(), managerState::Loading);
        else
            EXPECT_EQ(manager.state.load(), managerState::Start);
    };
    manager.Update();

    // "seen" is the current space at the time of the call: 0 while the overlays load, 1 while the
    // level loads. Space 0 is emptied before it is filled.
    callLog expectedCalls = {"OpenLevelList"};
    for (int space = 1; space < spaceCount; ++space)
        expectedCalls.push_back("LoadLevel " + std::to_string(space) + " seen 0");
    expectedCalls.push_back("DeleteEntities 0");
    expectedCalls.push_back("LoadLevel 0 seen 1 SplashScreen");
    EXPECT_EQ(levels->calls, expectedCalls);
    EXPECT_EQ(manager.state.load(), managerState::Running);
    EXPECT_EQ(currentSpace, 0);

    // Overlay set-up: every registered system, space by space, in name order.
    const auto& gfx = *probes["Graphics System"];
    // The entity has no components, yet it is taken, because the probe copied empty key lists from
    // the graphics system and so requires nothing.
    EXPECT_EQ(gfx.membersBySpace[2].size(), 1u);
    EXPECT_EQ(gfx.membersBySpace[0].size(), 1u);
    // Gives the position of the first matching line, or log.size() when there is none; the check
    // for the unregistered editor system uses that second case.
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("Graphics System.InitSpace 1 seen 0"), at("animationParticlesSystem.InitSpace 1 seen 0"));
    EXPECT_LT(at("soundSystem.InitSpace 1 seen 0"), at("Graphics System.InitSpace 2 seen 0"));
    EXPECT_LT(at("Graphics System.SetupEntity resume"), at("Graphics System.InitSpace 3 seen 0"));
    // The level is set up while the loading screen is the visible space.
    EXPECT_LT(at("levelTransitionSystem.InitSpace 0 seen 1"), at("Graphics System.OnEntityListChanged"));
    EXPECT_EQ(static_cast<size_t>(at("levelEditorSystem.InitSpace 0 seen 1")), log.size()); // not registered
    // Only the active list hears that the level changed, after the set-up.
    size_t changed = 0;
    for (const auto& line : log)
        changed += line.find(".OnEntityListChanged") != std::string::npos;
    EXPECT_EQ(changed, manager.gameSystems.size());
    EXPECT_EQ(log.back(), "levelTransitionSystem.OnEntityListChanged");
}

TEST_F(SystemManagerTest, MembershipUpdatesReachTheActiveListOnly)
{
    systemManager manager(true);
    auto probes = probes::InstallProbes(manager, log);
    // Setting the state directly skips the first load, so the member lists contain nothing but the
    // entity added here.
    manager.state = managerState::Running;
    entity e;
    e.name = "e";
    manager.UpdateEntityMembership(&e);
    EXPECT_EQ(probes["inputSystem"]->membersBySpace[0].size(), 1u);
    // gameSystem has empty key lists just like inputSystem and would accept this entity, so its
    // empty list is due to being outside the active list.
    EXPECT_TRUE(probes["gameSystem"]->membersBySpace[0].empty());
}

TEST_F(SystemManagerTest, ShutdownOrder)
{
    systemManager manager(false);
    auto probes = probes::InstallProbes(manager, log);
    // With a component under every key the entity joins every system, so each active one has
    // something to unload.
    levels->script["SplashScreen"] = {[] { return probes::WithEveryKey("logo"); }};
    manager.Update();
    log.clear();
    levels->calls.clear();

    bool systemsAliveAtRelease = false;
    // The callback runs after the systems' Shutdown calls but before they are destroyed.
    // Afterwards the raw pointers in the local probes map must not be used, since the manager's
    // slots owned the objects; the log belongs to the fixture and stays valid.
    manager.Shutdown(
        [&]
        {
            systemsAliveAtRelease = manager.GetSystem("soundSystem") != nullptr;
            log.push_back("release");
        });

    // Unloading goes system by system in list order, space first and then its entity. Shutdown
    // follows in name order and covers all 14 registered systems, including inputSystem, which was
    // not active and had no unload calls.
    callLog expected;
    for (const char* name :
         {"Graphics System", "gameSystem", "animationSystem", "soundSystem", "positionalSoundSystem",
          "debugDrawSystem", "buttonSystem", "particleSystem", "parentingSystem", "animationSfxSystem",
          "animationParticlesSystem", "interactiveParticlesSystem", "levelTransitionSystem"})
    {
        expected.push_back(std::string(name) + ".UnloadSpace 0");
        expected.push_back(std::string(name) + ".UnloadEntity logo");
    }
    for (const char* name : {"Graphics System", "animationParticlesSystem", "animationSfxSystem",
                             "animationSystem", "buttonSystem", "debugDrawSystem", "gameSystem",
                             "inputSystem", "interactiveParticlesSystem", "levelTransitionSystem",
                             "parentingSystem", "particleSystem", "positionalSoundSystem", "soundSystem"})
        expected.push_back(std::string(name) + ".Shutdown");
    expected.push_back("release");
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(systemsAliveAtRelease);
    EXPECT_TRUE(manager.systemsByName.empty());
    // The lists hold plain pointers into the map's objects, so they have to be emptied together
    // with it.
    EXPECT_TRUE(manager.gameSystems.empty());
    EXPECT_TRUE(manager.editorSystems.empty());
    EXPECT_EQ(levels->calls, callLog{"CloseLevelList"});
}
