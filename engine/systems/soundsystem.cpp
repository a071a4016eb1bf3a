/*
 * Runs the sound engine and turns the flags kept in sound components into calls on event
 * instances. The constructor loads the banks, then fills the event and bus tables that later
 * methods search by path. Setting up an entity gives its component the instances, the per-entity
 * step compares what is wanted with what was last started, and unloading hands the instances back.
 * A failed engine call does not end a sequence, so later calls may run on an empty handle. The
 * ambience bus answers to both the game's pause and the inactive window, and each place that
 * pauses it combines the two.
 */
#include "engine/systems/soundsystem.h"

#include "engine/audio/guidslist.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systemmanagerlevels.h"

#include <iterator>

// The destructor walks this list to find the instances to release, so it has to keep matching the
// factory's entries while the system lives.
std::vector<std::string> soundEventNames;

namespace
{
using platform::audio::StopMode;

// Paired by index with the array of bank handles in the constructor, so both must keep the same
// order and length. The strings bank carries the names that lookups by path depend on.
const char* const bankFiles[] = {
    "GameData/Sound/banks/Master Bank.bank", "GameData/Sound/banks/Master Bank.strings.bank",
    "GameData/Sound/banks/ambience.bank",    "GameData/Sound/banks/music.bank",
    "GameData/Sound/banks/sfx.bank",
};
const char* const guidsFile = "GameData/Sound/GUIDs.txt";

const char* const menuMusicPath = "event:/music/main_menu";
const char* const sfxBus = "bus:/sfx";
const char* const musicBus = "bus:/music";
const char* const ambienceBus = "bus:/ambience";

// Matches the word anywhere in the text and minds case, so a path need not begin with it.
bool Contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// The screens on which the menu music keeps playing; it starts only on the first.
bool IsMenuMusicScreen(const std::string& screen)
{
    return screen == "MainMenuWS" || screen == "OptionsMenu" || screen == "ConfirmDA";
}

// While paused the overlay counts, not the level below it. An overlay named OptionsMenu over a
// paused level is thus a menu screen: music already playing goes on, but none starts.
std::string CurrentScreen()
{
    return isPaused ? Levels().CurrentOverlay() : Levels().CurrentLevel();
}

sound* SoundOf(const componentMap& b)
{
    auto it = b.find(ct::sound);
    return it == b.end() ? nullptr : dynamic_cast<sound*>(it->second.get());
}
} // namespace

soundSystem::soundSystem(platform::audio::OutputType output) : entitySystem({}, {ct::sound})
{
    using platform::audio::System;
    CheckFmodResult(System::create(&studioSystem));
    if (studioSystem)
    {
        CheckFmodResult(studioSystem->getLowLevelSystem(&coreSystem));
        if (coreSystem)
        {
            // The speaker format can be set only before the engine is initialized, so the core
            // system is fetched and configured first.
            CheckFmodResult(coreSystem->setSoftwareFormat(0, platform::audio::SpeakerMode::Stereo, 0));
            CheckFmodResult(coreSystem->setOutput(output));
        }
        CheckFmodResult(studioSystem->initialize(1024, 0, 0, nullptr));
        soundBank* const banks[] = {&masterBank, &masterStringsBank, &ambienceBank, &musicBank, &sfxBank};
        for (size_t i = 0; i < std::size(bankFiles); ++i)
            CheckFmodResult(studioSystem->loadBankFile(bankFiles[i], 0, banks[i]));

        // A path the banks lack is kept with a none description: it is still offered by
        // name, and its events stay silent.
        for (const std::string& path : ReadGuidsPaths(guidsFile))
            if (Contains(path, "event") && !soundFactory.Find(path))
            {
                soundEventDescription description;
                CheckFmodResult(studioSystem->getEvent(path, &description));
                soundFactory.Register(path, description);
            }
        // A second walk over the same list; a path listed twice keeps its first bus.
        for (const std::string& path : ReadGuidsPaths(guidsFile))
            if (Contains(path, "bus") && !buses.count(path))
            {
                soundBus bus;
                CheckFmodResult(studioSystem->getBus(path, &bus));
                buses.emplace(path, bus);
            }
    }

    soundEventNames.clear();
    for (const auto& entry : soundFactory.Entries())
        soundEventNames.push_back(entry.first);

    pausable = false;
    CheckFmodResult(soundFactory.Lookup(menuMusicPath).createInstance(&menuMusic));
    EnableFixedStep();
    SetRate(60);
}

soundSystem::~soundSystem()
{
    // Instances go before the banks they play from, and the banks before the engine itself.
    for (const std::string& path : soundEventNames)
        CheckFmodResult(soundFactory.Lookup(path).releaseAllInstances());
    if (studioSystem)
    {
        CheckFmodResult(studioSystem->unloadAll());
        CheckFmodResult(studioSystem->release());
    }
}

const soundBus* soundSystem::FindBus(const std::string& path) const
{
    auto it = buses.find(path);
    return it == buses.end() ? nullptr : &it->second;
}

soundBus* soundSystem::FindBus(const std::string& path)
{
    auto it = buses.find(path);
    return it == buses.end() ? nullptr : &it->second;
}

