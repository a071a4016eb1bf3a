// The main loop under a fake clock: each system's own clock decides its ticks.
#include "engine/systemmanager.h"
#include "engine/windowglobals.h"
#include "systemprobes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using probes::callLog;
using probes::probeSystem;

namespace
{

constexpr int64_t ms = 1'000'000;

class MainLoopTest : public ::testing::Test
{
protected:
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    callLog log;
    std::shared_ptr<probes::scriptedLevels> levels = std::make_shared<probes::scriptedLevels>();

    MainLoopTest()
    {
        SetDisplayFrequencySource([] { return 60; });
        SetLevelSource(levels);
    }
    ~MainLoopTest() override { SetDisplayFrequencySource({}); }

    // Starts a manager with probes in place of its systems and loads the first level.
    std::map<std::string, probeSystem*> Start(systemManager& manager)
    {
        auto probes = probes::InstallProbes(manager, log);
        manager.Update();
        EXPECT_EQ(manager.state.load(), managerState::Running);
        return probes;
    }

    void Run(systemManager& manager, int iterations, int64_t period)
    {
        for (int i = 0; i < iterations; ++i)
        {
            clock.Advance(period);
            manager.Update();
        }
    }
};

void ResetCounts(std::map<std::string, probeSystem*>& probes)
{
    for (auto& [name, probe] : probes)
    {
        probe->ticks = 0;
        probe->endUpdates = 0;
        probe->deltas.clear();
    }
}

} // namespace

