/*
 * Plays looping sine tones through a small tree of buses and measures what the mix contains, to
 * pin down how bus volume and pause act on events. The fixture writes the sounds and two banks
 * into a temporary working directory; each test then starts events, changes buses and pulls a
 * fixed number of frames with Render. Time advances by those rendered frames alone, so positions
 * and whole buffers can be compared exactly. ToneAmplitude picks one frequency out of the mix,
 * which shows how loud one bus is while others play.
 */
#include "platform/audio/studio.h"

#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::audio;
using audiotest::BankText;
using audiotest::Render;
using audiotest::ToneAmplitude;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

// Three buses under the master, one tone per bus so a filter tells them apart; "bus:/sfx"
// has a child bus.
class Buses : public ::testing::Test
{
protected:
    // Declared before system, so it is destroyed after it: members go in reverse order.
    ScopedWorkingDir dir;
    std::unique_ptr<System> system;

    void SetUp() override
    {
        // 0.1 s holds 44, 66 and 88 whole cycles of the three tones, so each loop joins smoothly
        // and leaks nothing into the other frequencies.
        audiotest::WriteSineWav("t440.wav", 440, 0.1);
        audiotest::WriteSineWav("t660.wav", 660, 0.1);
        audiotest::WriteSineWav("t880.wav", 880, 0.1);
        WriteText("Master Bank.bank", BankText(R"("buses": [
            {"path": "bus:/sfx"}, {"path": "bus:/music"}, {"path": "bus:/ambience", "volume": 0.5},
            {"path": "bus:/sfx/ui", "parent": "bus:/sfx"}])"));
        // event:/ui and event:/ambience share the 880 Hz tone, so a test that measures one of them
        // must not play the other.
        WriteText("events.bank", BankText(R"("events": [
            {"path": "event:/sfx", "bus": "bus:/sfx", "layers": [{"sound": "t440.wav", "loop": true}]},
            {"path": "event:/music", "bus": "bus:/music", "layers": [{"sound": "t660.wav", "loop": true}]},
            {"path": "event:/ambience", "bus": "bus:/ambience", "layers": [{"sound": "t880.wav", "loop": true}]},
            {"path": "event:/ui", "bus": "bus:/sfx/ui", "layers": [{"sound": "t880.wav", "loop": true}]}])"));
        system = audiotest::ManualSystem();
        audiotest::LoadBank(*system, "Master Bank.bank");
        audiotest::LoadBank(*system, "events.bank");
    }

    // A fatal ASSERT cannot be used in a function that returns a value, so a failed lookup is
    // recorded with its path and the test goes on.
    Bus GetBus(const std::string& path)
    {
        Bus b;
        EXPECT_EQ(system->getBus(path, &b), Result::Ok) << path;
        return b;
    }

    // The instance is not released here, so it keeps playing when a caller ignores the returned
    // handle, as several tests do.
    EventInstance Start(const std::string& path)
    {
        EventInstance i = audiotest::Instance(*system, path);
        EXPECT_EQ(i.start(), Result::Ok);
        return i;
    }
};

} // namespace

TEST_F(Buses, VolumeReadsBackExactlyAsSetAndStartsAtOne)
{
    for (const char* path : {"bus:/", "bus:/sfx", "bus:/music", "bus:/ambience"})
    {
        SCOPED_TRACE(path);
        Bus bus = GetBus(path);
        // A volume below zero is never accepted, so -1 exposes a getter that writes nothing.
        float v = -1;
        ASSERT_EQ(bus.getVolume(&v), Result::Ok);
        EXPECT_EQ(v, 1.0f);
        // The values a menu reaches by adding 0.05 in float, and a few awkward ones.
        float stepped = 0.0f;
        for (int k = 0; k < 20; ++k)
        {
            // Repeated addition drifts away from the decimal values, so the exact comparison below
            // shows that the float is stored without rounding.
            stepped += 0.05f;
            ASSERT_EQ(bus.setVolume(stepped), Result::Ok);
            ASSERT_EQ(bus.getVolume(&v), Result::Ok);
            EXPECT_EQ(v, stepped);
        }
        for (float value : {0.0f, 1.0f, 0.1f, 0.30000001f, 1e-7f, 0.99999994f})
        {
            ASSERT_EQ(bus.setVolume(value), Result::Ok);
            ASSERT_EQ(bus.getVolume(&v), Result::Ok);
            EXPECT_EQ(v, value);
        }
        // A refused value must leave the volume alone, so the bus still reports 0.99999994f, the
        // last value of the loop above.
        for (float bad : {-0.05f, std::nanf(""), INFINITY})
        {
            EXPECT_EQ(bus.setVolume(bad), Result::InvalidParam);
            ASSERT_EQ(bus.getVolume(&v), Result::Ok);
            EXPECT_EQ(v, 0.99999994f);
        }
    }
}

