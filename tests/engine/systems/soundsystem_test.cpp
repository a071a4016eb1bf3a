// The sound system on fixture banks: the event and bus tables from the list file, the
// instances of set-up entities and their reconciliation with the wanted flags, unloading,
// one-shots, bus volumes and the bus pause, and the shipped sound data.
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systems/soundsystem.h"
#include "tests/engine/audio/soundfixture.h"
#include "tests/platform/audio/audiotestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace soundtest;
using platform::audio::PlaybackState;
using platform::audio::Result;
using names = std::vector<std::string>;

sound& SoundOf(entity& e)
{
    return *e.Get<sound>(ct::sound);
}

PlaybackState State(const soundEventInstance& instance)
{
    // Preset so that a failed call still returns a defined state, while the EXPECT records the
    // failure.
    PlaybackState state = PlaybackState::Stopped;
    EXPECT_EQ(instance.getPlaybackState(&state), Result::Ok);
    return state;
}

// Keeps the order in which the table is walked, and the rows below expect that order sorted:
// "bus:/" comes before "bus:/sfx" although the list names it later.
std::vector<std::string> BusNames(const soundSystem& s)
{
    std::vector<std::string> out;
    for (const auto& entry : s.buses)
        out.push_back(entry.first);
    return out;
}

TEST(SoundSystemTables, TheListFileFillsTheEventAndBusTables)
{
    // Every line carries the same id, so the rows show that entries are told apart by path alone.
    // Equal ids neither merge nor replace one another.
    const std::string id = "{00000000-0000-0000-0000-00000000000a} ";
    struct row
    {
        const char* name;
        std::string guids;
        names events;
        names buses;
    };
    // An empty line ends the reading, so the beep listed after it is in neither table. The kind is
    // found by the words within the path, which is why "event:/bus" lands in both tables and a
    // bank in none. In byte order the capital Z sorts before the small m.
    const row rows[] = {
        {"events and buses; banks in neither",
         id + "bank:/sfx\n" + id + "event:/sfx/test/hum\n" + id + "bus:/sfx\n" + id + "bus:/\n",
         {"event:/sfx/test/hum"},
         {"bus:/", "bus:/sfx"}},
        {"the third line empty", id + "event:/sfx/test/hum\n" + id + "bus:/music\n\n" + id + "event:/sfx/test/beep\n",
         {"event:/sfx/test/hum"},
         {"bus:/music"}},
        {"two blanks: the second stays in the path", id + "event:/sfx/test/hum x\n", {"event:/sfx/test/hum x"}, {}},
        {"CR LF line ends", id + "event:/sfx/test/hum\r\n" + id + "bus:/ambience\r\n",
         {"event:/sfx/test/hum"},
         {"bus:/ambience"}},
        {"both words: both tables", id + "event:/bus\n", {"event:/bus"}, {"event:/bus"}},
        {"duplicates once", id + "event:/sfx/test/hum\n" + id + "event:/sfx/test/hum\n", {"event:/sfx/test/hum"}, {}},
        {"byte order", id + "event:/sfx/test/hum\n" + id + "event:/music/main_menu\n" + id + "event:/Z\n",
         {"event:/Z", "event:/music/main_menu", "event:/sfx/test/hum"},
         {}},
    };
    for (const row& r : rows)
    {
        // The event name list is global. A new world for each row must replace it, or names from
        // the row before would show up here.
        soundWorld world(r.guids);
        EXPECT_EQ(soundEventNames, r.events) << r.name;
        names stored;
        // The factory's keys and the global name list are filled from the same lines and must
        // agree, in content and in order.
        for (const auto& entry : world.system->soundFactory.Entries())
            stored.push_back(entry.first);
        EXPECT_EQ(stored, r.events) << r.name;
        EXPECT_EQ(BusNames(*world.system), r.buses) << r.name;
    }
}