TEST_F(MainLoopTest, TenSecondsOfOneMillisecondIterations)
{
    systemManager manager(false);
    auto probes = Start(manager);
    Run(manager, 10'000, 1 * ms);

    struct row
    {
        const char* name;
        int ticks;
        float delta;
    };
    const row rows[] = {
        {"gameSystem", 1200, 0.008333333f},     // fixed 120 Hz
        {"animationSystem", 600, 0.016666666f}, // fixed 60 Hz
        {"soundSystem", 600, 0.016666666f},
        {"animationSfxSystem", 600, 0.016666666f},
        // Variable 60 Hz: ticks once 17 ms have gathered and drops the remainder.
        {"Graphics System", 588, 0.017f},
        {"particleSystem", 10'000, 0.001f}, // every iteration, with the iteration's time
        {"levelTransitionSystem", 10'000, 0.001f},
        {"inputSystem", 0, 0.0f}, // editor list only
    };
    for (const auto& r : rows)
    {
        const probeSystem& p = *probes[r.name];
        EXPECT_EQ(p.ticks, r.ticks) << r.name;
        EXPECT_EQ(p.endUpdates, r.ticks) << r.name; // one tick at most per 1 ms iteration
        for (float d : p.deltas)
            ASSERT_FLOAT_EQ(d, r.delta) << r.name;
    }
}

// The main loop idles as long as the manager says; iterations that wake exactly then give
// every system with a rate its ticks, in a small part of the iterations.
TEST_F(MainLoopTest, IdlingUntilTheNextTickKeepsTheRatedSystemsTicks)
{
    systemManager manager(false);
    auto probes = Start(manager);
    Run(manager, 1, 1 * ms);
    ResetCounts(probes);

    const int64_t step = manager.NanosecondsToNextTick();
    EXPECT_GT(step, 6 * ms) << "the 120 Hz game system is the soonest, 8.3 ms after the last tick";
    EXPECT_LE(step, 8'333'334);

    int iterations = 0;
    for (int64_t spent = 0; spent < 10'000 * ms; ++iterations)
    {
        const int64_t wait = std::max<int64_t>(manager.NanosecondsToNextTick(), 1);
        clock.Advance(wait);
        spent += wait;
        manager.Update();
        EXPECT_GT(manager.NanosecondsToNextTick(), 0) << "nothing is left due after an iteration";
    }
    // Ten seconds, give or take the tick that falls on their end.
    EXPECT_NEAR(probes["gameSystem"]->ticks, 1200, 1);
    EXPECT_NEAR(probes["animationSystem"]->ticks, 600, 1);
    EXPECT_NEAR(probes["soundSystem"]->ticks, 600, 1);
    EXPECT_NEAR(probes["Graphics System"]->ticks, 600, 1);
    EXPECT_LE(iterations, 1202);
    EXPECT_EQ(probes["particleSystem"]->ticks, iterations) << "systems without a rate follow the iterations";

    // Paused, the pausable systems are never due; the others still are.
    isPaused = true;
    const int64_t paused = manager.NanosecondsToNextTick();
    EXPECT_GT(paused, 0);
    EXPECT_LE(paused, 17 * ms);
    isPaused = false;
}

TEST_F(MainLoopTest, AHitchIsCaughtUpOnlyToTheMinimumRate)
{
    systemManager manager(false);
    auto probes = Start(manager);
    Run(manager, 50, 1 * ms);
    ResetCounts(probes);

    Run(manager, 1, 100 * ms);
    EXPECT_EQ(probes["gameSystem"]->ticks, 4);      // capped at 1/30 s
    EXPECT_EQ(probes["animationSystem"]->ticks, 3); // capped at 1/16 s
    EXPECT_EQ(probes["Graphics System"]->ticks, 1);
    EXPECT_GE(probes["Graphics System"]->deltas[0], 0.1f); // the whole gap in one tick
    EXPECT_FLOAT_EQ(probes["particleSystem"]->deltas[0], 0.1f);
    for (auto& [name, probe] : probes)
    {
        const int expected = probe->ticks > 0 ? 1 : 0; // once per iteration that ticked
        EXPECT_EQ(probe->endUpdates, expected) << name;
    }
}

TEST_F(MainLoopTest, AGapBeyondTheAccumulatorGivesNoNegativeStep)
{
    systemManager manager(false);
    auto probes = Start(manager);
    Run(manager, 1, 2'200 * ms);
    EXPECT_EQ(probes["gameSystem"]->ticks, 4);
    EXPECT_GT(probes["particleSystem"]->deltas.at(0), 2.1f);
    EXPECT_GT(probes["Graphics System"]->deltas.at(0), 2.1f);

    ResetCounts(probes);
    Run(manager, 100, 1 * ms);
    EXPECT_EQ(probes["gameSystem"]->ticks, 12); // normal pace again right away
    EXPECT_EQ(probes["Graphics System"]->ticks, 5);
}

TEST_F(MainLoopTest, PauseSkipsPausableSystemsAndTheirPausedTime)
{
    systemManager manager(false);
    auto probes = Start(manager);
    Run(manager, 20, 1 * ms);
    ResetCounts(probes);

    isPaused = true;
    Run(manager, 500, 1 * ms);
    std::set<std::string> ticking;
    for (auto& [name, probe] : probes)
        if (probe->ticks > 0)
            ticking.insert(name);
    EXPECT_EQ(ticking, (std::set<std::string>{"Graphics System", "animationSystem", "buttonSystem",
                                              "gameSystem", "levelTransitionSystem", "soundSystem"}));
    for (float d : probes["gameSystem"]->deltas)
        ASSERT_EQ(d, 0.0f);
    EXPECT_EQ(probes["gameSystem"]->ticks, 60);

    ResetCounts(probes);
    isPaused = false;
    Run(manager, 1, 1 * ms);
    // The paused half second is not handed over as one step.
    EXPECT_FLOAT_EQ(probes["particleSystem"]->deltas.at(0), 0.001f);
    EXPECT_FLOAT_EQ(probes["parentingSystem"]->deltas.at(0), 0.001f);
    EXPECT_EQ(probes["animationSfxSystem"]->ticks, 0);
}

TEST_F(MainLoopTest, PresentsOncePerIterationAfterAFinishedFrame)
{
    int presents = 0;
    SetPresentHook(
        [&]
        {
            ++presents;
            EXPECT_TRUE(frameRendered);
        });
    {
        systemManager manager(false); // the graphics system finishes a frame per tick
        manager.Update();
        EXPECT_EQ(presents, 0); // a load draws nothing
        Run(manager, 1'000, 1 * ms);
        EXPECT_EQ(presents, 58);
        EXPECT_FALSE(frameRendered);
    }
    presents = 0;
    {
        systemManager manager(true); // the editor finishes its own frame every iteration too
        manager.Update();
        Run(manager, 1'000, 1 * ms);
        EXPECT_EQ(presents, 1'000);
    }
}

TEST_F(MainLoopTest, ThePresentedObserverFollowsEachPresent)
{
    int presents = 0;
    int observed = 0;
    SetPresentHook([&] { ++presents; });
    SetPresentedObserver(
        [&]
        {
            ++observed;
            EXPECT_EQ(observed, presents); // after the frame went out
        });
    {
        systemManager manager(false);
        manager.Update();
        Run(manager, 100, 1 * ms);
    }
    SetPresentedObserver(nullptr);
    EXPECT_GT(presents, 0);
    EXPECT_EQ(observed, presents);

    // Without a present nothing went out, so nothing is observed.
    SetPresentHook(nullptr);
    SetPresentedObserver([&] { ++observed; });
    {
        systemManager manager(false);
        manager.Update();
        Run(manager, 100, 1 * ms);
    }
    SetPresentedObserver(nullptr);
    EXPECT_EQ(observed, presents);
}

TEST_F(MainLoopTest, AStoryLevelSourceCanKeepTheLoadingScreenTicking)
{
    systemManager manager(false);
    auto probes = Start(manager);
    std::vector<int> spacesSeen;
    levels->onLoad = [&](int space)
    {
        if (space != 0 || !IsStoryLevel(manager.currentLevel))
            return;
        // What a worker-thread load does while it waits: the loop runs on space 1.
        for (int i = 0; i < 30; ++i)
        {
            clock.Advance(1 * ms);
            manager.Update();
            spacesSeen.push_back(currentSpace);
            EXPECT_EQ(manager.state.load(), managerState::Loading);
        }
    };
    ResetCounts(probes);
    manager.ChangeLevel("MainMenuWS");
    manager.Update();
    EXPECT_EQ(probes["particleSystem"]->ticks, 0); // an inline load shows space 1 to no tick

    manager.ChangeLevel("New_Vexo_Level2");
    manager.Update();
    EXPECT_EQ(spacesSeen, std::vector<int>(30, 1));
    EXPECT_EQ(probes["particleSystem"]->ticks, 30);
    EXPECT_EQ(manager.state.load(), managerState::Running);
    EXPECT_EQ(currentSpace, 0);
    EXPECT_TRUE(IsStoryLevel("Vexo_EndGameLvl"));
    EXPECT_FALSE(IsStoryLevel("new_vexo_level1"));
}

TEST_F(MainLoopTest, CallsOfARunWithLevelChangesAndAListSwitch)
{
    levels->script["SplashScreen"] = {[] { return probes::WithEveryKey("logo"); }};
    levels->script["TeamName"] = {[] { return probes::WithEveryKey("team"); }};
    systemManager manager(true);
    auto probes = probes::InstallProbes(manager, log);
    for (auto& [name, probe] : probes)
        probe->recordTicks = true;
    const std::vector<entitySystem*> editorList = manager.editorSystems;
    const std::vector<entitySystem*> gameList = manager.gameSystems;
    auto systemsWith = [&](const callLog& part, const std::string& op)
    {
        std::set<std::string> names;
        for (const auto& line : part)
            if (line.size() > op.size() && line.compare(line.find('.') + 1, op.size(), op) == 0)
                names.insert(line.substr(0, line.find('.')));
        return names;
    };
    auto namesOf = [&](const std::vector<entitySystem*>& list)
    {
        std::set<std::string> names;
        for (auto& [name, probe] : probes)
            if (std::find(list.begin(), list.end(), probe) != list.end())
                names.insert(name);
        return names;
    };
    std::set<std::string> all;
    for (auto& entry : probes)
        all.insert(entry.first);

    manager.InitSystems();
    callLog init = log;
    callLog byName;
    for (auto& entry : manager.systemsByName)
        byName.push_back(entry.first + ".Init");
    EXPECT_EQ(init, byName);

    log.clear();
    manager.Update(); // overlays and SplashScreen under the editor list
    Run(manager, 20, 1 * ms);
    EXPECT_EQ(systemsWith(log, "Update"), namesOf(editorList));
    EXPECT_EQ(systemsWith(log, "InitSpace 0"), all);

    log.clear();
    manager.ChangeLevel("TeamName");
    manager.ChangeLevel("GameTitle");
    manager.Update();
    EXPECT_EQ(manager.currentLevel, "TeamName");
    EXPECT_EQ(systemsWith(log, "UnloadSpace 0"), namesOf(editorList));
    EXPECT_EQ(systemsWith(log, "UnloadEntity logo"), namesOf(editorList));
    EXPECT_EQ(systemsWith(log, "InitSpace 0"), all);
    EXPECT_EQ(systemsWith(log, "OnEntityListChanged"), namesOf(editorList));
    for (auto& [name, probe] : probes) // ClearSpace reached every system, active or not
        EXPECT_EQ(probe->membersBySpace[0].size(), 1u) << name;
    EXPECT_EQ(probes["gameSystem"]->membersBySpace[0][0]->name, "team");

    log.clear();
    manager.RequestSystemList(0); // F5 in the editor
    manager.Update();
    EXPECT_EQ(manager.activeList, 0);
    EXPECT_EQ(manager.currentLevel, "TeamName");                       // the same level again
    EXPECT_EQ(systemsWith(log, "UnloadSpace 0"), namesOf(editorList)); // the list that was active
    EXPECT_EQ(systemsWith(log, "OnEntityListChanged"), namesOf(gameList));
    log.clear();
    Run(manager, 20, 1 * ms);
    EXPECT_EQ(systemsWith(log, "Update"), namesOf(gameList));

    log.clear();
    manager.Shutdown();
    EXPECT_EQ(systemsWith(log, "UnloadSpace 0"), namesOf(gameList));
    callLog shutdowns;
    for (const auto& line : log)
        if (line.find(".Shutdown") != std::string::npos)
            shutdowns.push_back(line);
    callLog expected;
    for (const auto& line : byName)
        expected.push_back(line.substr(0, line.size() - 4) + "Shutdown");
    EXPECT_EQ(shutdowns, expected);
}
