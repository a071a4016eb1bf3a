// The story-level load: read on a worker thread while the main thread keeps the loading
// screen ticking, with the same observable calls as a load on the main thread.
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"
#include "engine/systemmanager.h"
#include "engine/windowglobals.h"
#include "leveltestsupport.h"
#include "systemprobes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using probes::callLog;

namespace
{

const std::thread::id mainThread = std::this_thread::get_id();

// Ticks of the loading-screen probe so far; the slowed parse waits for them.
std::atomic<int> mainTicks{0};
constexpr int ticksBeforeTheParseEnds = 5;
std::atomic<bool> parsedOffTheMainThread{false};

struct slowComponent : component
{
    std::shared_ptr<component> Clone() const override { return std::make_shared<slowComponent>(); }
};

// Off the main thread it holds the parse until the main thread has ticked a few times
// (or ten seconds passed, so a loop that stopped fails instead of hanging).
class slowParser : public objectParser
{
public:
    std::shared_ptr<component> Parse(const rapidjson::Value&) override
    {
        if (std::this_thread::get_id() != mainThread)
        {
            parsedOffTheMainThread = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (mainTicks.load() < ticksBeforeTheParseEnds && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::make_shared<slowComponent>();
    }
    void Write(const std::shared_ptr<component>&, rapidjson::Document&) override {}
};

constexpr const char* slowKey = "ct_slowTest";

// A probe that also notes what each tick saw and on which thread set-up ran.
class tickingProbe : public probes::probeSystem
{
public:
    using probeSystem::probeSystem;
    void Update() override
    {
        probeSystem::Update();
        const auto* manager = systemManager::Instance();
        seen.push_back({currentSpace, manager ? manager->state.load() : managerState::Running});
        ++mainTicks;
    }
    void InitSpace(int space) override
    {
        offMain = offMain || std::this_thread::get_id() != mainThread;
        probeSystem::InitSpace(space);
    }
    void SetupEntity(entity* e) override
    {
        offMain = offMain || std::this_thread::get_id() != mainThread;
        probeSystem::SetupEntity(e);
    }

    std::vector<std::pair<int, managerState>> seen;
    bool offMain = false;
};

class LevelThreadTest : public ::testing::Test
{
protected:
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    leveltest::gameDataTree tree;
    callLog log;

    LevelThreadTest()
    {
        static const bool registered =
            (parserFactory.Register(slowKey, std::make_shared<slowParser>()), true);
        (void)registered;
        mainTicks = 0;
        parsedOffTheMainThread = false;
        SetDisplayFrequencySource([] { return 60; });
        // Boxes join the call log, so their place among the system calls is compared too.
        platform::SetMessageBoxPresenter(
            [this](const std::string& text, const std::string&)
            {
                log.push_back("box " + text.substr(0, text.size() - 1) +
                              (std::this_thread::get_id() == mainThread ? "" : " OFF THE MAIN THREAD"));
            });

        tree.Standard({"SplashScreen", "Plain", "New_Vexo_Level1"});
        tree.Write("GameData/Ents/Crate.json", R"({"name": "crate", "archetype": "Crate",
            "ct_transform": {"pos": {"x": 1, "y": 2, "z": 0}}})");
        tree.Write("GameData/Levels/SplashScreen/logo.json", R"({"name": "logo", "archetype": "Crate"})");
        tree.Write("GameData/Levels/Load/spinner.json", R"({"name": "spinner", "archetype": "Crate"})");
        // The same level under an inline name and a story name.
        for (const char* level : {"Plain", "New_Vexo_Level1"})
        {
            const std::string folder = std::string("GameData/Levels/") + level;
            tree.Write(folder + "/a.json", R"({"name": "first", "archetype": "Crate", "ct_slowTest": {}})");
            tree.Write(folder + "/b.json", R"({"name": "second", "archetype": "Ghost", "ct_slowTest": {}})");
            tree.Write(folder + "/c.json", R"({"name": "broken")");
            tree.Write(folder + "/d.json", R"({"name": "kid", "archetype": "Crate",
                "ct_parent": {"parent": "first", "offset": {"x": 1, "y": 1, "z": 0, "w": 0}, "relativeToParent": true}})");
        }
    }
    ~LevelThreadTest() override
    {
        platform::SetMessageBoxPresenter({});
        SetDisplayFrequencySource({});
    }

