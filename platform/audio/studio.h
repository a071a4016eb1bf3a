#pragma once
// Our studio-style sound engine: a system that loads banks (our own JSON format, see
// bankfile.h), event descriptions that make instances, instances that start, stop with a
// fade-out, take a volume and named parameters, and buses with a volume and a pause.
//
// Everything but System is a small value handle. A default-made handle names nothing, and
// so does one whose object was released, unloaded, or whose system is gone: every call on
// such a handle returns Result::InvalidHandle, zeroes its out-parameters and does nothing,
// so late or stray calls are harmless. All calls are thread-safe: one lock inside the
// engine guards its state, and the mixer takes it for each block it renders.
//
// Changes take effect at the next mixed block (a block is at most 256 frames); update()
// reclaims released instances that have stopped and is the only servicing needed.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio
{

namespace detail
{
struct Core;
class Output;
} // namespace detail

enum class Result : int32_t
{
    Ok = 0,
    InvalidHandle, // the handle names nothing (none, released, unloaded, or its system is gone)
    InvalidParam,  // a value the call does not accept (NaN, negative volume, bad index...)
    NotFound,      // no event, bus or parameter of that path or name
    FileNotFound,  // a bank or sound file that cannot be opened
    BadFormat,     // a bank or sound file that cannot be understood
    WrongState,    // a call that does not fit the system's state (e.g. a bank before initialize)
    OutputFailed,  // the sound device was asked for explicitly and could not be opened
};

// A short English text for a result, for logs and test messages.
const char* ResultText(Result result);

enum class StopMode
{
    AllowFadeOut = 0, // fade out over the event's fade-out time, then stop
    Immediate,
};

enum class PlaybackState
{
    Stopped = 0,
    Playing,
    Stopping, // fading out after stop(AllowFadeOut)
};

enum class OutputType
{
    Autodetect = 0, // the SDL sound device; without one, NoSound (no error)
    NoSound,        // mixes in real time on a thread of its own and throws the result away
    Manual,         // no clock: the caller renders (tests)
    Device,         // the SDL sound device or initialize fails with OutputFailed
};

enum class SpeakerMode
{
    Default = 0, // stereo
    Stereo = 3,
};

constexpr int kDefaultSampleRate = 48000;
constexpr int kMaxBlockFrames = 256;

// A parameter of an event: its place in the event's list and its range. Values set on an
// instance are clamped to [minimum, maximum].
struct ParameterDescription
{
    std::string name;
    int index = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
};

class EventDescription;

class EventInstance
{
public:
    bool isValid() const;

    // Plays from the beginning, whatever the state; volume and parameter values are kept.
    // An instance whose bus is paused starts when the bus resumes.
    Result start();
    // AllowFadeOut fades over the event's fade-out time (at once when it has none);
    // stopping a stopped or fading instance changes nothing, except that Immediate
    // cuts a fade short.
    Result stop(StopMode mode);
    // Finite and not negative; a change while playing ramps over the next block.
    Result setVolume(float volume);
    Result getVolume(float* volume, float* finalVolume = nullptr) const;
    // Clamped to the parameter's range; NaN or infinity is InvalidParam, an unknown name
    // NotFound. Works before start and while playing; values survive stop and start.
    Result setParameterValue(const std::string& name, float value);
    // The value last set, or the parameter's default. finalValue is the same value.
    Result getParameterValue(const std::string& name, float* value, float* finalValue = nullptr) const;
    Result getPlaybackState(PlaybackState* state) const;
    // Frames played since the last start, at the system's sample rate. It does not
    // advance while the instance's bus is paused.
    Result getTimelinePosition(int64_t* frames) const;
    Result getDescription(EventDescription* description) const;
    // Hands the instance back: it is freed by the first update() that finds it stopped;
    // until then it keeps playing and the handle keeps working.
    Result release();

    friend bool operator==(const EventInstance& a, const EventInstance& b);

private:
    friend struct detail::Core;
    std::weak_ptr<detail::Core> core;
    uint32_t slot = 0;
    uint32_t generation = 0;
};

class EventDescription
{
public:
    bool isValid() const;

    // Cheap: an instance holds no sound data and costs no mixing until started.
    Result createInstance(EventInstance* instance) const;
    Result getParameterCount(int* count) const;
    // In the bank's order.
    Result getParameterByIndex(int index, ParameterDescription* parameter) const;
    Result getPath(std::string* path) const;
    // Stops and frees every instance of this event at once; their handles go stale.
    Result releaseAllInstances() const;

    friend bool operator==(const EventDescription& a, const EventDescription& b);

private:
    friend struct detail::Core;
    std::weak_ptr<detail::Core> core;
    uint32_t index = 0;
    uint32_t epoch = 0;
};

class Bus
{
public:
    bool isValid() const;

    // Finite and not negative. getVolume returns exactly the value last set (1.0 at
    // first); finalVolume is the gain the mixer applies: this bus and its parents, each
    // with its bank volume.
    Result setVolume(float volume);
    Result getVolume(float* volume, float* finalVolume = nullptr) const;
    // Pauses every event routed through this bus or a bus below it: they give exact
    // silence and resume where they stood.
    Result setPaused(bool paused);
    Result getPaused(bool* paused) const;
    Result getPath(std::string* path) const;

private:
    friend struct detail::Core;
    std::weak_ptr<detail::Core> core;
    uint32_t index = 0;
    uint32_t epoch = 0;
};

class Bank
{
public:
    bool isValid() const;

private:
    friend struct detail::Core;
    std::weak_ptr<detail::Core> core;
    uint32_t index = 0;
    uint32_t epoch = 0;
};

// The output settings, set between System::create and System::initialize.
class CoreSystem
{
public:
    // sampleRate 0 means kDefaultSampleRate; otherwise 8000 to 192000. The mixer is
    // stereo: Default and Stereo are accepted, and no raw speakers.
    Result setSoftwareFormat(int sampleRate, SpeakerMode speakerMode, int numRawSpeakers);
    Result setOutput(OutputType output);

private:
    friend class System;
    int sampleRate = kDefaultSampleRate;
    OutputType output = OutputType::Autodetect;
    bool frozen = false;
};

class System
{
public:
    static Result create(std::unique_ptr<System>* system);
    ~System(); // release()
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    Result getLowLevelSystem(CoreSystem** coreSystem);
    // Opens the output chosen on the core system. maxChannels caps how many instances
    // are mixed at once (the rest keep time silently); the flags are accepted and unused.
    Result initialize(int maxChannels, uint32_t studioFlags, uint32_t flags, void* extraDriverData);

    // Reads a bank file and decodes its sounds at the system's rate. A file that cannot
    // be read or understood loads nothing and leaves the loaded banks as they were; a
    // sound file that is missing or broken makes only its layer silent. An event path
    // that an earlier bank holds keeps the earlier event. Problems are reported through
    // platform::Report (level 1, category "sound"), the trace log in the game. Loading the same file again
    // gives its bank.
    Result loadBankFile(const std::string& path, uint32_t flags, Bank* bank);
    Result getEvent(const std::string& path, EventDescription* description) const;
    // "bus:/", the master bus, always exists.
    Result getBus(const std::string& path, Bus* bus) const;

    // Frees released instances that have stopped.
    Result update();
    // Forgets every bank, event, bus and instance; all their handles go stale.
    Result unloadAll();
    // Closes the output and ends the system; every handle goes stale.
    Result release();

    // Mixes `frames` stereo frames (interleaved floats, not clamped) into `out`,
    // advancing every playing instance. Only with OutputType::Manual; any block size.
    Result render(float* out, int frames);

    // What initialize opened (Manual, NoSound or Device); Autodetect before it.
    OutputType getOutputInUse() const;
    int getSampleRate() const;
    // Instances created and not yet freed.
    int getLiveInstanceCount() const;
    // Frames mixed since initialize, whatever the output.
    int64_t getMixedFrameCount() const;

private:
    System();
    std::shared_ptr<detail::Core> core;
    CoreSystem lowLevel;
    std::unique_ptr<detail::Output> output;
    OutputType outputInUse = OutputType::Autodetect;
};

} // namespace platform::audio
