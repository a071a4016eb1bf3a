// The sound component's operations: what they change, what they leave alone for a path
// the component lacks, the range test in front of the instance, and clones.
#include "engine/component/sound/sound.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using platform::audio::Result;

// Checks the sound component, which keeps one record per event path, holding flags, a volume,
// parameter ranges and an instance of the audio engine. The first tests use the component alone
// and look at the records after each operation. The fixture then loads a small bank into a real
// audio system and ties an instance to the component, so that a value read from the instance shows
// which calls got through. Its setup has to add the event before attaching the instance, because
// operations on an unknown path do nothing. Range builds the parameter descriptions that decide
// which values are passed on.
soundParameterDescription Range(const char* name, float minimum, float maximum)
{
    soundParameterDescription d;
    d.name = name;
    d.minimum = minimum;
    d.maximum = maximum;
    return d;
}

// The second argument sets both the playing flag and the saved autoPlay flag, but only when the
// record is made. A later call for the same path must not touch the record, or adding an event
// twice would reset a sound already in use.
TEST(SoundComponent, AddEventMakesAFreshRecordOnceAndKeepsAnExistingOne)
{
    sound s;
    s.AddEvent("event:/b", true);
    const soundEvent& added = s.events.at("event:/b");
    EXPECT_EQ(added.eventName, "event:/b");
    EXPECT_TRUE(added.playing);
    EXPECT_TRUE(added.autoPlay);
    EXPECT_FALSE(added.started);
    EXPECT_EQ(added.volume, 1.0f);
    EXPECT_EQ(added.parameterCount, 0);
    EXPECT_FALSE(added.instance.isValid());
    EXPECT_TRUE(added.parameters.empty());

    // Moves the record away from its initial values, since a reset by the second AddEvent would
    // otherwise be invisible.
    s.SetVolume("event:/b", 0.3f);
    s.SetStarted("event:/b", true);
    s.AddEvent("event:/b", false);
    EXPECT_TRUE(s.events.at("event:/b").autoPlay);
    EXPECT_EQ(s.events.at("event:/b").volume, 0.3f);
    EXPECT_TRUE(s.events.at("event:/b").started);

    // Byte order: upper-case letters come before lower-case ones.
    s.AddEvent("event:/sfx/environment/x", false);
    s.AddEvent("event:/sfx/UI&HUD/x", false);
    // The map now starts with "event:/b", and of the two added last, 'U' sorts before 'e', so the
    // UI path is second although it was added third.
    EXPECT_EQ(std::next(s.events.begin())->first, "event:/sfx/UI&HUD/x");
}

// The unknown path must neither be created nor affect the record that exists. Each operation gets
// a new component, so one that misbehaves cannot spoil the checks of the next.
TEST(SoundComponent, EveryOperationOnAPathTheComponentLacksChangesNothing)
{
    const std::pair<const char*, std::function<void(sound&)>> operations[] = {
        {"SetPlaying", [](sound& s) { s.SetPlaying("event:/absent", true); }},
        {"SetStarted", [](sound& s) { s.SetStarted("event:/absent", true); }},
        {"SetEventInstance", [](sound& s) { s.SetEventInstance("event:/absent", {}, true); }},
        {"SetVolume", [](sound& s) { s.SetVolume("event:/absent", 0.5f); }},
        {"AddParameter", [](sound& s) { s.AddParameter("event:/absent", "p", Range("p", 0, 1)); }},
        {"SetParameter", [](sound& s) { s.SetParameter("event:/absent", "p", 0.0f); }},
    };
    for (const auto& [name, operation] : operations)
    {
        sound s;
        s.AddEvent("event:/here", false);
        operation(s);
        // A size of 1 shows that no record was made for the absent path, as indexing the map with
        // [] would do.
        ASSERT_EQ(s.events.size(), 1u) << name;
        const soundEvent& here = s.events.at("event:/here");
        EXPECT_FALSE(here.playing || here.started) << name;
        EXPECT_EQ(here.volume, 1.0f) << name;
        EXPECT_TRUE(here.parameters.empty()) << name;
    }
    // Being const, this component also shows that the lookups need no write access and so cannot
    // insert a record for a missing path.
    const sound s;
    EXPECT_FALSE(s.IsPlaying("event:/absent"));
    EXPECT_FALSE(s.GetEventInstance("event:/absent").isValid());
    EXPECT_EQ(s.FindEvent("event:/absent"), nullptr);
    EXPECT_TRUE(s.events.empty());
}

