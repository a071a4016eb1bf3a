#pragma once
// A small sound world for the audio tests: GameData/Sound in a temporary working
// directory with five fixture banks of pure tones (one frequency per event, so a tone
// filter tells which events sound), a list file, a sound system rendering through the
// manual output, a screen the test chooses, and entities made from "ct_sound" text.
#include "engine/entity.h"
#include "engine/systemmanagerlevels.h"
#include "engine/systems/soundsystem.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace soundtest
{

// The fixture's tones. Every loop sample holds whole periods.
constexpr double menuHz = 220;  // event:/music/main_menu, music bus, loops, fade-out 0.05 s
constexpr double themeHz = 330; // event:/music/level_theme, music bus, loops, "paused" halves it
constexpr double humHz = 440;   // event:/sfx/test/hum, sfx bus, loops, fade-out 0.02 s
constexpr double windHz = 550;  // event:/ambience/level_wind, ambience bus, loops
constexpr double auraHz = 660;  // event:/sfx/test/aura, sfx bus, loops, distance parameters
constexpr double beepHz = 880;  // event:/sfx/test/beep, sfx bus, 0.05 s once
constexpr double amplitude = 0.5;

constexpr int rate = 48000;
constexpr int stepFrames = rate / 60; // one sound step
constexpr int beepFrames = rate / 20;

// Listed in the standard list file but in no bank.
inline constexpr const char* missingEvent = "event:/sfx/test/missing";

// The list file naming the five banks, the four buses and every fixture event, plus the
// missing one, with line feeds.
std::string StandardGuids();

// A working directory with GameData/Sound: the banks and samples, and the list file
// when one is given.
class soundData
{
public:
    explicit soundData(const std::optional<std::string>& guids = StandardGuids());
    testsupport::ScopedWorkingDir dir;
};

// The level and overlay names a test shows.
class screenSource : public levelSource
{
public:
    std::string level = "Level1";
    std::string overlay = "Pause";
    std::string CurrentLevel() const override { return level; }
    std::string CurrentOverlay() const override { return overlay; }
};

// The fixture data, a manual-output sound system over it, the screen, and entities;
// isPaused, currentSpace, the entity lists and the level source are restored afterwards.
class soundWorld
{
public:
    explicit soundWorld(const std::optional<std::string>& guids = StandardGuids());
    ~soundWorld();
    soundWorld(const soundWorld&) = delete;
    soundWorld& operator=(const soundWorld&) = delete;

    // An entity with a "ct_sound" read from `soundJson` (the component's object text),
    // a transform at `position`, offered to the sound system in `space` (and listed in
    // that space's entity list). Not set up.
    entity& Add(const std::string& soundJson, const std::string& archetype = "thing", vector4 position = {},
                int space = 0);
    // SetupEntity for each entity added so far that was not yet set up.
    void SetUp();

    // One sound step (Update, the entities, PostUpdate), then one step of mixing; the mix
    // is appended to `mixed`.
    void Step(int count = 1);
    // Mixes without a sound step.
    std::vector<float> Render(int frames);
    // The amplitude of a tone over the last `frames` frames of `mixed`.
    double Tone(double hz, int frames) const;

    soundData data;
    std::shared_ptr<screenSource> screen = std::make_shared<screenSource>();
    std::unique_ptr<soundSystem> system;
    std::vector<std::unique_ptr<entity>> entities;
    std::vector<float> mixed;

private:
    size_t setUpCount = 0;
};

// The "ct_sound" object text for events given as {path, isPlaying}.
std::string SoundJson(const std::vector<std::pair<std::string, bool>>& events);

} // namespace soundtest