    // Probes for every system; the particle system (both lists, every iteration) counts ticks.
    tickingProbe* Install(systemManager& manager, std::map<std::string, probes::probeSystem*>& all)
    {
        all = probes::InstallProbes(manager, log);
        auto& slot = manager.systemsByName.find("particleSystem")->second;
        auto ticking = std::make_unique<tickingProbe>("particleSystem", log);
        probes::CopySettings(*slot, *ticking);
        for (auto* list : manager.systemLists)
            for (auto& entry : *list)
                if (entry == slot.get())
                    entry = ticking.get();
        tickingProbe* raw = ticking.get();
        all["particleSystem"] = raw;
        slot = std::move(ticking);
        return raw;
    }

    // The calls and boxes of one level change from SplashScreen to `level`, with the
    // level's name written as <level>; what the loading screen's ticks saw goes to
    // seenDuringLoad.
    callLog ChangeTo(const std::string& level)
    {
        systemManager manager(false);
        std::map<std::string, probes::probeSystem*> all;
        tickingProbe* ticking = Install(manager, all);
        manager.Update();
        EXPECT_EQ(manager.state.load(), managerState::Running);
        log.clear();
        ticking->seen.clear();
        mainTicks = 0;

        manager.ChangeLevel(level);
        manager.Update();
        EXPECT_EQ(manager.state.load(), managerState::Running) << level;
        EXPECT_EQ(currentSpace, 0) << level;
        EXPECT_EQ(leveltest::NamesOf(0), (std::vector<std::string>{"first", "second", "kid"})) << level;
        EXPECT_FALSE(ticking->offMain) << level;
        seenDuringLoad = ticking->seen;

        callLog calls = log;
        for (auto& line : calls)
            if (const size_t at = line.find(level); at != std::string::npos)
                line.replace(at, level.size(), "<level>");
        manager.Shutdown();
        leveltest::gameDataTree::Reset();
        InstallLevelLoader();
        return calls;
    }

    std::vector<std::pair<int, managerState>> seenDuringLoad;
};

} // namespace

TEST_F(LevelThreadTest, AStoryLevelIsReadOnTheWorkerWhileSpaceOneTicks)
{
    const callLog inlineCalls = ChangeTo("Plain");
    EXPECT_FALSE(parsedOffTheMainThread);
    EXPECT_TRUE(seenDuringLoad.empty()); // an inline load shows space 1 to no tick

    const callLog storyCalls = ChangeTo("New_Vexo_Level1");
    EXPECT_TRUE(parsedOffTheMainThread);

    // The loading screen kept ticking until the parse ended, on space 1 and Loading.
    ASSERT_GE(seenDuringLoad.size(), static_cast<size_t>(ticksBeforeTheParseEnds));
    for (const auto& [space, state] : seenDuringLoad)
    {
        EXPECT_EQ(space, 1);
        EXPECT_EQ(state, managerState::Loading);
    }

    // Apart from those ticks the systems, and the player, see the same calls in the same
    // order; the worker's report is shown on the main thread before the set-up.
    EXPECT_EQ(storyCalls, inlineCalls);
    const auto at = [&](const std::string& line)
    { return std::find(storyCalls.begin(), storyCalls.end(), line) - storyCalls.begin(); };
    const std::string bad = "box JSON File: \"GameData/Levels/<level>/c.json\"is bad";
    EXPECT_LT(at("Graphics System.UnloadEntity logo"), at(bad));
    EXPECT_LT(at(bad), at("Graphics System.InitSpace 0 seen 1"));
    EXPECT_LT(at("Graphics System.SetupEntity first"), at("Graphics System.SetupEntity second"));
    EXPECT_LT(at("Graphics System.SetupEntity second"), at("Graphics System.SetupEntity kid"));
    EXPECT_LT(at("soundSystem.InitSpace 0 seen 1"), at("Graphics System.OnEntityListChanged"));
    EXPECT_EQ(storyCalls.back(), "levelTransitionSystem.OnEntityListChanged");
}

TEST_F(LevelThreadTest, TheOldListTicksUntilTheStoryLevelIsRead)
{
    systemManager manager(true);
    std::map<std::string, probes::probeSystem*> all;
    Install(manager, all);
    manager.Update();
    manager.ChangeLevel("New_Vexo_Level1");
    manager.RequestSystemList(0); // F5 while the change is pending
    for (auto& [name, probe] : all)
        probe->ticks = 0;
    manager.Update();
    EXPECT_TRUE(parsedOffTheMainThread);
    EXPECT_EQ(manager.activeList, 0);
    // While the worker read, the editor list ran the loading screen.
    EXPECT_GE(all["levelEditorSystem"]->ticks, ticksBeforeTheParseEnds);
    EXPECT_EQ(all["positionalSoundSystem"]->ticks, 0);
    manager.Update();
    EXPECT_EQ(all["positionalSoundSystem"]->ticks, 1);
    manager.Shutdown();
}
