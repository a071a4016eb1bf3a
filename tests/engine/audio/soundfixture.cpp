/*
 * Builds the files and the running sound system that the audio tests play against. soundData
 * writes sine samples, bank texts and, if given, the event list into a temporary directory;
 * soundWorld holds that data as its first member, so the files exist before its soundSystem is
 * created. A test calls Add, then SetUp, then Step, which gathers the mixed output in `mixed` for
 * Tone to measure. The world also writes engine globals (isPaused, currentSpace, entityLists, the
 * level source), so two worlds must not live at the same time.
 */
#include "tests/engine/audio/soundfixture.h"

#include "engine/component/sound/sound.h"
#include "engine/component/sound/soundparser.h"
#include "engine/componentkeys.h"
#include "engine/entitylists.h"
#include "engine/globals.h"
#include "tests/platform/audio/audiotestsupport.h"

#include <gtest/gtest.h>

namespace soundtest
{

namespace
{
struct sample
{
    const char* file;
    double hz;
    double seconds;
};

// Half a second holds whole periods of each loop tone, for example 220 Hz * 0.5 s = 110, so a loop
// joins without a jump. The beep's 0.05 s is 2400 frames at 48000 Hz, the same as beepFrames.
const sample samples[] = {
    {"menu.wav", menuHz, 0.5}, {"theme.wav", themeHz, 0.5}, {"hum.wav", humHz, 0.5},
    {"wind.wav", windHz, 0.5}, {"aura.wav", auraHz, 0.5},   {"beep.wav", beepHz, 0.05},
};

// The bank constants hold only members of a JSON object, without the outer braces, and go through
// audiotest::BankText before being written. Events in the other banks refer to these buses by
// path.
const char* const masterBank = R"("buses": [
    {"path": "bus:/sfx"}, {"path": "bus:/music"}, {"path": "bus:/ambience"}])";

// Sample paths are relative to the banks folder: "../samples/wind.wav" leads from Sound/banks to
// Sound/samples, where soundData writes the waves.
const char* const ambienceBank = R"("events": [
    {"path": "event:/ambience/level_wind", "bus": "bus:/ambience",
     "parameters": [{"name": "paused", "min": 0, "max": 1}],
     "layers": [{"sound": "../samples/wind.wav", "loop": true}]}])";

// The theme's gain curve runs from 1.0 at "paused" 0 to 0.5 at "paused" 1, which makes a pause
// measurable as half the tone.
const char* const musicBank = R"("events": [
    {"path": "event:/music/main_menu", "bus": "bus:/music", "fadeOut": 0.05,
     "layers": [{"sound": "../samples/menu.wav", "loop": true}]},
    {"path": "event:/music/level_theme", "bus": "bus:/music",
     "parameters": [{"name": "paused", "min": 0, "max": 1}, {"name": "Checkpoint", "min": 0, "max": 3}],
     "gain": {"paused": [[0, 1.0], [1, 0.5]]},
     "layers": [{"sound": "../samples/theme.wav", "loop": true}]}])";

// The aura's parameters: "distance" (fed), "Distance" (not: wrong case), "xdistancex"
// (fed, capped at 5), "min_distance" (fed, but nothing below 3 passes).
const char* const sfxBank = R"("events": [
    {"path": "event:/sfx/test/beep", "bus": "bus:/sfx",
     "layers": [{"sound": "../samples/beep.wav"}]},
    {"path": "event:/sfx/test/hum", "bus": "bus:/sfx", "fadeOut": 0.02,
     "parameters": [{"name": "blue_red", "min": -1, "max": 1}],
     "layers": [{"sound": "../samples/hum.wav", "loop": true}]},
    {"path": "event:/sfx/test/aura", "bus": "bus:/sfx",
     "parameters": [{"name": "distance", "min": 0, "max": 10},
                    {"name": "Distance", "min": 0, "max": 10},
                    {"name": "xdistancex", "min": 0, "max": 5},
                    {"name": "min_distance", "min": 3, "max": 10, "default": 3}],
     "gain": {"distance": [[0, 1.0], [10, 0.0]]},
     "layers": [{"sound": "../samples/aura.wav", "loop": true}]}])";
} // namespace

// The paths must match the bank texts above letter for letter; an event added to a bank needs a
// line here too.
std::string StandardGuids()
{
    return "{00000000-0000-0000-0000-000000000001} bank:/Master Bank\n"
           "{00000000-0000-0000-0000-000000000002} bank:/Master Bank.strings\n"
           "{00000000-0000-0000-0000-000000000003} bank:/ambience\n"
           "{00000000-0000-0000-0000-000000000004} bank:/music\n"
           "{00000000-0000-0000-0000-000000000005} bank:/sfx\n"
           "{00000000-0000-0000-0000-000000000010} bus:/\n"
           "{00000000-0000-0000-0000-000000000011} bus:/sfx\n"
           "{00000000-0000-0000-0000-000000000012} bus:/music\n"
           "{00000000-0000-0000-0000-000000000013} bus:/ambience\n"
           "{00000000-0000-0000-0000-000000000020} event:/ambience/level_wind\n"
           "{00000000-0000-0000-0000-000000000021} event:/music/main_menu\n"
           "{00000000-0000-0000-0000-000000000022} event:/music/level_theme\n"
           "{00000000-0000-0000-0000-000000000023} event:/sfx/test/beep\n"
           "{00000000-0000-0000-0000-000000000024} event:/sfx/test/hum\n"
           "{00000000-0000-0000-0000-000000000025} event:/sfx/test/aura\n"
           "{00000000-0000-0000-0000-000000000026} event:/sfx/test/missing\n";
}