TEST(SoundComponent, FlagsVolumeAndParameterDescriptions)
{
    sound s;
    s.AddEvent("event:/e", false);
    s.SetPlaying("event:/e", true);
    EXPECT_TRUE(s.IsPlaying("event:/e"));
    EXPECT_FALSE(s.events.at("event:/e").autoPlay); // the saved state stays

    s.SetStarted("event:/e", true);
    // Handing over an instance with false as the last argument clears both flags, which were true
    // until now. A new instance has not been started, so the old state must not carry over.
    s.SetEventInstance("event:/e", {}, false);
    EXPECT_FALSE(s.events.at("event:/e").started);
    EXPECT_FALSE(s.IsPlaying("event:/e"));

    s.AddParameter("event:/e", "distance", Range("distance", 0, 10));
    // A second description under the same name is ignored: the maximum stays 10 and does not
    // become 99.
    s.AddParameter("event:/e", "distance", Range("distance", 0, 99));
    EXPECT_EQ(s.events.at("event:/e").GetParameterMaximum("distance"), 10.0f);
    // Names are case-sensitive, and an unknown one has a maximum of 0 instead of raising an error.
    EXPECT_EQ(s.events.at("event:/e").GetParameterMaximum("Distance"), 0.0f);
    ASSERT_NE(s.FindEvent("event:/e"), nullptr);
    EXPECT_EQ(s.FindEvent("event:/e")->parameters.size(), 1u);
}

// A real instance of an event whose parameter "p" the engine accepts over [-1, 1]; the
// component is given its own, narrower range, so that what reaches the instance shows
// the component's test and not the engine's clamp.
class SoundParameterTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order: the component first, then the audio system, and the
    // directory last, so the bank file's directory outlives the system that loaded it.
    testsupport::ScopedWorkingDir dir;
    std::unique_ptr<platform::audio::System> system = audiotest::ManualSystem();
    sound s;

    void SetUp() override
    {
        testsupport::WriteText("e.bank", audiotest::OneEventBank(R"({"path": "event:/e",
            "parameters": [{"name": "p", "min": -1, "max": 1, "default": -1}]})"));
        audiotest::LoadBank(*system, "e.bank");
        // Has to come before the next two calls, which would do nothing for a path not yet added.
        s.AddEvent("event:/e", false);
        s.SetEventInstance("event:/e", audiotest::Instance(*system, "event:/e"), false);
        s.AddParameter("event:/e", "p", Range("p", 0.0f, 0.5f));
    }

    // Asks the instance and not the component. The starting 99 lies outside the engine's range of
    // -1 to 1, so a read that failed to fill it cannot pass for a real value.
    float Value() const
    {
        float v = 99;
        EXPECT_EQ(s.GetEventInstance("event:/e").getParameterValue("p", &v), Result::Ok);
        return v;
    }
};