TEST(SoundSystemTables, ListedPathsTheBanksLackStayListedButSilent)
{
    soundWorld world;
    EXPECT_EQ(soundEventNames, (names{"event:/ambience/level_wind", "event:/music/level_theme",
                                      "event:/music/main_menu", "event:/sfx/test/aura", "event:/sfx/test/beep",
                                      "event:/sfx/test/hum", missingEvent}));
    // Find tells two cases apart: null means the path was not listed, while a description that is
    // not valid means it was listed but the banks do not have it.
    const soundEventDescription* missing = world.system->soundFactory.Find(missingEvent);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isValid());
    EXPECT_TRUE(world.system->soundFactory.Find("event:/sfx/test/hum")->isValid());

    // Both kinds of missing sound are wanted here, one listed without a bank event and one not
    // listed at all, and both must pass through set-up and steps in the same way.
    entity& e = world.Add(SoundJson({{missingEvent, true}, {"event:/not/listed", true}}));
    world.SetUp();
    world.Step(2);
    for (const auto& [path, record] : SoundOf(e).events)
    {
        EXPECT_FALSE(record.instance.isValid()) << path;
        EXPECT_EQ(record.parameterCount, 0) << path;
        EXPECT_TRUE(record.started) << path; // the flags move all the same
    }
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 0, 2 * stepFrames));
}

TEST(SoundSystemTables, LookupsNeverAddAPath)
{
    soundWorld world;
    ::soundFactory& table = world.system->soundFactory;
    // The size is taken before the lookups, because a lookup that inserted a default entry would
    // still return an invalid description and go unnoticed without it.
    const size_t size = table.Entries().size();
    EXPECT_FALSE(table.Get("event:/not/listed").isValid());
    EXPECT_FALSE(table.Lookup("event:/not/listed").isValid());
    EXPECT_EQ(table.Find("event:/not/listed"), nullptr);
    EXPECT_TRUE(table.Get("event:/sfx/test/hum").isValid());
    EXPECT_EQ(table.Entries().size(), size);
    // A one-shot looks its path up too, so it must leave the table at the same size.
    world.system->PlayOneShot("event:/not/listed");
    EXPECT_EQ(table.Entries().size(), size);
}

TEST(SoundSystemTables, WithoutAListFileEverythingIsSilentAndTheVolumesReadZero)
{
    // With nullopt the world has no list file, so both tables stay empty and each later call has
    // to cope with a missing bus or event.
    soundWorld world(std::nullopt);
    EXPECT_TRUE(soundEventNames.empty());
    EXPECT_TRUE(world.system->buses.empty());
    EXPECT_EQ(world.system->GetSfxVolume(), 0.0f);
    EXPECT_EQ(world.system->GetMusicVolume(), 0.0f);
    // The effects buttons then step from 0 by 0.05: no effect, no trouble.
    world.system->SetSfxVolume(0.05f);
    world.system->SetMusicVolume(0.05f);
    world.system->SetBusesPaused(true);
    world.system->PlayOneShot("event:/sfx/test/beep");
    // The 0.05 set above is not remembered anywhere: without a bus to hold it, the volume still
    // reads 0.
    EXPECT_EQ(world.system->GetSfxVolume(), 0.0f);
    EXPECT_FALSE(world.system->menuMusic.isValid());
    // The steps below run on the menu level while menuMusic is invalid, so they also cover a menu
    // without its music.
    world.screen->level = "MainMenuWS";
    world.Add(SoundJson({{"event:/sfx/test/hum", true}}));
    world.SetUp();
    world.Step(2);
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 0, 2 * stepFrames));
}

TEST(SoundSystemSetUp, EachEventGetsAnInstanceItsParametersAndItsSavedWantedState)
{
    soundWorld world;
    entity& e = world.Add(SoundJson({{"event:/sfx/test/aura", false}, {"event:/sfx/test/hum", true}}));
    // Both flags are set against what set-up should leave: aura is wanted although the data says
    // false, and hum counts as started although it has no instance yet. Set-up must put both back.
    SoundOf(e).SetPlaying("event:/sfx/test/aura", true); // set-up restores the saved state
    SoundOf(e).SetStarted("event:/sfx/test/hum", true);
    world.SetUp();

    const soundEvent& aura = SoundOf(e).events.at("event:/sfx/test/aura");
    EXPECT_TRUE(aura.instance.isValid());
    EXPECT_FALSE(aura.playing);
    EXPECT_FALSE(aura.started);
    // The count and the map must agree. Indexes start at 0, so min_distance with index 3 is the
    // last of the four.
    EXPECT_EQ(aura.parameterCount, 4);
    ASSERT_EQ(aura.parameters.size(), 4u);
    const auto& minimum = aura.parameters.at("min_distance");
    EXPECT_EQ(minimum.name, "min_distance");
    EXPECT_EQ(minimum.index, 3);
    EXPECT_EQ(minimum.minimum, 3.0f);
    EXPECT_EQ(minimum.maximum, 10.0f);

    const soundEvent& hum = SoundOf(e).events.at("event:/sfx/test/hum");
    EXPECT_TRUE(hum.playing);
    EXPECT_FALSE(hum.started);
    EXPECT_EQ(hum.parameterCount, 1);
    // Two events of one entity must not share an instance, or stopping one would stop the other.
    EXPECT_FALSE(hum.instance == aura.instance);
    // Nothing sounds before the first step.
    EXPECT_EQ(State(hum.instance), PlaybackState::Stopped);
}