soundData::soundData(const std::optional<std::string>& guids)
{
    const auto sound = dir.Root() / "GameData" / "Sound";
    for (const sample& s : samples)
        audiotest::WriteSineWav(sound / "samples" / s.file, s.hz, s.seconds, rate, 1,
                                audiotest::SampleFormat::S16, amplitude);
    testsupport::WriteText(sound / "banks" / "Master Bank.bank", audiotest::BankText(masterBank));
    testsupport::WriteText(sound / "banks" / "Master Bank.strings.bank", audiotest::BankText(""));
    testsupport::WriteText(sound / "banks" / "ambience.bank", audiotest::BankText(ambienceBank));
    testsupport::WriteText(sound / "banks" / "music.bank", audiotest::BankText(musicBank));
    testsupport::WriteText(sound / "banks" / "sfx.bank", audiotest::BankText(sfxBank));
    // No value leaves GUIDs.txt out altogether, while an empty string still creates the file, so
    // tests can tell an absent list from an empty one.
    if (guids)
        testsupport::WriteText(sound / "GUIDs.txt", *guids);
}

// The globals and the level source are set before the system is created, so nothing left by an
// earlier test is in place when it starts.
soundWorld::soundWorld(const std::optional<std::string>& guids) : data(guids)
{
    isPaused = false;
    currentSpace = 0;
    SetLevelSource(screen);
    system = std::make_unique<soundSystem>(platform::audio::OutputType::Manual);
}

soundWorld::~soundWorld()
{
    // The system goes first, while the entities it was given as raw pointers are still alive;
    // `entities` is destroyed only after this body ends.
    system.reset();
    for (auto& list : entityLists)
        list.clear(); // the entities are owned here
    SetLevelSource(nullptr);
    isPaused = false;
    currentSpace = 0;
}

// Names take the count before the insertion, so the first two default entities are "thing0" and
// "thing1". The returned reference survives later calls, because growth of `entities` moves the
// owning pointers and not the entities. `space` must be a valid index into entityLists.
entity& soundWorld::Add(const std::string& soundJson, const std::string& archetype, vector4 position, int space)
{
    auto e = std::make_unique<entity>();
    e->archetype = archetype;
    e->name = archetype + std::to_string(entities.size());
    rapidjson::Document d;
    d.Parse(soundJson.c_str());
    // EXPECT is used because gtest's ASSERT macros need a function that returns void; a bad text
    // is printed with the failure.
    EXPECT_FALSE(d.HasParseError()) << soundJson;
    e->SetComponent(ct::sound, soundParser().Parse(d));
    auto place = std::make_shared<transform>();
    place->position = position;
    e->SetComponent(ct::transform, place);
    entityLists[space].push_back(e.get());
    system->AddEntity(e.get(), space);
    entities.push_back(std::move(e));
    return *entities.back();
}

void soundWorld::SetUp()
{
    // setUpCount marks how far earlier calls got: after two entities are set up, adding a third
    // makes the next call handle index 2 only. This relies on `entities` only growing.
    for (; setUpCount < entities.size(); ++setUpCount)
        system->SetupEntity(entities[setUpCount].get());
}

void soundWorld::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Mixing follows the three updates, so each block is rendered from the state they leave.
        // One step is 48000 / 60 = 800 frames, so the beep spans three steps.
        system->Update();
        system->UpdateEntities();
        system->PostUpdate();
        const std::vector<float> block = Render(stepFrames);
        mixed.insert(mixed.end(), block.begin(), block.end());
    }
}

std::vector<float> soundWorld::Render(int frames)
{
    // The result is not added to `mixed`, so Tone never sees frames taken by a direct call.
    return audiotest::Render(*system->GetStudioSystem(), frames);
}

double soundWorld::Tone(double hz, int frames) const
{
    // `mixed` holds two floats per frame. Ten steps give 16000 floats, or 8000 frames, and a
    // window of 4800 then covers frames 3200 to 8000. `frames` must not exceed what has been
    // mixed, or the window would start below zero.
    const int64_t end = static_cast<int64_t>(mixed.size() / 2);
    return audiotest::ToneAmplitude(mixed, hz, end - frames, end);
}

// Paths are inserted without escaping, so they must not contain quotes or backslashes. No events
// gives an empty "soundsList".
std::string SoundJson(const std::vector<std::pair<std::string, bool>>& events)
{
    std::string text = R"({"soundsList": [)";
    for (size_t i = 0; i < events.size(); ++i)
        text += std::string(i ? ", " : "") + R"({"isPlaying": )" + (events[i].second ? "true" : "false") +
                R"(, "eventName": ")" + events[i].first + R"(", "soundVolume": 1.0})";
    return text + "]}";
}

} // namespace soundtest
