/*
 * Checks how parameter values set on an event instance are stored and how they shape the rendered
 * sound. The fixture writes two sine files and a small bank into a scoped working directory, then
 * loads the bank into a fresh system for each test. Some tests only read values back through the
 * getters. The others set values, start an instance, render frames and measure level or tone
 * strength, so the order of set, start and Render decides which frames a value can affect.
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

class Parameters : public ::testing::Test
{
protected:
    // Declared before the system because members are destroyed in reverse order, so the system
    // goes while the directory is still there.
    ScopedWorkingDir dir;
    std::unique_ptr<System> system;

    void SetUp() override
    {
        audiotest::WriteSineWav("t440.wav", 440, 0.1);
        audiotest::WriteSineWav("t660.wav", 660, 0.1);
        // Curves are lists of [parameter value, gain] points: the distance curve falls from 1 at 0
        // to 0 at 10. The two footstep ranges leave a gap between 0.49 and 0.5 in which neither
        // layer applies.
        WriteText("test.bank", BankText(R"("events": [
            {"path": "event:/aura",
             "parameters": [{"name": "distance", "min": 0, "max": 10},
                            {"name": "paused", "min": 0, "max": 1, "default": 0},
                            {"name": "tilt", "min": -1, "max": 1, "default": 0.25}],
             "gain": {"distance": [[0, 1], [10, 0]]},
             "layers": [{"sound": "t440.wav", "loop": true, "gain": {"paused": [[0, 1], [1, 0.5]]}}]},
            {"path": "event:/footstep",
             "parameters": [{"name": "material", "min": 0, "max": 1}],
             "layers": [{"sound": "t440.wav", "loop": true, "when": {"material": [0, 0.49]}},
                        {"sound": "t660.wav", "loop": true, "when": {"material": [0.5, 1]}}]}])"));
        system = audiotest::ManualSystem();
        audiotest::LoadBank(*system, "test.bank");
    }

    EventDescription Description(const std::string& path)
    {
        EventDescription d;
        EXPECT_EQ(system->getEvent(path, &d), Result::Ok);
        return d;
    }

    float Value(const EventInstance& i, const std::string& name)
    {
        // -99 lies outside each range in the bank, so an output left unwritten cannot pass for a
        // real value.
        float v = -99, final = -99;
        EXPECT_EQ(i.getParameterValue(name, &v, &final), Result::Ok) << name;
        // The final value must match the set value at once, even straight after a set with nothing
        // rendered in between.
        EXPECT_EQ(v, final);
        return v;
    }
};

} // namespace

TEST_F(Parameters, DescriptionsListThemInBankOrderWithTheirRanges)
{
    EventDescription aura = Description("event:/aura");
    int count = 0;
    ASSERT_EQ(aura.getParameterCount(&count), Result::Ok);
    ASSERT_EQ(count, 3);
    // The bank gives "distance" no default, and 0, its minimum, is expected in its place.
    struct Case
    {
        const char* name;
        float minimum, maximum, defaultValue;
    } expected[] = {{"distance", 0, 10, 0}, {"paused", 0, 1, 0}, {"tilt", -1, 1, 0.25f}};
    for (int i = 0; i < count; ++i)
    {
        ParameterDescription p;
        ASSERT_EQ(aura.getParameterByIndex(i, &p), Result::Ok);
        EXPECT_EQ(p.name, expected[i].name);
        EXPECT_EQ(p.index, i);
        EXPECT_EQ(p.minimum, expected[i].minimum);
        EXPECT_EQ(p.maximum, expected[i].maximum);
        EXPECT_EQ(p.defaultValue, expected[i].defaultValue);
    }
    for (int bad : {-1, 3, 1000})
    {
        ParameterDescription p;
        // The stale name shows that a failing call clears the description instead of leaving it
        // untouched.
        p.name = "stale";
        EXPECT_EQ(aura.getParameterByIndex(bad, &p), Result::InvalidParam);
        EXPECT_EQ(p.name, "");
    }
}

TEST_F(Parameters, ValuesStartAtTheDefaultAreClampedAndSurviveStopAndStart)
{
    EventInstance i = audiotest::Instance(*system, "event:/aura");
    EXPECT_EQ(Value(i, "distance"), 0.0f);
    EXPECT_EQ(Value(i, "tilt"), 0.25f);

    // The rows run in order on one instance. Out-of-range values are clamped and still return Ok,
    // as 10.5 becomes 10, while NaN and infinity are refused and leave the -1 set by the row
    // before them.
    struct Case
    {
        const char* name;
        float set;
        Result result;
        float after;
    } cases[] = {
        {"distance", 2.5f, Result::Ok, 2.5f},   {"distance", 10.0f, Result::Ok, 10.0f},
        {"distance", 10.5f, Result::Ok, 10.0f}, {"distance", -3.0f, Result::Ok, 0.0f},
        {"tilt", -1.0f, Result::Ok, -1.0f},     {"tilt", std::nanf(""), Result::InvalidParam, -1.0f},
        {"tilt", INFINITY, Result::InvalidParam, -1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(i.setParameterValue(c.name, c.set), c.result) << c.name << " " << c.set;
        EXPECT_EQ(Value(i, c.name), c.after) << c.name << " " << c.set;
    }

    // Unknown names, including a different spelling, are not found and leave zeros.
    for (const char* unknown : {"Distance", "", "distance ", "material"})
    {
        EXPECT_EQ(i.setParameterValue(unknown, 0.0f), Result::NotFound) << unknown;
        // Starting at 7 proves that the failing getter writes the zeros itself.
        float v = 7, final = 7;
        EXPECT_EQ(i.getParameterValue(unknown, &v, &final), Result::NotFound) << unknown;
        EXPECT_EQ(v, 0.0f);
        EXPECT_EQ(final, 0.0f);
    }

    i.setParameterValue("distance", 4.0f);
    i.start();
    Render(*system, 600);
    i.stop(StopMode::Immediate);
    i.start();
    EXPECT_EQ(Value(i, "distance"), 4.0f);
    // Still the -1 left by the table above, which stop and start must not reset to the default of
    // 0.25.
    EXPECT_EQ(Value(i, "tilt"), -1.0f);

    // Each instance has its own values.
    EventInstance other = audiotest::Instance(*system, "event:/aura");
    EXPECT_EQ(Value(other, "distance"), 0.0f);
}

TEST_F(Parameters, GainCurvesScaleTheEventAndMultiply)
{
    // The event's distance curve and the layer's paused curve are read linearly between their
    // points and multiplied: distance 5 gives 0.5, paused 0.5 gives 0.75, together 0.375.
    struct Case
    {
        float distance, paused, gain;
    } cases[] = {
        {0, 0, 1.0f}, {5, 0, 0.5f}, {10, 0, 0.0f}, {2.5f, 0, 0.75f}, {0, 1, 0.5f}, {5, 1, 0.25f}, {5, 0.5f, 0.375f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " paused " << c.paused);
        EventInstance i = audiotest::Instance(*system, "event:/aura");
        i.setParameterValue("distance", c.distance);
        i.setParameterValue("paused", c.paused);
        i.start();
        // 4800 frames hold 44 whole cycles of 440 Hz, so the RMS does not depend on where in a
        // cycle the window starts.
        const std::vector<float> out = Render(*system, 4800);
        EXPECT_NEAR(audiotest::Rms(out, 0, 4800), audiotest::SineRms(0.5) * c.gain, 1e-4);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
    }
}

TEST_F(Parameters, ConditionsSelectTheLayerThatSounds)
{
    // Both ends of a range belong to it: 0.49 still selects the 440 Hz layer and 0.5 already the
    // 660 Hz one, while 0.495 falls in the gap and must be silent.
    struct Case
    {
        float material;
        bool stone, water;
    } cases[] = {{0.0f, true, false}, {0.49f, true, false}, {0.495f, false, false}, {0.5f, false, true},
                 {1.0f, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.material);
        EventInstance i = audiotest::Instance(*system, "event:/footstep");
        i.setParameterValue("material", c.material);
        i.start();
        const std::vector<float> out = Render(*system, 4800);
        // Both tones fit whole cycles into the window, 44 and 66, so neither leaks into the
        // measurement of the other.
        EXPECT_NEAR(ToneAmplitude(out, 440, 0, 4800), c.stone ? 0.5 : 0.0, 2e-3);
        EXPECT_NEAR(ToneAmplitude(out, 660, 0, 4800), c.water ? 0.5 : 0.0, 2e-3);
        i.stop(StopMode::Immediate);
        Render(*system, 256);
    }
}

TEST_F(Parameters, AChangeWhilePlayingTakesHoldWithinOneBlock)
{
    // The measured window skips the first block after a change, as that block may still blend old
    // and new.
    const int64_t from = kMaxBlockFrames, to = kMaxBlockFrames + 4800;

    // A condition: after the one block that crossfades, only the water layer is left.
    EventInstance step = audiotest::Instance(*system, "event:/footstep");
    step.start();
    Render(*system, 1000);
    step.setParameterValue("material", 1.0f);
    std::vector<float> out = Render(*system, static_cast<int>(to));
    EXPECT_NEAR(ToneAmplitude(out, 660, from, to), 0.5, 2e-3);
    EXPECT_LT(ToneAmplitude(out, 440, from, to), 1e-4);
    step.stop(StopMode::Immediate);

    // A gain curve: from silent to full.
    EventInstance aura = audiotest::Instance(*system, "event:/aura");
    aura.setParameterValue("distance", 10.0f);
    aura.start();
    // No frames were rendered since the footstep was stopped, so this also needs that stop to be
    // silent from the very next frame.
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 1000), 0, 1000));
    aura.setParameterValue("distance", 0.0f);
    out = Render(*system, static_cast<int>(to));
    EXPECT_NEAR(ToneAmplitude(out, 440, from, to), 0.5, 2e-3);
    // Together with the tone check this shows that the window holds the 440 Hz sine and nothing
    // else of note.
    EXPECT_NEAR(audiotest::Rms(out, from, to), audiotest::SineRms(0.5), 1e-4);
}
