/*
 * Follows handles to instances, events, buses and banks through the ways they can stop naming
 * anything: never filled, released, unloaded, or left behind by their system. Tables of calls run
 * the operations of a dead handle and expect InvalidHandle with cleared outputs, and
 * ExpectAllInvalid applies them to one handle of each kind. A released instance that is playing is
 * freed by an update after rendering has carried it to its end. The tests therefore alternate
 * Render and update, then look at isValid and the live instance count.
 */
#include "platform/audio/studio.h"

#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::audio;
using audiotest::BankText;
using audiotest::Render;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

class Lifetime : public ::testing::Test
{
protected:
    ScopedWorkingDir dir;
    std::unique_ptr<System> system;

    void SetUp() override
    {
        // 0.05 s is 2400 frames at 48 kHz, and the frame counts in the tests build on that length.
        audiotest::WriteSineWav("t440.wav", 440, 0.05);
        // blip ends by itself after one pass. hum loops until it is stopped and may then fade for
        // 0.1 s, which is 4800 frames at 48 kHz.
        WriteText("test.bank", BankText(R"(
            "buses": [{"path": "bus:/sfx"}],
            "events": [
              {"path": "event:/blip", "bus": "bus:/sfx", "layers": [{"sound": "t440.wav"}]},
              {"path": "event:/hum", "bus": "bus:/sfx", "fadeOut": 0.1,
               "parameters": [{"name": "p", "min": 0, "max": 1}],
               "layers": [{"sound": "t440.wav", "loop": true}]}])"));
        system = audiotest::ManualSystem();
        audiotest::LoadBank(*system, "test.bank");
    }
};

// Every call on a handle, with the outputs it must leave zeroed. Each returns the result.
struct HandleCall
{
    const char* name;
    // Works on a handle held by reference, so that handle must outlive the table.
    std::function<Result()> call;
};

std::vector<HandleCall> InstanceCalls(EventInstance& i)
{
    // The lambdas refer to the caller's handle and not to a copy, so they stay usable after this
    // function returns.
    return {
        {"start", [&] { return i.start(); }},
        {"stop", [&] { return i.stop(StopMode::AllowFadeOut); }},
        {"setVolume", [&] { return i.setVolume(0.5f); }},
        {"getVolume", [&] {
             // Starts away from zero, so a getter that leaves its outputs untouched fails the
             // checks below.
             float v = 3, f = 3;
             Result r = i.getVolume(&v, &f);
             EXPECT_EQ(v, 0.0f);
             EXPECT_EQ(f, 0.0f);
             return r;
         }},
        {"setParameterValue", [&] { return i.setParameterValue("p", 0.5f); }},
        {"getParameterValue", [&] {
             float v = 3, f = 3;
             Result r = i.getParameterValue("p", &v, &f);
             EXPECT_EQ(v, 0.0f);
             EXPECT_EQ(f, 0.0f);
             return r;
         }},
        {"getPlaybackState", [&] {
             // Stopped is the cleared value, so the variable starts as Playing to show that it was
             // written.
             PlaybackState s = PlaybackState::Playing;
             Result r = i.getPlaybackState(&s);
             EXPECT_EQ(s, PlaybackState::Stopped);
             return r;
         }},
        {"getTimelinePosition", [&] {
             int64_t p = 9;
             Result r = i.getTimelinePosition(&p);
             EXPECT_EQ(p, 0);
             return r;
         }},
        {"getDescription", [&] {
             EventDescription d;
             Result r = i.getDescription(&d);
             EXPECT_FALSE(d.isValid());
             return r;
         }},
        {"release", [&] { return i.release(); }},
    };
}

std::vector<HandleCall> DescriptionCalls(EventDescription& d)
{
    return {
        {"createInstance", [&] {
             EventInstance i;
             Result r = d.createInstance(&i);
             EXPECT_FALSE(i.isValid());
             return r;
         }},
        {"getParameterCount", [&] {
             int n = 5;
             Result r = d.getParameterCount(&n);
             EXPECT_EQ(n, 0);
             return r;
         }},
        {"getParameterByIndex", [&] {
             // Name and maximum are filled first, to tell a cleared description from an untouched
             // one.
             ParameterDescription p;
             p.name = "x";
             p.maximum = 4;
             Result r = d.getParameterByIndex(0, &p);
             EXPECT_EQ(p.name, "");
             EXPECT_EQ(p.maximum, 0.0f);
             return r;
         }},
        {"getPath", [&] {
             std::string s = "x";
             Result r = d.getPath(&s);
             EXPECT_EQ(s, "");
             return r;
         }},
        {"releaseAllInstances", [&] { return d.releaseAllInstances(); }},
    };
}

std::vector<HandleCall> BusCalls(Bus& b)
{
    return {
        {"setVolume", [&] { return b.setVolume(0.5f); }},
        {"getVolume", [&] {
             float v = 3, f = 3;
             Result r = b.getVolume(&v, &f);
             EXPECT_EQ(v, 0.0f);
             EXPECT_EQ(f, 0.0f);
             return r;
         }},
        {"setPaused", [&] { return b.setPaused(true); }},
        {"getPaused", [&] {
             // False is the cleared value here, so the variable starts as true.
             bool p = true;
             Result r = b.getPaused(&p);
             EXPECT_FALSE(p);
             return r;
         }},
        {"getPath", [&] {
             std::string s = "x";
             Result r = b.getPath(&s);
             EXPECT_EQ(s, "");
             return r;
         }},
    };
}

// Expects handles that no longer name anything, or never did. The bank has no table of calls and
// is checked by isValid alone.
void ExpectAllInvalid(EventInstance& i, EventDescription& d, Bus& b, Bank& bank)
{
    EXPECT_FALSE(i.isValid());
    EXPECT_FALSE(d.isValid());
    EXPECT_FALSE(b.isValid());
    EXPECT_FALSE(bank.isValid());
    // The tables are copied into the list, but the copied lambdas still refer to the same three
    // handles.
    for (auto calls : {InstanceCalls(i), DescriptionCalls(d), BusCalls(b)})
        for (const HandleCall& c : calls)
            EXPECT_EQ(c.call(), Result::InvalidHandle) << c.name;
}

} // namespace