void soundSystem::Update()
{
    if (studioSystem)
        CheckFmodResult(studioSystem->update());

    const std::string screen = CurrentScreen();
    if (!IsMenuMusicScreen(screen))
    {
        // Every such step: stopping a stopped or fading instance changes nothing.
        CheckFmodResult(menuMusic.stop(StopMode::AllowFadeOut));
        menuMusicPlaying = false;
    }
    // The flag keeps a playing track from being started again from its beginning on each step.
    // From MainMenuWS to OptionsMenu and back it stays true and the track runs on; a level in
    // between clears it, so the return starts the music anew.
    if (!menuMusicPlaying && screen == "MainMenuWS")
    {
        CheckFmodResult(menuMusic.start());
        menuMusicPlaying = true;
    }

    // Once per step, whether or not any entity sounds: the ambience is silent while the
    // game is paused and while the buses are paused for an inactive window.
    if (soundBus* ambience = FindBus(ambienceBus))
        CheckFmodResult(ambience->setPaused(isPaused || busesPaused));
}

void soundSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    sound* s = SoundOf(b);
    if (!s)
        return;
    for (auto& [path, record] : s->events)
    {
        // Started records what the instance was last told, playing what is wanted; only a
        // difference leads to a call. An event that ends by itself while both are true is
        // therefore not restarted here.
        if (record.started)
        {
            if (!record.playing)
            {
                CheckFmodResult(record.instance.stop(StopMode::AllowFadeOut));
                record.started = false;
            }
        }
        else if (record.playing)
        {
            // The volume goes first, so that the mixer never plays a block at the old one.
            CheckFmodResult(record.instance.setVolume(record.volume));
            CheckFmodResult(record.instance.start());
            record.started = true;
        }
        if (Contains(path, "level"))
            s->SetParameter(path, "paused", isPaused ? 1.0f : 0.0f);
    }
}

void soundSystem::SetupEntity(entity* e)
{
    sound* s = e ? e->Get<sound>(ct::sound) : nullptr;
    if (!s)
        return;
    for (auto& [path, record] : s->events)
    {
        const soundEventDescription description = soundFactory.Lookup(path);
        soundEventInstance instance;
        CheckFmodResult(description.createInstance(&instance));
        s->SetEventInstance(path, instance, record.autoPlay);

        // A count that cannot be read becomes 0, which skips the loop below and also makes the
        // distance pass ignore this event.
        int count = 0;
        if (description.getParameterCount(&count) != soundResult::Ok)
            count = 0;
        record.parameterCount = count;
        for (int index = 0; index < count; ++index)
        {
            soundParameterDescription parameter;
            if (description.getParameterByIndex(index, &parameter) == soundResult::Ok)
                s->AddParameter(path, parameter.name, parameter);
        }
    }
}

void soundSystem::UnloadEntity(entity* e)
{
    sound* s = e ? e->Get<sound>(ct::sound) : nullptr;
    if (!s)
        return;
    // Released instances fade out, then the engine frees them, so that level after
    // level does not pile up instances.
    for (auto& [path, record] : s->events)
    {
        // Release alone frees an instance only once it has stopped, so without this stop a looping
        // event would sound on with no owner.
        CheckFmodResult(record.instance.stop(StopMode::AllowFadeOut));
        CheckFmodResult(record.instance.release());
    }
}

float soundSystem::GetSfxVolume() const
{
    float volume = 0.0f;
    if (const soundBus* bus = FindBus(sfxBus); !bus || bus->getVolume(&volume) != soundResult::Ok)
        return 0.0f;
    return volume;
}

void soundSystem::SetSfxVolume(float volume)
{
    if (soundBus* bus = FindBus(sfxBus))
        CheckFmodResult(bus->setVolume(volume));
}

// Reads the music bus alone, though the setter writes the ambience bus too; a different ambience
// volume does not show here.
float soundSystem::GetMusicVolume() const
{
    float volume = 0.0f;
    if (const soundBus* bus = FindBus(musicBus); !bus || bus->getVolume(&volume) != soundResult::Ok)
        return 0.0f;
    return volume;
}

void soundSystem::SetMusicVolume(float volume)
{
    for (const char* path : {musicBus, ambienceBus})
        if (soundBus* bus = FindBus(path))
            CheckFmodResult(bus->setVolume(volume));
}

void soundSystem::PlayOneShot(const std::string& eventPath)
{
    soundEventInstance instance;
    CheckFmodResult(soundFactory.Lookup(eventPath).createInstance(&instance));
    CheckFmodResult(instance.start());
    // Releasing at once does not cut the sound off: the instance is only marked, and is freed
    // after it stops.
    CheckFmodResult(instance.release());
}

void soundSystem::SetBusesPaused(bool paused)
{
    if (paused == busesPaused)
        return;
    // Stored because Update combines it with the game's pause on every step. If the window returns
    // while the game is paused, paused is false and isPaused true: music and effects resume, and
    // the ambience gets true.
    busesPaused = paused;
    // The ambience keeps the game's pause when the window comes back.
    const std::pair<const char*, bool> order[] = {
        {musicBus, paused}, {ambienceBus, paused || isPaused}, {sfxBus, paused}};
    for (const auto& [path, value] : order)
        if (soundBus* bus = FindBus(path))
            CheckFmodResult(bus->setPaused(value));
}