// Each test gets a new world, so frame 0 of the mix is the start of its first step and positions
// can be given as multiples of stepFrames.
class SoundSystemSteps : public ::testing::Test
{
protected:
    soundWorld world;
};

TEST_F(SoundSystemSteps, AWantedEventStartsOnTheFirstStepAndAnUnwantedOneFadesOnTheNext)
{
    entity& e = world.Add(SoundJson({{"event:/sfx/test/hum", true}}));
    world.SetUp();
    world.Step();
    EXPECT_TRUE(SoundOf(e).events.at("event:/sfx/test/hum").started);
    EXPECT_NEAR(world.Tone(humHz, stepFrames), amplitude, 0.01);

    // SetPlaying changes the wanted flag and nothing else. The instance is told to stop when the
    // next step compares that flag with started.
    SoundOf(e).SetPlaying("event:/sfx/test/hum", false);
    world.Step();
    const soundEvent& hum = SoundOf(e).events.at("event:/sfx/test/hum");
    // The started flag falls as soon as the stop is issued, while the instance is still fading. It
    // records what the system last asked for, not what can be heard.
    EXPECT_FALSE(hum.started);
    EXPECT_FALSE(hum.playing);
    EXPECT_EQ(State(hum.instance), PlaybackState::Stopping);
    world.Step();
    // A fade of 0.02 s: audible at its start, silent from 960 frames on.
    const int64_t stopAt = stepFrames;
    EXPECT_GT(audiotest::Rms(world.mixed, stopAt, stopAt + 256), 0.1);
    EXPECT_LT(audiotest::Rms(world.mixed, stopAt + 800, stopAt + 960), 0.05);
    // The stop falls at the start of the second step, so the fade runs from stopAt to stopAt + 960
    // and ends within the third. That is why one more step was needed before this check.
    EXPECT_TRUE(audiotest::AllZero(world.mixed, stopAt + 960, 3 * stepFrames));
    EXPECT_EQ(State(hum.instance), PlaybackState::Stopped);
}

TEST_F(SoundSystemSteps, AnEventThatEndedByItselfStaysStartedUntilItWasUnwantedForAStep)
{
    entity& e = world.Add(SoundJson({{"event:/sfx/test/beep", true}}));
    world.SetUp();
    // The copied handle names the same instance as the one in the component, so its state can be
    // followed through all the later steps.
    const soundEventInstance beep = SoundOf(e).GetEventInstance("event:/sfx/test/beep");
    world.Step(4); // the beep lasts three steps
    EXPECT_EQ(State(beep), PlaybackState::Stopped);
    // This flag is what prevents a loop. Wanted and started still agree, so a step finds nothing
    // to do even though the instance has stopped by itself.
    EXPECT_TRUE(SoundOf(e).events.at("event:/sfx/test/beep").started);
    world.Step(3);
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 4 * stepFrames, 7 * stepFrames)); // wanted all along, no restart

    SoundOf(e).SetPlaying("event:/sfx/test/beep", false);
    // The step between the two SetPlaying calls is needed: it is where started is cleared. Without
    // it the second call would leave both flags true and the beep would stay silent.
    world.Step();
    EXPECT_FALSE(SoundOf(e).events.at("event:/sfx/test/beep").started);
    SoundOf(e).SetPlaying("event:/sfx/test/beep", true);
    world.Step();
    EXPECT_EQ(State(beep), PlaybackState::Playing);
    EXPECT_NEAR(world.Tone(beepHz, stepFrames), amplitude, 0.01);
}