TEST_F(SoundParameterTest, OnlyValuesWithinTheStoredRangeReachTheInstance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both ends of the range are allowed, and nextafter gives the closest float outside each, so
    // even a slight tolerance would fail. NaN compares false with everything, so the component
    // must pass on what is inside the range; a test that only turned away values below or above it
    // would let NaN through.
    const struct
    {
        float value;
        bool reaches;
    } rows[] = {
        {0.5f, true},
        {std::nextafter(0.5f, 1.0f), false},
        {0.0f, true},
        {std::nextafter(0.0f, -1.0f), false},
        {0.25f, true},
        {0.75f, false}, // the engine would take it
        {-0.5f, false},
        {nan, false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& r : rows)
    {
        // Set directly on the instance, bypassing the component. The component's range excludes
        // -1, so finding it afterwards means that nothing was passed on.
        s.GetEventInstance("event:/e").setParameterValue("p", -1.0f);
        s.SetParameter("event:/e", "p", r.value);
        EXPECT_EQ(Value(), r.reaches ? r.value : -1.0f) << r.value;
    }
}

TEST_F(SoundParameterTest, AnUnlistedNameLetsOnlyZeroThroughAndNoInstanceMeansNoCall)
{
    // The engine does not know "q" either: nothing may change, nothing may break.
    s.SetParameter("event:/e", "q", 0.0f);
    s.SetParameter("event:/e", "q", 0.5f);
    EXPECT_EQ(Value(), -1.0f);

    // The description lists "q" only in the component; a value within its range is
    // handed on, the engine answers that it has no such parameter, and that is the end.
    s.AddParameter("event:/e", "q", Range("q", 0, 1));
    s.SetParameter("event:/e", "q", 0.5f);
    EXPECT_EQ(Value(), -1.0f);

    // Has a record and a fitting range but no instance, so 0.5 passes the range test and must then
    // go nowhere. The fixture's instance, of the same event path, stays untouched.
    sound bare;
    bare.AddEvent("event:/e", false);
    bare.AddParameter("event:/e", "p", Range("p", 0, 1));
    bare.SetParameter("event:/e", "p", 0.5f);
    EXPECT_EQ(Value(), -1.0f);
}

// The component keeps its handle after the instance is released and even after the system is gone.
// Setting a parameter must be harmless in both states, with values in range so that the range test
// does not stop them early.
TEST_F(SoundParameterTest, AStaleInstanceIsHarmless)
{
    EXPECT_EQ(s.GetEventInstance("event:/e").release(), Result::Ok);
    system->update();
    s.SetParameter("event:/e", "p", 0.5f);
    system.reset();
    s.SetParameter("event:/e", "p", 0.25f);
    // The handle can still be called once the system is destroyed, and answers with an error code.
    EXPECT_EQ(s.GetEventInstance("event:/e").start(), Result::InvalidHandle);
}

// A clone copies the records but shares the engine instance. A parameter set through the copy is
// therefore heard by both, while flags and events changed in the copy stay there.
TEST_F(SoundParameterTest, AClonePlaysTheSameInstanceWithItsOwnCopyOfTheRecords)
{
    s.SetStarted("event:/e", true);
    s.SetPlaying("event:/e", true);
    s.SetVolume("event:/e", 0.25f);
    s.events.at("event:/e").parameterCount = 1;

    const auto copy = std::dynamic_pointer_cast<sound>(s.Clone());
    // The cast gives null if Clone returned some other component class, so this has to stop the
    // test before the copy is used.
    ASSERT_NE(copy, nullptr);
    const soundEvent& c = copy->events.at("event:/e");
    EXPECT_TRUE(c.instance == s.events.at("event:/e").instance);
    EXPECT_TRUE(c.started && c.playing);
    EXPECT_EQ(c.volume, 0.25f);
    EXPECT_EQ(c.parameterCount, 1);
    EXPECT_EQ(c.GetParameterMaximum("p"), 0.5f);

    // 0.5 is the upper end of the range copied with the record, so it also shows that the copy
    // kept the parameter description.
    copy->SetParameter("event:/e", "p", 0.5f);
    EXPECT_EQ(Value(), 0.5f); // the shared instance
    copy->SetPlaying("event:/e", false);
    copy->AddEvent("event:/other", true);
    EXPECT_TRUE(s.IsPlaying("event:/e"));
    EXPECT_EQ(s.events.size(), 1u);
    // The copy now has one more event and a cleared playing flag, and the comparison must notice
    // this from either side.
    EXPECT_TRUE(s.Differs(*copy) && copy->Differs(s));
}
} // namespace
