// The engine is called from the loading thread, the main thread and the mixer at once.
// Under ThreadSanitizer this test shows any unguarded state; everywhere it shows that
// the three keep working and the books balance at the end.
#include "platform/audio/studio.h"

#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform::audio;
using audiotest::BankText;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

TEST(Threads, LoadingMainAndMixerThreadsShareTheEngineSafely)
{
    ScopedWorkingDir dir;
    audiotest::WriteSineWav("t440.wav", 440, 0.02);
    WriteText("test.bank", BankText(R"(
        "buses": [{"path": "bus:/sfx"}, {"path": "bus:/ambience"}],
        "events": [
          {"path": "event:/level/wind", "bus": "bus:/ambience", "fadeOut": 0.01,
           "parameters": [{"name": "paused", "min": 0, "max": 1}, {"name": "distance", "min": 0, "max": 10}],
           "gain": {"distance": [[0, 1], [10, 0]]},
           "layers": [{"sound": "t440.wav", "loop": true}]},
          {"path": "event:/blip", "bus": "bus:/sfx", "layers": [{"sound": "t440.wav"}]}])"));
    auto system = audiotest::ManualSystem();
    audiotest::LoadBank(*system, "test.bank");

    std::atomic<bool> done{false};
    std::thread mixer([&] {
        std::vector<float> buffer(2 * 512);
        while (!done)
            ASSERT_EQ(system->render(buffer.data(), 512), Result::Ok);
    });

    // The loading thread: set-up of a level's entities and unloading of the last one's.
    std::thread loader([&] {
        for (int k = 0; k < 400; ++k)
        {
            EventDescription d;
            ASSERT_EQ(system->getEvent(k % 2 ? "event:/level/wind" : "event:/blip", &d), Result::Ok);
            EventInstance i;
            ASSERT_EQ(d.createInstance(&i), Result::Ok);
            int count = 0;
            d.getParameterCount(&count);
            for (int p = 0; p < count; ++p)
            {
                ParameterDescription desc;
                EXPECT_EQ(d.getParameterByIndex(p, &desc), Result::Ok);
            }
            i.setVolume(0.5f);
            i.start();
            i.stop(StopMode::AllowFadeOut);
            i.release();
        }
    });

    // The main thread: sound steps with parameters and buses.
    EventInstance wind = audiotest::Instance(*system, "event:/level/wind");
    wind.start();
    Bus ambience, sfx;
    system->getBus("bus:/ambience", &ambience);
    system->getBus("bus:/sfx", &sfx);
    for (int step = 0; step < 400; ++step)
    {
        EXPECT_EQ(system->update(), Result::Ok);
        wind.setParameterValue("paused", static_cast<float>(step % 2));
        wind.setParameterValue("distance", static_cast<float>(step % 11));
        float v = 0;
        wind.getParameterValue("distance", &v);
        ambience.setPaused(step % 3 == 0);
        sfx.setVolume(static_cast<float>(step % 20) * 0.05f);
        sfx.getVolume(&v);
        EventInstance oneShot = audiotest::Instance(*system, "event:/blip");
        oneShot.start();
        oneShot.release();
    }
    loader.join();

    ambience.setPaused(false);
    wind.stop(StopMode::Immediate);
    // Everything released ends within 0.1 s of mixing; then only `wind` is left.
    for (int k = 0; k < 200 && system->getLiveInstanceCount() > 1; ++k)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        system->update();
    }
    done = true;
    mixer.join();
    system->update();
    EXPECT_EQ(system->getLiveInstanceCount(), 1);
    EXPECT_TRUE(wind.isValid());
}