TEST_F(SoundSystemSteps, TheVolumeAppliesFromTheFirstBlockOfEachStartAndOnlyThen)
{
    entity& e = world.Add(SoundJson({{"event:/sfx/test/hum", false}}));
    world.SetUp();
    // The volume is stored in the component and handed to the instance at a start, so it has to be
    // set before the step that starts the event.
    SoundOf(e).SetVolume("event:/sfx/test/hum", 0.25f);
    SoundOf(e).SetPlaying("event:/sfx/test/hum", true);
    world.Step();
    const int64_t first = 0;
    // The window covers just the first 256 frames. A volume that arrived one block late would show
    // here as full level, while a longer window could hide it.
    EXPECT_NEAR(audiotest::Rms(world.mixed, first, first + 256), audiotest::SineRms(amplitude * 0.25), 0.005);

    SoundOf(e).SetVolume("event:/sfx/test/hum", 1.0f);
    // The event is already sounding, so these steps do not start it and the new volume waits in
    // the component.
    world.Step(2);
    EXPECT_NEAR(world.Tone(humHz, stepFrames), amplitude * 0.25, 0.005); // still the old volume

    SoundOf(e).SetPlaying("event:/sfx/test/hum", false);
    // These steps issue the stop and let the fade run out, so the next wanted step is a real start
    // and takes up the stored 1.0.
    world.Step(3);
    SoundOf(e).SetPlaying("event:/sfx/test/hum", true);
    world.Step();
    EXPECT_NEAR(world.Tone(humHz, stepFrames), amplitude, 0.01);
}

TEST_F(SoundSystemSteps, OneStepStopsOrStartsNeverBoth)
{
    entity& e = world.Add(SoundJson({{"event:/sfx/test/hum", true}}));
    world.SetUp();
    world.Step();
    const soundEventInstance hum = SoundOf(e).GetEventInstance("event:/sfx/test/hum");
    // The timeline position tells an undisturbed instance from a restarted one: a restart would
    // begin at 0 again, though the state would read Playing in both cases.
    int64_t before = 0;
    hum.getTimelinePosition(&before);
    // Unwanted and wanted again within one step: the instance goes on, untouched.
    SoundOf(e).SetPlaying("event:/sfx/test/hum", false);
    SoundOf(e).SetPlaying("event:/sfx/test/hum", true);
    world.Step();
    int64_t after = 0;
    hum.getTimelinePosition(&after);
    // Flags are compared once per step and not at each change. At that moment wanted and started
    // are both true, so the position moves on by exactly one step.
    EXPECT_EQ(after, before + stepFrames);
    EXPECT_EQ(State(hum), PlaybackState::Playing);
}

TEST_F(SoundSystemSteps, UnloadingStopsWithAFadeAndHandsTheInstancesBack)
{
    // The count is taken before the entity exists, so instances the world holds for itself do not
    // disturb the checks.
    const int baseline = world.system->GetStudioSystem()->getLiveInstanceCount();
    entity& e = world.Add(SoundJson({{"event:/sfx/test/hum", true}, {"event:/sfx/test/aura", false}}));
    world.SetUp();
    world.Step();
    // Two more, not one: the unwanted aura also received its instance at set-up.
    EXPECT_EQ(world.system->GetStudioSystem()->getLiveInstanceCount(), baseline + 2);
    // A copy of the handle, kept to see what becomes of it once the system has given the instance
    // up.
    soundEventInstance hum = SoundOf(e).GetEventInstance("event:/sfx/test/hum");

    world.system->UnloadEntity(&e);
    EXPECT_TRUE(SoundOf(e).events.at("event:/sfx/test/hum").started); // flags untouched
    EXPECT_EQ(State(hum), PlaybackState::Stopping);
    // Rendering alone runs no sound step, so the fade plays out without the flags being looked at
    // again. The update after it is what frees the ended instances and brings the count back to
    // the baseline.
    world.Render(2 * stepFrames);
    world.system->GetStudioSystem()->update();
    EXPECT_EQ(world.system->GetStudioSystem()->getLiveInstanceCount(), baseline);
    // Freeing the instance makes the remaining handle invalid rather than leaving it dangling, so
    // a call through it returns an error code.
    EXPECT_FALSE(hum.isValid());
    EXPECT_EQ(hum.start(), Result::InvalidHandle); // a clone's handle is harmless
}

TEST_F(SoundSystemSteps, OneShotsSoundOnceAndFreeThemselves)
{
    const int baseline = world.system->GetStudioSystem()->getLiveInstanceCount();
    for (int i = 0; i < 1000; ++i)
        world.system->PlayOneShot("event:/sfx/test/beep");
    world.system->PlayOneShot("event:/not/listed");
    world.system->PlayOneShot(missingEvent);
    // The count rises by 1000, not 1002: the path that is not listed and the one the banks lack
    // create no instance.
    EXPECT_EQ(world.system->GetStudioSystem()->getLiveInstanceCount(), baseline + 1000);
    world.Step(); // all at once, each at full level
    // The beeps start together and have the same phase, so their levels add up to 1000 times one
    // beep. Dividing by 1000 must give the plain amplitude, which fails if shots are dropped or
    // the sum is clipped.
    EXPECT_NEAR(world.Tone(beepHz, stepFrames) / 1000.0, amplitude, 0.01);
    world.Step(3); // they end within the third step and the next update frees them
    world.Step();
    EXPECT_EQ(world.system->GetStudioSystem()->getLiveInstanceCount(), baseline);
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 4 * stepFrames, 5 * stepFrames));
}

