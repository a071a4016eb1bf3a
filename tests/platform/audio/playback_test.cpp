/*
 * Checks starting, stopping, fading, looping and volume of event instances by comparing rendered
 * frames with the source sound. The fixture decodes the same file that the bank's events play,
 * which lets ExpectTone demand exact equality frame by frame; level and fade tests measure RMS or
 * peaks instead. Start and State wrap the instance calls, and Render moves playback forward, so
 * the frame counts between calls set the timing. Tests that play several cases on one system stop
 * an instance and render a little more before the next, to keep sounds from overlapping.
 */
#include "platform/audio/pcm.h"
#include "platform/audio/studio.h"

#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::audio;
using audiotest::BankText;
using audiotest::Render;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

// A 440 Hz sine of 0.1 s (4800 frames, 44 whole cycles) in several events.
class Playback : public ::testing::Test
{
protected:
    ScopedWorkingDir dir;
    std::unique_ptr<System> system;
    Pcm tone; // the sound as the mixer holds it

    void SetUp() override
    {
        audiotest::WriteSineWav("t440.wav", 440, 0.1);
        // In frames at 48 kHz, the fade time of 0.5 s is 24000 and the start time of 0.05 s is
        // 2400. The quiet event halves the level three times, at event, layer and bus, which gives
        // 0.125.
        WriteText("test.bank", BankText(R"(
            "buses": [{"path": "bus:/half", "volume": 0.5}],
            "events": [
              {"path": "event:/oneshot", "layers": [{"sound": "t440.wav"}]},
              {"path": "event:/loop", "layers": [{"sound": "t440.wav", "loop": true}]},
              {"path": "event:/fade", "fadeOut": 0.5, "layers": [{"sound": "t440.wav", "loop": true}]},
              {"path": "event:/offset", "layers": [{"sound": "t440.wav", "start": 0.05}]},
              {"path": "event:/quiet", "volume": 0.5, "bus": "bus:/half",
               "layers": [{"sound": "t440.wav", "loop": true, "volume": 0.5}]}])"));
        system = audiotest::ManualSystem();
        audiotest::LoadBank(*system, "test.bank");
        // Decoded at 48000 Hz, where 0.1 s gives 4800 frames; the exact comparisons need this to
        // match the rendered output frame for frame.
        ASSERT_EQ(DecodeSoundFile("t440.wav", 48000, &tone, nullptr), Result::Ok);
        ASSERT_EQ(tone.frames, 4800);
    }

    EventInstance Start(const std::string& path)
    {
        // The checks in this helper are EXPECT, since gtest's fatal ASSERT cannot be used in a
        // function that returns a value.
        EventInstance i = audiotest::Instance(*system, path);
        EXPECT_EQ(i.start(), Result::Ok);
        return i;
    }

    PlaybackState State(const EventInstance& i)
    {
        PlaybackState s = PlaybackState::Playing;
        EXPECT_EQ(i.getPlaybackState(&s), Result::Ok);
        return s;
    }

    // Frames [from, to) of `out` (left channel) are the tone from `toneFrom` times `gain`.
    void ExpectTone(const std::vector<float>& out, int64_t from, int64_t to, int64_t toneFrom, float gain, bool loop)
    {
        // Output frame `from` lines up with tone frame `toneFrom`. When looping, the position
        // wraps, so frame 5000 from a start at 0 compares with tone frame 200; otherwise silence
        // is expected past the end. ASSERT leaves only this helper, at the first wrong frame, so
        // the test that called it goes on.
        for (int64_t f = from; f < to; ++f)
        {
            int64_t p = toneFrom + f - from;
            if (loop)
                p %= tone.frames;
            const float expected = p < tone.frames ? tone.samples[p] * gain : 0.0f;
            ASSERT_EQ(out[2 * f], expected) << "frame " << f;
            ASSERT_EQ(out[2 * f + 1], expected) << "frame " << f;
        }
    }

    static double Peak(const std::vector<float>& out, int64_t from, int64_t to)
    {
        double peak = 0;
        for (int64_t f = from; f < to; ++f)
            peak = std::max(peak, static_cast<double>(std::fabs(out[2 * f])));
        return peak;
    }
};

} // namespace

TEST_F(Playback, AStartedEventPlaysItsSoundFromTheFirstFrameOnBothChannels)
{
    // The returned instance is dropped at once, and the sound must play on regardless.
    Start("event:/oneshot");
    const std::vector<float> out = Render(*system, 4800);
    ExpectTone(out, 0, 4800, 0, 1.0f, false);
    EXPECT_NEAR(audiotest::Rms(out, 0, 4800), audiotest::SineRms(0.5), 1e-3);
}