TEST_F(Buses, VolumesMultiplyDownTheChainWithTheBankVolume)
{
    Start("event:/sfx");
    Start("event:/music");
    Start("event:/ambience");
    GetBus("bus:/").setVolume(0.5f);
    GetBus("bus:/sfx").setVolume(0.5f);
    GetBus("bus:/music").setVolume(0.0f);
    GetBus("bus:/ambience").setVolume(0.8f); // its bank volume is 0.5

    const std::vector<float> out = Render(*system, 4800);
    // The sfx gain is 0.5 * 0.5 = 0.25 and the ambience gain 0.5 * 0.5 * 0.8 = 0.2. Times the
    // tone's own amplitude of 0.5, that gives 0.125 and 0.1.
    EXPECT_NEAR(ToneAmplitude(out, 440, 0, 4800), 0.5 * 0.25, 2e-3);
    EXPECT_LT(ToneAmplitude(out, 660, 0, 4800), 1e-6);
    EXPECT_NEAR(ToneAmplitude(out, 880, 0, 4800), 0.5 * 0.5 * 0.5 * 0.8, 2e-3);

    float volume = 0, final = 0;
    // The first output is the value that was set, without the bank volume; the second is the
    // product down the chain, 0.2, compared with room for float rounding.
    ASSERT_EQ(GetBus("bus:/ambience").getVolume(&volume, &final), Result::Ok);
    EXPECT_EQ(volume, 0.8f);
    EXPECT_FLOAT_EQ(final, 0.5f * 0.8f * 0.5f);
}

TEST_F(Buses, APausedBusGivesExactSilenceForItsEventsOnly)
{
    Start("event:/sfx");
    Start("event:/music");
    Start("event:/ambience");
    Bus ambience = GetBus("bus:/ambience");
    ASSERT_EQ(ambience.setPaused(true), Result::Ok);
    bool paused = false;
    EXPECT_EQ(ambience.getPaused(&paused), Result::Ok);
    EXPECT_TRUE(paused);

    const std::vector<float> out = Render(*system, 4800);
    EXPECT_LT(ToneAmplitude(out, 880, 0, 4800), 1e-9);
    EXPECT_NEAR(ToneAmplitude(out, 440, 0, 4800), 0.5, 2e-3);
    EXPECT_NEAR(ToneAmplitude(out, 660, 0, 4800), 0.5, 2e-3);

    // All three buses are now paused, so the buffer must be zero in every sample, not just lack
    // certain tones.
    GetBus("bus:/sfx").setPaused(true);
    GetBus("bus:/music").setPaused(true);
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 1000), 0, 1000));
}

TEST_F(Buses, PausingAParentPausesTheBusesBelowIt)
{
    struct Case
    {
        const char* pause;
        // Expected silence of the 880 Hz ui event and the 660 Hz music event while the named bus
        // is paused.
        bool uiSilent, musicSilent;
    } cases[] = {
        {"bus:/", true, true},
        {"bus:/sfx", true, false},
        {"bus:/sfx/ui", true, false},
        {"bus:/music", false, true},
    };
    EventInstance ui = Start("event:/ui");
    EventInstance music = Start("event:/music");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pause);
        Bus bus = GetBus(c.pause);
        bus.setPaused(true);
        const std::vector<float> out = Render(*system, 4800);
        EXPECT_EQ(ToneAmplitude(out, 880, 0, 4800) < 1e-9, c.uiSilent);
        EXPECT_EQ(ToneAmplitude(out, 660, 0, 4800) < 1e-9, c.musicSilent);
        // Resumed so that the next row starts with nothing paused.
        bus.setPaused(false);
    }
}

TEST_F(Buses, ResumingContinuesWhereThePauseStopped)
{
    // What plays before the pause and after it is exactly an uninterrupted run.
    auto run = [&](bool withPause) {
        EventInstance music = Start("event:/music");
        EventInstance sfx = Start("event:/sfx");
        std::vector<float> out = Render(*system, 2000);
        Bus bus = GetBus("bus:/");
        if (withPause)
        {
            bus.setPaused(true);
            // The gap is checked but not added to out, so both runs return 2000 + 7000 frames.
            const std::vector<float> gap = Render(*system, 3001);
            EXPECT_TRUE(audiotest::AllZero(gap, 0, 3001));
            int64_t position = 0;
            music.getTimelinePosition(&position);
            EXPECT_EQ(position, 2000);
            bus.setPaused(false);
        }
        const std::vector<float> rest = Render(*system, 7000);
        out.insert(out.end(), rest.begin(), rest.end());
        music.stop(StopMode::Immediate);
        sfx.stop(StopMode::Immediate);
        // These frames are dropped, so nothing that follows the two stops ends up in the next
        // run's buffer.
        Render(*system, 256);
        return out;
    };
    const std::vector<float> straight = run(false);
    const std::vector<float> paused = run(true);
    EXPECT_EQ(straight, paused);
}

TEST_F(Buses, AnEventStartedOnAPausedBusStartsWhenTheBusResumes)
{
    // The reference: the first 1024 frames of the event on a running bus, stopped afterwards so
    // that it does not sound in the later buffers.
    const std::vector<float> fresh = [&] {
        EventInstance i = Start("event:/sfx");
        std::vector<float> out = Render(*system, 1024);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
        return out;
    }();

    Bus sfx = GetBus("bus:/sfx");
    sfx.setPaused(true);
    EventInstance i = Start("event:/sfx");
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 5000), 0, 5000));
    PlaybackState state;
    i.getPlaybackState(&state);
    // The event counts as playing although its bus holds it at the first frame.
    EXPECT_EQ(state, PlaybackState::Playing);
    sfx.setPaused(false);
    // Equal to the reference from frame 0, so none of the 5000 paused frames was taken from the
    // sound.
    EXPECT_EQ(Render(*system, 1024), fresh);
}