TEST_F(SoundSystemSteps, BusVolumesReadBackAsSetAndMusicCarriesTheAmbience)
{
    EXPECT_EQ(world.system->GetSfxVolume(), 1.0f);
    EXPECT_EQ(world.system->GetMusicVolume(), 1.0f);
    world.system->SetSfxVolume(0.35f);
    world.system->SetMusicVolume(0.15f);
    EXPECT_EQ(world.system->GetSfxVolume(), 0.35f);
    EXPECT_EQ(world.system->GetMusicVolume(), 0.15f);
    float ambience = 0;
    // The ambience has no setter of its own in this test. The music volume of 0.15 must have
    // reached its bus as well, while the effects keep their 0.35.
    ASSERT_EQ(world.system->buses.at("bus:/ambience").getVolume(&ambience), Result::Ok);
    EXPECT_EQ(ambience, 0.15f);

    world.Add(SoundJson({{"event:/sfx/test/hum", true}, {"event:/ambience/level_wind", true}}));
    world.SetUp();
    world.Step(6);
    // Levels in the mix confirm what the getters report: the hum comes out at 0.35 of its
    // amplitude and the wind at 0.15, so each event runs through the expected bus.
    EXPECT_NEAR(world.Tone(humHz, 4800), amplitude * 0.35, 0.005);
    EXPECT_NEAR(world.Tone(windHz, 4800), amplitude * 0.15, 0.005);
}

// Needs a listed bus, since at() throws for an unknown name. The preset false is what a failed
// call returns, next to the recorded failure.
bool Paused(soundSystem& s, const char* bus)
{
    bool paused = false;
    EXPECT_EQ(s.buses.at(bus).getPaused(&paused), Result::Ok);
    return paused;
}

TEST_F(SoundSystemSteps, ThePauseSilencesTheAmbienceAndTheLevelEventsHearIt)
{
    world.Add(SoundJson({{"event:/sfx/test/hum", true}, {"event:/ambience/level_wind", true}}));
    entity& music = world.Add(SoundJson({{"event:/music/level_theme", true}}));
    world.SetUp();
    const soundEventInstance theme = SoundOf(music).GetEventInstance("event:/music/level_theme");
    world.Step(6);
    EXPECT_NEAR(world.Tone(windHz, 4800), amplitude, 0.01);
    EXPECT_NEAR(world.Tone(themeHz, 4800), amplitude, 0.01);

    // Setting the global is enough. The sound step reads it and passes it on to the ambience bus
    // and to the level events.
    isPaused = true;
    world.Step(6);
    EXPECT_TRUE(Paused(*world.system, "bus:/ambience"));
    EXPECT_LT(world.Tone(windHz, 4800), 0.002);
    EXPECT_NEAR(world.Tone(humHz, 4800), amplitude, 0.01); // effects go on
    // Preset to a value the parameter never takes here, so a read that fails cannot pass for 0 or
    // 1.
    float value = -1;
    theme.getParameterValue("paused", &value);
    EXPECT_EQ(value, 1.0f);
    // The theme drops to half through its own "paused" parameter, whereas the wind is silenced by
    // its bus. A paused music bus would have brought the theme to 0 instead.
    EXPECT_NEAR(world.Tone(themeHz, 4800), amplitude * 0.5, 0.01);

    isPaused = false;
    world.Step(6);
    EXPECT_FALSE(Paused(*world.system, "bus:/ambience"));
    theme.getParameterValue("paused", &value);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(world.Tone(windHz, 4800), amplitude, 0.01);
}

