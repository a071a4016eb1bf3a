#include "engine/engine.h"

#include "engine/entarchetypefactory.h"
#include "engine/globals.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"
#include "platform/window/messagequeue.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
engine* liveEngine = nullptr;

std::vector<std::function<void()>>& Releases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}
// Between ticks the loop sleeps instead of spinning: in the window system's wait while
// that can end a millisecond or more before the tick (a message ends it sooner), then
// in the thread's sleep to a tenth of a millisecond before it; the last stretch spins,
// so that a tick is not taken late.
void IdleUntilNextTick(const systemManager& manager)
{
    constexpr int64_t kMillisecond = 1'000'000;
    constexpr int64_t kSpin = 100'000;
    const int64_t wait = manager.NanosecondsToNextTick();
    if (wait >= 2 * kMillisecond)
        platform::WaitForWindowMessage(
            static_cast<int32_t>(std::min<int64_t>(wait / kMillisecond - 1, 1000)));
    else if (wait > kSpin)
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait - kSpin));
}

} // namespace

void ReleaseSharedObjects()
{
    for (int space = 0; space < spaceCount; ++space)
        Levels().DeleteEntities(space);
    entArcheTypeFactory.Clear();
    for (const auto& release : Releases())
        release();
}

engine::engine() : running(true)
{
    const bool editor = EditorOptionSet();
    if (systemManager::Instance())
    {
        Trace(0, "Trying to create two instances of the systemManager is not supported.", "systemManager");
        return;
    }
    ownedManager = std::make_unique<systemManager>(editor);
    ownedManager->InitSystems();
}

engine::~engine()
{
    if (liveEngine == this)
        liveEngine = nullptr;
}

engine* engine::Instance()
{
    return liveEngine;
}

void engine::Run()
{
    if (liveEngine)
    {
        // A second run inside the first would shut down and delete the engine the outer
        // loop is still using, so the existing run simply carries on.
        Trace(0, "Trying to create two instances of the engine is not supported", "Engine");
        return;
    }
    auto* running = new engine();
    liveEngine = running;

    while (running->running)
    {
        systemManager* manager = systemManager::Instance();
        if (!manager)
            break;
        manager->Update();
        IdleUntilNextTick(*manager);
    }

    if (systemManager* manager = systemManager::Instance())
        manager->Shutdown(ReleaseSharedObjects);
    running->ownedManager.reset();
    SaveWindowProperties();
    delete running;
}

void AddShutdownRelease(std::function<void()> release)
{
    Releases().push_back(std::move(release));
}

void SaveWindowProperties()
{
    rapidjson::Document document;
    document.SetObject();
    auto& alloc = document.GetAllocator();

    rapidjson::Value resolution(rapidjson::kObjectType);
    jsonwrite::AddInt(resolution, "width", windowSize.width, alloc);
    jsonwrite::AddInt(resolution, "height", windowSize.height, alloc);
    jsonwrite::AddValue(document, "windowResolution", resolution, alloc);

    rapidjson::Value position(rapidjson::kObjectType);
    jsonwrite::AddInt(position, "x", windowPosition.x, alloc);
    jsonwrite::AddInt(position, "y", windowPosition.y, alloc);
    jsonwrite::AddValue(document, "windowPosition", position, alloc);

    WriteJsonFile("GameData/properties.json", document);
}