TEST_F(Playback, AOneShotEndsAtItsLengthAndALoopGoesOn)
{
    EventInstance once = Start("event:/oneshot");
    std::vector<float> out = Render(*system, 9600);
    ExpectTone(out, 0, 9600, 0, 1.0f, false);
    EXPECT_TRUE(audiotest::AllZero(out, 4800, 9600));
    EXPECT_EQ(State(once), PlaybackState::Stopped);

    // The instance has already ended by itself, so this stop has nothing left to silence.
    once.stop(StopMode::Immediate);
    EventInstance loop = Start("event:/loop");
    out = Render(*system, 4800 * 5 + 123); // block sizes that do not divide the loop
    ExpectTone(out, 0, 4800 * 5 + 123, 0, 1.0f, true);
    EXPECT_EQ(State(loop), PlaybackState::Playing);
    int64_t position = 0;
    EXPECT_EQ(loop.getTimelinePosition(&position), Result::Ok);
    // The position counts frames since the start and does not wrap with the loop: 24123, not 123.
    EXPECT_EQ(position, 4800 * 5 + 123);
}

TEST_F(Playback, ALayerWithAStartTimeWaitsAndTheEventLastsUntilItsEnd)
{
    EventInstance i = Start("event:/offset");
    // The layer sounds from frame 2400 to 7200; the extra 512 frames show silence after it and
    // give the instance time to become Stopped.
    const std::vector<float> out = Render(*system, 7200 + 512);
    EXPECT_TRUE(audiotest::AllZero(out, 0, 2400));
    ExpectTone(out, 2400, 7200, 0, 1.0f, false);
    EXPECT_TRUE(audiotest::AllZero(out, 7200, 7200 + 512));
    EXPECT_EQ(State(i), PlaybackState::Stopped);
}

