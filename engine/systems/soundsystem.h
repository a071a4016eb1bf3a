#pragma once
// The sound system: owner of the sound engine and the system over "ct_sound". Its
// constructor starts the engine, loads the five banks of GameData/Sound/banks and builds
// the event and bus tables from GameData/Sound/GUIDs.txt. When a space is set up it gives
// every event of every sound entity an instance; on each 60 Hz step it lets the engine
// update, plays the main-menu music on the menu screens, starts and stops each event's
// instance to match the wanted flag, and makes level events and the ambience bus follow
// the pause. It keeps running while the game is paused, and is in the game list only, so
// nothing sounds while editing. Others reach it by the name "soundSystem" (and must
// accept null) for the bus volumes, the bus pause and one-shots.
//
// Sound problems never reach the player: every engine result is dropped, a missing bank
// or list file leaves its events silent, and every call on something missing does nothing.
#include "engine/audio/soundfactory.h"
#include "engine/audio/soundtypes.h"
#include "engine/entitysystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Every path of the event table in byte order, set by the sound system's constructor;
// the sound panel offers them.
extern std::vector<std::string> soundEventNames;

class soundSystem : public entitySystem
{
public:
    // The program opens the sound device (silence when there is none); tests render the
    // mix themselves with OutputType::Manual.
    explicit soundSystem(platform::audio::OutputType output = platform::audio::OutputType::Autodetect);
    // Releases every instance, unloads the banks and ends the engine; handles still held
    // anywhere go stale and stay harmless.
    ~soundSystem() override;

    // Engine update, main-menu music, and the ambience bus's pause.
    void Update() override;
    // Starts or stops each event of the entity's sound to match its wanted flag, and
    // feeds "paused" to events whose path contains "level".
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
    // An instance, the parameter count and the parameter descriptions for each event;
    // the wanted flag starts at the saved initial state. Runs in editor mode too, and
    // on the level-loading thread for story levels.
    void SetupEntity(entity* e) override;
    // Stops every event of the entity with fade-out and hands its instances back; the
    // entity is deleted right after. The flags stay as they are.
    void UnloadEntity(entity* e) override;

    // The volume of "bus:/sfx" (0 silent, 1 full); 0 when it cannot be read.
    float GetSfxVolume() const;
    void SetSfxVolume(float volume);
    // The volume of "bus:/music"; 0 when it cannot be read.
    float GetMusicVolume() const;
    // Sets "bus:/music" and then "bus:/ambience" to the volume.
    void SetMusicVolume(float volume);
    // Plays the event once from its start; the instance frees itself when it ends. An
    // unknown path does nothing.
    void PlayOneShot(const std::string& eventPath);
    // Pauses or resumes the music, ambience and effects buses; repeating the last value
    // does nothing. The ambience bus stays paused while the game is paused.
    void SetBusesPaused(bool paused);

    // The engine, for tests that render the mix; null when it could not be created.
    platform::audio::System* GetStudioSystem() const { return studioSystem.get(); }

    std::unique_ptr<platform::audio::System> studioSystem;
    // Held only so that the banks stay named; they go with the engine.
    soundBank musicBank;
    soundBank sfxBank;
    soundBank ambienceBank;
    soundBank masterStringsBank;
    soundBank masterBank;
    // "event:/music/main_menu", made once and never released before the end.
    soundEventInstance menuMusic;
    // Started and not stopped since.
    bool menuMusicPlaying = false;
    // The output settings behind the engine.
    platform::audio::CoreSystem* coreSystem = nullptr;
    // Read-only after construction: the loading thread reads it too.
    ::soundFactory soundFactory;
    // Main thread only.
    std::map<std::string, soundBus> buses;
    // The last value given to SetBusesPaused.
    bool busesPaused = false;

private:
    // The bus of the path, or null; never adds the path.
    const soundBus* FindBus(const std::string& path) const;
    soundBus* FindBus(const std::string& path);
};
