// A story level's load: the loading thread sets up and unloads sound entities (making,
// reading, stopping and handing back instances) while the main thread steps the sound
// system on the loading screen's entities, sets parameters, volumes and the bus pause,
// and plays one-shots, and a third thread mixes. Run under ThreadSanitizer too.
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "tests/engine/audio/soundfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace soundtest;

TEST(SoundThreads, LoadingMainAndMixingThreadsAtOnce)
{
    soundWorld world;
    platform::audio::System& engine = *world.system->GetStudioSystem();
    const int baseline = engine.getLiveInstanceCount();

    // The loading screen's entities, in space 1, which the systems see during a load.
    currentSpace = 1;
    for (int i = 0; i < 3; ++i)
        world.Add(SoundJson({{"event:/sfx/test/hum", true}, {"event:/music/level_theme", i == 0}}), "loading",
                  {}, 1);
    world.SetUp();

    std::atomic<bool> loading{true};
    std::thread mixer(
        [&]
        {
            std::vector<float> block(2 * 512);
            // About a device's pace: a block, then a breath.
            while (loading)
            {
                engine.render(block.data(), 512);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    std::thread loader(
        [&]
        {
            for (int round = 0; round < 200; ++round)
            {
                entity e;
                auto s = std::make_shared<sound>();
                s->AddEvent("event:/sfx/test/aura", true);
                s->AddEvent("event:/sfx/test/beep", false);
                s->AddEvent(missingEvent, true);
                e.SetComponent(ct::sound, s);
                world.system->SetupEntity(&e);
                s->SetParameter("event:/sfx/test/aura", "distance", static_cast<float>(round % 10));
                world.system->UnloadEntity(&e);
            }
        });
    for (int step = 0; step < 300; ++step)
    {
        world.system->Update();
        world.system->UpdateEntities();
        for (auto& e : world.entities)
            e->Get<sound>(ct::sound)->SetParameter("event:/sfx/test/hum", "blue_red", (step % 3) - 1.0f);
        world.system->SetBusesPaused(step % 7 == 0);
        world.system->SetMusicVolume(static_cast<float>(step % 10) / 10.0f);
        if (step % 5 == 0)
            world.system->PlayOneShot("event:/sfx/test/beep");
    }
    loader.join();
    loading = false;
    mixer.join();

    // Everything the load made fades out and is freed; only the loading screen's
    // instances are left.
    world.system->SetBusesPaused(false);
    for (int i = 0; i < 10; ++i)
    {
        world.Render(stepFrames);
        engine.update();
    }
    EXPECT_EQ(engine.getLiveInstanceCount(), baseline + 6);
}

} // namespace