TEST_F(Lifetime, HandlesThatNameNothingAreHarmless)
{
    // None of these is filled by a system, which is the simplest kind of dead handle.
    EventInstance i;
    EventDescription d;
    Bus b;
    Bank bank;
    ExpectAllInvalid(i, d, b, bank);
}

TEST_F(Lifetime, AReleasedInstanceIsFreedByTheUpdateAfterItStops)
{
    // Counts are compared with this start value, so only the instances made here matter.
    const int baseline = system->getLiveInstanceCount();
    EventInstance once = audiotest::Instance(*system, "event:/blip");
    EventInstance hum = audiotest::Instance(*system, "event:/hum");
    EventInstance idle = audiotest::Instance(*system, "event:/hum");
    EXPECT_EQ(system->getLiveInstanceCount(), baseline + 3);
    once.start();
    hum.start();
    // Releasing a playing instance does not cut its sound: it plays on and is freed by an update
    // after it has stopped.
    once.release();
    hum.release();
    idle.release();

    // Still playing: the one-shot lives on, and its handle still works.
    Render(*system, 1000);
    // Only 1000 of the blip's 2400 frames have been mixed, so this update must keep it.
    EXPECT_EQ(system->update(), Result::Ok);
    EXPECT_TRUE(once.isValid());
    EXPECT_TRUE(hum.isValid());
    EXPECT_FALSE(idle.isValid()); // never started, so stopped: freed at once
    EXPECT_EQ(system->getLiveInstanceCount(), baseline + 2);

    // Together with the first 1000 frames this goes past the blip's end at 2400, so the next
    // update can free it.
    Render(*system, 2400);
    system->update();
    EXPECT_FALSE(once.isValid());
    EXPECT_TRUE(hum.isValid()); // a loop plays until stopped

    // The fade takes 4800 frames, so the update right after the stop keeps the instance and the
    // one after those frames frees it.
    hum.stop(StopMode::AllowFadeOut);
    system->update();
    EXPECT_TRUE(hum.isValid()); // fading
    Render(*system, 4800);
    system->update();
    EXPECT_FALSE(hum.isValid());
    EXPECT_EQ(system->getLiveInstanceCount(), baseline);

    // New instances in the freed slots are not reached through the old handles.
    std::vector<EventInstance> fresh;
    for (int k = 0; k < 3; ++k)
        fresh.push_back(audiotest::Instance(*system, "event:/blip"));
    for (EventInstance* old : {&once, &hum, &idle})
    {
        EXPECT_FALSE(old->isValid());
        EXPECT_EQ(old->start(), Result::InvalidHandle);
        for (const EventInstance& f : fresh)
            EXPECT_FALSE(*old == f);
    }
    // The start calls through the old handles must not have reached a new instance, so this one is
    // still stopped.
    PlaybackState state = PlaybackState::Playing;
    fresh[0].getPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopped);
}