TEST_F(Playback, StartingAgainAlwaysBeginsAtTheFirstFrame)
{
    // The reference is the opening of a first start, stopped and rendered past so that nothing of
    // it sounds in the cases below.
    const std::vector<float> fresh = [&] {
        EventInstance i = Start("event:/fade");
        std::vector<float> out = Render(*system, 1024);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
        return out;
    }();

    struct Case
    {
        const char* name;
        const char* path;
        // Lambdas without captures convert to this plain function pointer, which is why the system
        // is passed as an argument.
        void (*between)(EventInstance&, System&);
    } cases[] = {
        {"while playing", "event:/fade", [](EventInstance&, System&) {}},
        {"after a stop", "event:/fade", [](EventInstance& i, System& s) {
             i.stop(StopMode::Immediate);
             Render(s, 300);
         }},
        {"while fading", "event:/fade", [](EventInstance& i, System& s) {
             i.stop(StopMode::AllowFadeOut);
             Render(s, 3000);
         }},
        {"after ending by itself", "event:/oneshot", [](EventInstance&, System& s) { Render(s, 6000); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventInstance i = Start(c.path);
        // 2000 frames is not a whole number of cycles, so a start that merely went on from the old
        // position would not match the reference.
        Render(*system, 2000);
        c.between(i, *system);
        ASSERT_EQ(i.start(), Result::Ok);
        EXPECT_EQ(State(i), PlaybackState::Playing);
        const std::vector<float> again = Render(*system, 1024);
        // Exact equality also rules out a remainder of the earlier playback mixed under the new
        // start.
        EXPECT_EQ(again, fresh);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
    }
}

TEST_F(Playback, StopWithFadeOutFallsToSilenceOverTheFadeTime)
{
    EventInstance i = Start("event:/fade");
    Render(*system, 4800);
    ASSERT_EQ(i.stop(StopMode::AllowFadeOut), Result::Ok);
    EXPECT_EQ(State(i), PlaybackState::Stopping);
    const std::vector<float> out = Render(*system, 24000 + 4800);

    // Peaks of successive 10 ms windows never rise; half-way the level is halved.
    double previous = 1.0;
    // A window of 480 frames spans more than four cycles of 440 Hz, so each holds crests and its
    // peak follows the fade level rather than the phase.
    for (int64_t w = 0; w < 24000; w += 480)
    {
        const double peak = Peak(out, w, w + 480);
        EXPECT_LE(peak, previous + 1e-6) << "window at " << w;
        previous = peak;
    }
    EXPECT_NEAR(Peak(out, 0, 480), 0.5, 0.01);
    // This window is centred on frame 12000 of the 24000, where the tone's peak of 0.5 has fallen
    // to 0.25.
    EXPECT_NEAR(Peak(out, 11760, 12240), 0.25, 0.01);
    // Shortly before the end the sound must still be audible, so a fade that finishes early fails
    // here.
    EXPECT_GT(Peak(out, 23000, 23520), 0.0);
    EXPECT_TRUE(audiotest::AllZero(out, 24000, 28800));
    EXPECT_EQ(State(i), PlaybackState::Stopped);
}

TEST_F(Playback, StoppingAFadingInstanceAgainDoesNotLengthenTheFade)
{
    auto fadeWith = [&](bool stopTwice) {
        EventInstance i = Start("event:/fade");
        Render(*system, 1000);
        i.stop(StopMode::AllowFadeOut);
        // Both runs render in the same two pieces, so they differ only in the second stop. It
        // comes at frame 12000, half-way through the fade; a fade begun anew there would still
        // sound after frame 24000.
        std::vector<float> out = Render(*system, 12000);
        if (stopTwice)
        {
            EXPECT_EQ(i.stop(StopMode::AllowFadeOut), Result::Ok);
        }
        const std::vector<float> rest = Render(*system, 14000);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    const std::vector<float> once = fadeWith(false);
    const std::vector<float> twice = fadeWith(true);
    EXPECT_EQ(once, twice);
    EXPECT_TRUE(audiotest::AllZero(twice, 24000, 26000));
}

TEST_F(Playback, ImmediateStopsAndEventsWithoutFadeAreSilentFromTheNextBlock)
{
    // The looping event has no fade time, so even AllowFadeOut ends it at once.
    struct Case
    {
        const char* name;
        const char* path;
        bool fadeFirst;
        StopMode mode;
    } cases[] = {
        {"immediate", "event:/fade", false, StopMode::Immediate},
        {"no fade time", "event:/loop", false, StopMode::AllowFadeOut},
        {"immediate during a fade", "event:/fade", true, StopMode::Immediate},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventInstance i = Start(c.path);
        Render(*system, 1000);
        if (c.fadeFirst)
        {
            i.stop(StopMode::AllowFadeOut);
            Render(*system, 2000);
        }
        ASSERT_EQ(i.stop(c.mode), Result::Ok);
        // Nothing has been rendered since the stop, so the state must change within the call
        // itself and skip Stopping.
        EXPECT_EQ(State(i), PlaybackState::Stopped);
        const std::vector<float> out = Render(*system, 1000);
        EXPECT_TRUE(audiotest::AllZero(out, 0, 1000));
        EXPECT_EQ(i.stop(c.mode), Result::Ok); // stopping a stopped instance is fine
    }
}

TEST_F(Playback, InstanceEventLayerAndBusVolumesMultiply)
{
    // The expected gain is the product of the volumes: the quiet event's 0.125 at instance volume
    // 0.5 gives 0.0625. A volume above 1 amplifies: 2 brings the 0.5 sine to a peak of 1.
    struct Case
    {
        const char* path;
        float instanceVolume;
        float expectedGain;
    } cases[] = {
        {"event:/loop", 1.0f, 1.0f},
        {"event:/loop", 0.5f, 0.5f},
        {"event:/loop", 0.0f, 0.0f},
        {"event:/loop", 2.0f, 2.0f},
        {"event:/quiet", 1.0f, 0.125f},
        {"event:/quiet", 0.5f, 0.0625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.instanceVolume));
        EventInstance i = audiotest::Instance(*system, c.path);
        ASSERT_EQ(i.setVolume(c.instanceVolume), Result::Ok);
        ASSERT_EQ(i.start(), Result::Ok);
        const std::vector<float> out = Render(*system, 4800);
        EXPECT_NEAR(audiotest::Rms(out, 0, 4800), audiotest::SineRms(0.5) * c.expectedGain, 1e-4);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
    }
}

TEST_F(Playback, VolumeSetBeforeStartHoldsFromTheFirstFrameAndChangesRampOverOneBlock)
{
    EventInstance i = audiotest::Instance(*system, "event:/loop");
    ASSERT_EQ(i.setVolume(0.25f), Result::Ok);
    ASSERT_EQ(i.start(), Result::Ok);
    std::vector<float> out = Render(*system, 1024);
    ExpectTone(out, 0, 1024, 0, 0.25f, true);

    ASSERT_EQ(i.setVolume(1.0f), Result::Ok);
    out = Render(*system, 1024);
    // The first block moves from 0.25 to 1 without a jump; the next is at full level.
    for (int64_t f = 0; f < kMaxBlockFrames; ++f)
    {
        // Playback goes on through the volume change, so the first new frame is tone frame 1024.
        // Each output sample must lie between a quarter of the tone and the whole of it.
        const float s = tone.samples[(1024 + f) % tone.frames];
        EXPECT_LE(std::fabs(out[2 * f]), std::fabs(s) + 1e-6f);
        EXPECT_GE(std::fabs(out[2 * f]), std::fabs(s) * 0.25f - 1e-6f);
    }
    // Compared exactly, so the ramp has to land on 1.0 itself and not just near it.
    ExpectTone(out, kMaxBlockFrames, 1024, 1024 + kMaxBlockFrames, 1.0f, true);
}

TEST_F(Playback, VolumesThatMeanNothingAreRefusedAndChangeNothing)
{
    EventInstance i = audiotest::Instance(*system, "event:/loop");
    ASSERT_EQ(i.setVolume(0.75f), Result::Ok);
    // -0.0001 shows that a slightly negative volume is not rounded up to zero, which is itself a
    // valid volume.
    for (float bad : {-0.5f, -0.0001f, std::nanf(""), INFINITY, -INFINITY})
    {
        EXPECT_EQ(i.setVolume(bad), Result::InvalidParam) << bad;
        float v = 0;
        EXPECT_EQ(i.getVolume(&v), Result::Ok);
        EXPECT_EQ(v, 0.75f);
    }
}
