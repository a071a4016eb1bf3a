/*
 * Runs the whole engine against a scripted level source and a clock that advances on every
 * reading, then checks what it loaded, wrote and released. The fixture installs these sources
 * first, and a present hook ends a run by clearing the engine's running flag after a set number of
 * frames. Level calls and the shutdown release go into one shared log, so their relative order can
 * be compared. The engine and its manager are gone once Run returns, so anything about them has to
 * be observed from inside a hook.
 */
#include "engine/engine.h"
#include "engine/entarchetypefactory.h"
#include "engine/systemmanager.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "systemprobes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using testsupport::ReadText;
using testsupport::ScopedWorkingDir;

namespace
{

// Registered once for the process; each test says what it should do.
std::function<void()> releaseProbe;

// Sets up the process-wide hooks for each test and takes back those that refer to the fixture or
// to a test's locals.
class EngineTest : public ::testing::Test
{
protected:
    // Declared first, so it is destroyed after the other members.
    probes::cleanGlobals globals;
    ScopedWorkingDir dir;
    // Shared with the engine as its level source; tests read the recorded calls from it after the
    // run.
    std::shared_ptr<probes::scriptedLevels> levels = std::make_shared<probes::scriptedLevels>();
    int64_t now = 0;

    EngineTest()
    {
        for (const char* category : {"Engine", "systemManager", "not_claimed"})
            std::filesystem::create_directories(dir.Root() / "GameData" / "Logs" / category);
        SetLevelSource(levels);
        SetDisplayFrequencySource([] { return 60; });
        // Every reading moves the clock on, so a run advances without a driver.
        SetSteadyClockOverride([this] { return now += 250'000; });
        // The release list outlives a fixture. Without this guard every test would add another
        // callback, and "release" would be logged several times per shutdown.
        static bool registered = false;
        if (!registered)
        {
            AddShutdownRelease(
                []
                {
                    // Most tests set no probe, and calling an empty std::function throws.
                    if (releaseProbe)
                        releaseProbe();
                });
            registered = true;
        }
    }
    ~EngineTest() override
    {
        // The probe may hold references to locals of the finished test, and the clock override
        // holds this fixture. Both must go before a later run could call them.
        releaseProbe = {};
        SetSteadyClockOverride({});
        SetDisplayFrequencySource({});
        windowSize = {};
        windowPosition = {-5, 10};
    }

    // Stops the run after a number of presented frames.
    void StopAfterFrames(int frames, std::function<void()> eachFrame = {})
    {
        // The counter lives inside the stored hook, so each call to this method starts again from
        // zero. The per-frame callback runs before the count is tested and thus sees the last
        // frame too.
        SetPresentHook(
            [this, frames, eachFrame, count = 0]() mutable
            {
                if (eachFrame)
                    eachFrame();
                if (++count == frames)
                    engine::Instance()->running = false;
            });
    }
};

} // namespace

// The whole text is compared, which pins key order, four-space indentation and the missing newline
// at the end.
TEST_F(EngineTest, WindowPropertiesFile)
{
    windowSize = {1920, 1080};
    windowPosition = {-5, 10};
    SaveWindowProperties();
    EXPECT_EQ(ReadText("GameData/properties.json"), "{\n"
                                                    "    \"windowResolution\": {\n"
                                                    "        \"width\": 1920,\n"
                                                    "        \"height\": 1080\n"
                                                    "    },\n"
                                                    "    \"windowPosition\": {\n"
                                                    "        \"x\": -5,\n"
                                                    "        \"y\": 10\n"
                                                    "    }\n"
                                                    "}");
}

TEST_F(EngineTest, ARunLoadsTicksAndShutsDownInOrder)
{
    // Registered before the run so that the test can see shutdown empty the archetype factory.
    entity templ;
    entArcheTypeFactory.Register("crate", templ);
    windowSize = {800, 450};
    windowPosition = {12, -3};

    bool systemsAliveAtRelease = false;
    releaseProbe = [&]
    {
        auto* manager = systemManager::Instance();
        // Looks the systems up at the moment of release, since after Run there is no manager left
        // to ask.
        systemsAliveAtRelease =
            manager && manager->GetSystem("soundSystem") && manager->GetSystem("Graphics System");
        // Written into the level source's own log to place the release among the deletions and the
        // closing of the list.
        levels->calls.push_back("release");
    };
    int frames = 0;
    StopAfterFrames(5,
                    [&]
                    {
                        ++frames;
                        EXPECT_EQ(systemManager::Instance()->activeList, 0);
                    });
    engine::Run();

    EXPECT_EQ(frames, 5);
    EXPECT_EQ(engine::Instance(), nullptr);
    EXPECT_EQ(systemManager::Instance(), nullptr);
    probes::callLog expected = {"OpenLevelList"};
    // Spaces from 1 up are loaded first; space 0 is then emptied and receives the splash screen
    // last.
    for (int space = 1; space < spaceCount; ++space)
        expected.push_back("LoadLevel " + std::to_string(space) + " seen 0");
    expected.push_back("DeleteEntities 0");
    expected.push_back("LoadLevel 0 seen 1 SplashScreen");
    // Shutdown: every space's entities and then the registries go while the systems live.
    for (int space = 0; space < spaceCount; ++space)
        expected.push_back("DeleteEntities " + std::to_string(space));
    expected.push_back("release");
    expected.push_back("CloseLevelList");
    EXPECT_EQ(levels->calls, expected);
    EXPECT_TRUE(systemsAliveAtRelease);
    EXPECT_EQ(entArcheTypeFactory.Find("crate"), nullptr);
    // The position set before the run must have been saved by the run itself.
    EXPECT_NE(ReadText("GameData/properties.json").find("\"x\": 12,\n        \"y\": -3"), std::string::npos);
}

TEST_F(EngineTest, TheEditorOptionStartsTheEditorList)
{
    SetEditorOptionQuery([] { return true; });
    bool editorSeen = false;
    StopAfterFrames(1,
                    [&]
                    {
                        auto* manager = systemManager::Instance();
                        editorSeen =
                            manager->activeList == 1 && manager->GetSystem("levelEditorSystem") != nullptr;
                    });
    engine::Run();
    EXPECT_TRUE(editorSeen);
}

TEST_F(EngineTest, ASecondEngineOrManagerIsRefused)
{
    // The inner call comes before the frame is counted. If it presented frames of its own, it
    // would enter this hook again and never get back to the count.
    StopAfterFrames(2, [] { engine::Run(); }); // a run inside the run
    engine::Run();
    EXPECT_NE(ReadText(TraceLogPath(0, "Engine"))
                  .find("Trying to create two instances of the engine is not supported"),
              std::string::npos);

    probes::callLog log;
    {
        // Here the manager exists before the engine, so the engine's attempt to build one is
        // refused and the existing instance stays current.
        systemManager existing(false);
        auto probes = probes::InstallProbes(existing, log);
        engine second;
        EXPECT_TRUE(second.running);
        EXPECT_EQ(systemManager::Instance(), &existing);
    }
    // Checked after the block, so the destruction of the engine and the manager is covered as
    // well.
    EXPECT_TRUE(log.empty()); // no Init for the systems of a manager it did not build
    EXPECT_NE(ReadText(TraceLogPath(0, "systemManager"))
                  .find("Trying to create two instances of the systemManager is not supported."),
              std::string::npos);
}