TEST_F(Lifetime, AThousandOneShotsLeaveNothingBehind)
{
    EventDescription blip;
    ASSERT_EQ(system->getEvent("event:/blip", &blip), Result::Ok);
    const int baseline = system->getLiveInstanceCount();
    for (int k = 0; k < 1000; ++k)
    {
        EventInstance i;
        ASSERT_EQ(blip.createInstance(&i), Result::Ok);
        i.start();
        // Released before the handle goes out of scope; otherwise the instance would stay
        // allocated with nothing left to free it by.
        i.release();
        // Ten blips start for every 480 frames and each lasts 2400, so about 50 are alive at once
        // while older ones are being freed.
        if (k % 10 == 9)
        {
            Render(*system, 480);
            system->update();
        }
    }
    // Twice the length of a blip, so even the last batch has ended before the final update.
    Render(*system, 4800);
    system->update();
    EXPECT_EQ(system->getLiveInstanceCount(), baseline);
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 512), 0, 512));
}

TEST_F(Lifetime, ReleasingAllInstancesOfAnEventStopsAndFreesThem)
{
    EventDescription hum, blip;
    system->getEvent("event:/hum", &hum);
    system->getEvent("event:/blip", &blip);
    EventInstance a, b, other;
    hum.createInstance(&a);
    hum.createInstance(&b);
    blip.createInstance(&other);
    // Only one of the two hum instances is started, so the call below has to deal with both a
    // playing and an idle one.
    a.start();
    EXPECT_EQ(hum.releaseAllInstances(), Result::Ok);
    // No update comes in between: unlike release, releaseAllInstances frees even a playing
    // instance at once.
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
    EXPECT_TRUE(other.isValid());
    EXPECT_TRUE(hum.isValid());
    EXPECT_EQ(system->getLiveInstanceCount(), 1);
    // The remaining blip was never started, so silence shows that hum was cut off without its 0.1
    // s fade.
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 512), 0, 512));
}

TEST_F(Lifetime, UnloadAllForgetsEverythingAndBanksLoadAgain)
{
    Bank bank;
    // SetUp has already loaded this bank without keeping the handle; a second load succeeds and
    // provides one to check.
    ASSERT_EQ(system->loadBankFile("test.bank", 0, &bank), Result::Ok);
    EventDescription d;
    system->getEvent("event:/hum", &d);
    Bus b;
    system->getBus("bus:/sfx", &b);
    Bus master;
    system->getBus("bus:/", &master);
    EventInstance i;
    d.createInstance(&i);
    i.start();

    ASSERT_EQ(system->unloadAll(), Result::Ok);
    ExpectAllInvalid(i, d, b, bank);
    EXPECT_FALSE(master.isValid());
    EXPECT_EQ(system->getLiveInstanceCount(), 0);
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 512), 0, 512));
    EXPECT_EQ(system->getEvent("event:/hum", &d), Result::NotFound);
    // The master bus exists without any bank, so a new lookup succeeds at once although the old
    // handle to it has died.
    EXPECT_EQ(system->getBus("bus:/", &master), Result::Ok);

    audiotest::LoadBank(*system, "test.bank");
    EventInstance again = audiotest::Instance(*system, "event:/hum");
    again.start();
    // A sine with a peak of 0.5 has an RMS of about 0.354, so 0.3 shows that hum is playing at
    // full level.
    EXPECT_GT(audiotest::Rms(Render(*system, 2400), 0, 2400), 0.3);
    EXPECT_FALSE(i.isValid()); // an old handle does not wake up in the new content
}