TEST_F(SoundSystemSteps, TheBusPauseActsOnChangesOnlyAndTheAmbienceHoldsEitherPause)
{
    soundSystem& s = *world.system;
    s.SetBusesPaused(true);
    for (const char* bus : {"bus:/music", "bus:/ambience", "bus:/sfx"})
        EXPECT_TRUE(Paused(s, bus)) << bus;
    // A second true makes no call: a bus resumed behind its back stays resumed.
    s.buses.at("bus:/music").setPaused(false);
    // The system remembers the last value it was given and compares with that, not with the state
    // of the buses.
    s.SetBusesPaused(true);
    EXPECT_FALSE(Paused(s, "bus:/music"));
    // Puts the bus back by hand to what the system remembers, so that the resume further down has
    // something to undo.
    s.buses.at("bus:/music").setPaused(true);

    // Window inactive on a menu screen (the game not paused): the sound steps keep the
    // ambience paused, with or without sounding entities.
    world.Step(3);
    EXPECT_TRUE(Paused(s, "bus:/ambience"));
    // An entity is added for the second round because the first three steps ran with none. The
    // wind is wanted and started but must not be heard, as the silence check over all six steps
    // shows.
    world.Add(SoundJson({{"event:/ambience/level_wind", true}}));
    world.SetUp();
    world.Step(3);
    EXPECT_TRUE(Paused(s, "bus:/ambience"));
    EXPECT_TRUE(audiotest::AllZero(world.mixed, 0, 6 * stepFrames));

    // The window comes back while the game is paused: music and effects resume, the
    // ambience does not, not even until the next step.
    isPaused = true;
    // Clearing the bus pause is a change, so it acts at once. The ambience stays paused if either
    // pause holds, and isPaused still does, so it must not resume even briefly.
    s.SetBusesPaused(false);
    EXPECT_FALSE(Paused(s, "bus:/music"));
    EXPECT_FALSE(Paused(s, "bus:/sfx"));
    EXPECT_TRUE(Paused(s, "bus:/ambience"));
    isPaused = false;
    // No bus call is made here. With both pauses off, the step itself finds the ambience free and
    // resumes it.
    world.Step();
    EXPECT_FALSE(Paused(s, "bus:/ambience"));
}

TEST(SoundSystemShippedData, EveryEventAndBusTheGameNamesIsKnown)
{
    // Built directly and not through a soundWorld, so it loads the shipped data in place of the
    // fixture banks.
    soundSystem s(platform::audio::OutputType::Manual);
    const names wanted = {
        "event:/music/main_menu",
        "event:/sfx/player/jump",
        "event:/sfx/player/jump_landing",
        "event:/sfx/player/footstep",
        "event:/sfx/player/magnet",
        "event:/sfx/player/respawn",
        "event:/sfx/player/player_death_fall",
        "event:/sfx/player/player_death_spikes",
        "event:/sfx/player/positive_armor",
        "event:/sfx/player/negative_armor",
        "event:/sfx/player/armor_collect",
        "event:/sfx/misc/positive_armor",
        "event:/sfx/misc/negative_armor",
        "event:/sfx/environment/checkpoint",
        "event:/sfx/environment/collection",
        "event:/sfx/environment/collectable_aura",
        "event:/sfx/UI&HUD/menu_select",
        "event:/sfx/UI&HUD/menu_back",
        "event:/sfx/UI&HUD/menu_hover",
        "event:/sfx/UI&HUD/pause",
        "event:/sfx/UI&HUD/unpause",
        "event:/sfx/UI&HUD/warning",
        "event:/sfx/UI&HUD/countdown",
    };
    for (const std::string& path : wanted)
    {
        const soundEventDescription* d = s.soundFactory.Find(path);
        // An assertion that ends the test, because the next line reads through the pointer. The
        // two checks separate a path missing from the list from one the banks do not contain.
        ASSERT_NE(d, nullptr) << path;
        EXPECT_TRUE(d->isValid()) << path;
    }
    EXPECT_TRUE(std::is_sorted(soundEventNames.begin(), soundEventNames.end()));
    // Equal sizes show that neither table holds a name the other lost, for instance through a
    // duplicate line.
    EXPECT_EQ(soundEventNames.size(), s.soundFactory.Entries().size());
    // The count is tested before at(), so a missing bus fails the check by name instead of
    // throwing out of the test.
    for (const char* bus : {"bus:/sfx", "bus:/music", "bus:/ambience"})
        EXPECT_TRUE(s.buses.count(bus) && s.buses.at(bus).isValid()) << bus;
    EXPECT_EQ(s.GetSfxVolume(), 1.0f);
    EXPECT_EQ(s.GetMusicVolume(), 1.0f);
    EXPECT_TRUE(s.menuMusic.isValid());
}

} // namespace
