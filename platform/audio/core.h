#pragma once
// The engine's state behind the handles, guarded by one mutex. Plain data: banks, events
// with their layers, buses and instance slots. Handles name objects by index and epoch
// (unloadAll starts a new epoch) or, for instances, by slot and generation.
#include "platform/audio/pcm.h"
#include "platform/audio/studio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform::audio::detail
{

struct ParameterDef
{
    std::string name;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float defaultValue = 0.0f;
};

// Piecewise linear gain over one parameter, held flat outside its points.
struct GainCurve
{
    int parameter = 0;
    std::vector<std::pair<float, float>> points; // (value, gain), by value
};

// A layer sounds only while the parameter lies in [low, high].
struct LayerCondition
{
    int parameter = 0;
    float low = 0.0f;
    float high = 0.0f;
};

struct LayerDef
{
    std::string sound;                // as the bank names it
    std::shared_ptr<const Pcm> pcm;   // null when the file could not be decoded: silent
    bool loop = false;
    float volume = 1.0f;
    int64_t startFrame = 0;
    std::vector<GainCurve> gains;
    std::vector<LayerCondition> when;
};

struct EventDef
{
    std::string path;
    std::string busPath = "bus:/";
    int bus = 0; // index into Core::buses, kept in step by Core::Relink
    float volume = 1.0f;
    int64_t fadeFrames = 0;
    std::vector<ParameterDef> parameters;
    std::vector<GainCurve> gains;
    std::vector<LayerDef> layers;
    bool endless = false; // some layer loops
    int64_t length = 0;   // frames, when not endless
};

struct BusDef
{
    std::string path;
    std::string parentPath = "bus:/";
    int parent = -1; // always a lower index, so a forward pass sees parents first
    float bankVolume = 1.0f;
    float volume = 1.0f; // as last set through the API
    bool paused = false;
};

struct BankDef
{
    std::string file; // resolved path
};

struct InstanceState
{
    uint32_t generation = 1;
    bool inUse = false;
    uint32_t event = 0;
    PlaybackState state = PlaybackState::Stopped;
    bool released = false;
    bool active = false; // listed in Core::active
    float volume = 1.0f;
    std::vector<float> values;    // per parameter
    int64_t timeline = 0;
    int64_t fadePosition = 0;
    std::vector<float> lastGain;  // per layer, at the end of the last mixed block
    bool fresh = true;            // the next block starts at the target gain, no ramp
};

struct Core
{
    mutable std::mutex mutex;
    bool open = true;         // false once the system is released
    bool initialized = false; // true from initialize on
    uint32_t epoch = 1;
    int sampleRate = kDefaultSampleRate;
    int maxVoices = 1024;

    std::vector<BankDef> banks;
    std::vector<EventDef> events;
    std::map<std::string, uint32_t> eventByPath;
    std::vector<BusDef> buses; // [0] is "bus:/"
    std::map<std::string, uint32_t> busByPath;

    std::vector<InstanceState> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active; // slots playing or stopping, in order of start
    int liveInstances = 0;
    int64_t mixedFrames = 0;

    // Scratch of the mixer, sized once per block.
    std::vector<float> busGain;
    std::vector<char> busPaused;

    Core();

    // Drops all content and begins a new epoch, so every handle goes stale.
    void Reset();
    // Routes events and parents of buses by path; unknown or later buses mean "bus:/".
    void Relink();

    InstanceState* FindInstance(uint32_t slot, uint32_t generation);
    const EventDef* FindEvent(uint32_t index, uint32_t handleEpoch) const;
    BusDef* FindBus(uint32_t index, uint32_t handleEpoch);
    uint32_t NewInstance(uint32_t event);
    void FreeInstance(uint32_t slot);
    void Activate(uint32_t slot);

    // The mixer; the caller holds the lock.
    void RenderLocked(float* out, int frames);

    static EventInstance MakeInstance(const std::shared_ptr<Core>& core, uint32_t slot);
    static EventDescription MakeDescription(const std::shared_ptr<Core>& core, uint32_t index);
    static Bus MakeBus(const std::shared_ptr<Core>& core, uint32_t index);
    static Bank MakeBank(const std::shared_ptr<Core>& core, uint32_t index);

    // The handle's core, locked and open, or null.
    template <class Handle>
    static std::shared_ptr<Core> Lock(const Handle& handle, std::unique_lock<std::mutex>* guard)
    {
        std::shared_ptr<Core> core = handle.core.lock();
        if (!core)
            return nullptr;
        *guard = std::unique_lock<std::mutex>(core->mutex);
        if (!core->open)
        {
            guard->unlock();
            return nullptr;
        }
        return core;
    }
    template <class Handle>
    static uint32_t IndexOf(const Handle& handle) { return handle.index; }
    template <class Handle>
    static uint32_t EpochOf(const Handle& handle) { return handle.epoch; }
    static uint32_t SlotOf(const EventInstance& handle) { return handle.slot; }
    static uint32_t GenerationOf(const EventInstance& handle) { return handle.generation; }
};

// Gain of a curve at a value.
float EvaluateCurve(const GainCurve& curve, float value);

} // namespace platform::audio::detail