TEST_F(Lifetime, CallsAfterTheSystemIsReleasedOrGoneAreHarmless)
{
    // Covers both ends of a system: after release the object is still there and answers
    // InvalidHandle, while after destruction the handles have outlived it. They must behave the
    // same in both cases.
    for (bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "released");
        auto s = audiotest::ManualSystem();
        Bank bank = audiotest::LoadBank(*s, "test.bank");
        EventDescription d;
        s->getEvent("event:/hum", &d);
        Bus b;
        s->getBus("bus:/sfx", &b);
        EventInstance i;
        d.createInstance(&i);
        i.start();
        if (destroy)
            s.reset();
        else
        {
            ASSERT_EQ(s->release(), Result::Ok);
            EXPECT_EQ(s->release(), Result::InvalidHandle);
            EXPECT_EQ(s->update(), Result::InvalidHandle);
            EXPECT_EQ(s->unloadAll(), Result::InvalidHandle);
            float buffer[64];
            EXPECT_EQ(s->render(buffer, 32), Result::InvalidHandle);
            Bank again;
            EXPECT_EQ(s->loadBankFile("test.bank", 0, &again), Result::InvalidHandle);
            EventDescription found;
            EXPECT_EQ(s->getEvent("event:/hum", &found), Result::InvalidHandle);
            // This call returns no Result, so a released system answers with a count of 0.
            EXPECT_EQ(s->getLiveInstanceCount(), 0);
        }
        ExpectAllInvalid(i, d, b, bank);
    }
}

TEST_F(Lifetime, HandlesOfOneSystemAreNotHandlesOfAnother)
{
    auto other = audiotest::ManualSystem();
    audiotest::LoadBank(*other, "test.bank");
    // Same event, same slot number, different systems.
    EventInstance mine = audiotest::Instance(*system, "event:/hum");
    EventInstance theirs = audiotest::Instance(*other, "event:/hum");
    EXPECT_FALSE(mine == theirs);
    // A copied handle equals its source, so equality is about the instance named and not about the
    // handle object.
    EventInstance copy = mine;
    EXPECT_TRUE(copy == mine);
    EventDescription a, b;
    system->getEvent("event:/hum", &a);
    other->getEvent("event:/hum", &b);
    EXPECT_FALSE(a == b);
    theirs.start();
    // Only the instance of the other system was started, so this one must stay silent.
    EXPECT_TRUE(audiotest::AllZero(Render(*system, 512), 0, 512));
    EXPECT_FALSE(audiotest::AllZero(Render(*other, 512), 0, 512));
}

TEST_F(Lifetime, NullOutputsAreRefused)
{
    EventInstance i = audiotest::Instance(*system, "event:/hum");
    EventDescription d;
    system->getEvent("event:/hum", &d);
    Bus b;
    system->getBus("bus:/", &b);
    // The handles are valid here, so it is the null output alone that gets these calls refused.
    EXPECT_EQ(i.getPlaybackState(nullptr), Result::InvalidParam);
    EXPECT_EQ(i.getTimelinePosition(nullptr), Result::InvalidParam);
    EXPECT_EQ(d.createInstance(nullptr), Result::InvalidParam);
    EXPECT_EQ(d.getParameterCount(nullptr), Result::InvalidParam);
    EXPECT_EQ(b.getPaused(nullptr), Result::InvalidParam);
    EXPECT_EQ(system->getEvent("event:/hum", nullptr), Result::InvalidParam);
    EXPECT_EQ(system->getBus("bus:/", nullptr), Result::InvalidParam);
    EXPECT_EQ(system->loadBankFile("test.bank", 0, nullptr), Result::InvalidParam);
    EXPECT_EQ(system->render(nullptr, 10), Result::InvalidParam);
    // Room for one stereo frame. A negative frame count is refused, while zero is a valid request.
    float one[2];
    EXPECT_EQ(system->render(one, -1), Result::InvalidParam);
    EXPECT_EQ(system->render(one, 0), Result::Ok);
    // Optional outputs may be left out.
    EXPECT_EQ(i.getVolume(nullptr, nullptr), Result::Ok);
    EXPECT_EQ(i.getParameterValue("p", nullptr, nullptr), Result::Ok);
}
