// The handle calls: each takes the engine's lock, checks that its object still exists
// and works on it; a handle that names nothing gets InvalidHandle and zeroed outputs.
#include "platform/audio/core.h"
#include "platform/audio/studio.h"

#include <algorithm>
#include <cmath>

namespace platform::audio
{

using detail::Core;
using detail::EventDef;
using detail::InstanceState;
using Guard = std::unique_lock<std::mutex>;

namespace
{

// Compares which control block the weak pointers share, without locking them, so the answer stays
// the same after the engine is gone. Two empty pointers count as equal.
template <class A, class B>
bool SameCore(const A& a, const B& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

// Returns the position in the event's list, which is also the position in InstanceState::values,
// or -1. With duplicate names the first one wins.
int FindParameter(const EventDef& event, const std::string& name)
{
    for (size_t i = 0; i < event.parameters.size(); ++i)
        if (event.parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

namespace
{

// The instance named by a handle, with the lock held, or null.
struct LockedInstance
{
    // The lock lasts as long as this struct, so callers keep it in a local while they use the
    // pointers. Both point into vectors of the core and must not be kept beyond the lock.
    Guard guard;
    std::shared_ptr<Core> core;
    InstanceState* inst = nullptr;
    const EventDef* event = nullptr;
};

// When the slot was freed or reused, inst is null although core is set and the lock is held, so
// callers test inst rather than core.
LockedInstance Access(const EventInstance& h)
{
    LockedInstance l;
    l.core = Core::Lock(h, &l.guard);
    if (l.core)
    {
        l.inst = l.core->FindInstance(Core::SlotOf(h), Core::GenerationOf(h));
        // The event index needs no check: Reset, which empties the event list, also frees every
        // instance.
        if (l.inst)
            l.event = &l.core->events[l.inst->event];
    }
    return l;
}

} // namespace

// ---- EventInstance ----

bool EventInstance::isValid() const
{
    return Access(*this).inst != nullptr;
}

// Also restarts an instance that is playing or fading, from frame 0 and with the fade cancelled.
// Volume and parameter values keep what was set before.
Result EventInstance::start()
{
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    l.inst->state = PlaybackState::Playing;
    l.inst->timeline = 0;
    l.inst->fadePosition = 0;
    l.inst->fresh = true;
    // Does nothing if the slot is already listed, so a restart keeps its place in the active
    // order.
    l.core->Activate(slot);
    return Result::Ok;
}

// Changes only the state; the slot stays in the active list and the timeline is not rewound. The
// mode is checked first, so a bad mode gives InvalidParam even on a stale handle.
Result EventInstance::stop(StopMode mode)
{
    if (mode != StopMode::AllowFadeOut && mode != StopMode::Immediate)
        return Result::InvalidParam;
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    InstanceState& s = *l.inst;
    if (s.state == PlaybackState::Stopped)
        return Result::Ok;
    // An event without a fade stops at once in either mode, and Immediate also cuts short a fade
    // in progress.
    if (mode == StopMode::Immediate || l.event->fadeFrames == 0)
        s.state = PlaybackState::Stopped;
    else if (s.state == PlaybackState::Playing)
    {
        // Entered only from Playing, so a second stop with AllowFadeOut lets the running fade go
        // on instead of starting it over.
        s.state = PlaybackState::Stopping;
        s.fadePosition = 0;
    }
    return Result::Ok;
}

Result EventInstance::setVolume(float volume)
{
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    // NaN passes a plain comparison with 0, hence the isfinite test. There is no upper limit, so
    // values above 1 amplify.
    if (!std::isfinite(volume) || volume < 0.0f)
        return Result::InvalidParam;
    l.inst->volume = volume;
    return Result::Ok;
}

Result EventInstance::getVolume(float* volume, float* finalVolume) const
{
    if (volume)
        *volume = 0.0f;
    if (finalVolume)
        *finalVolume = 0.0f;
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    if (volume)
        *volume = l.inst->volume;
    // Instance volume 0.5 on an event of volume 0.8 gives 0.4. Parameter curves, layers, buses and
    // a running fade are not counted.
    if (finalVolume)
        *finalVolume = l.inst->volume * l.event->volume;
    return Result::Ok;
}

Result EventInstance::setParameterValue(const std::string& name, float value)
{
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    const int index = FindParameter(*l.event, name);
    if (index < 0)
        return Result::NotFound;
    // NaN has to be refused here because clamp would let it through. Infinities are refused too,
    // rather than held at an end of the range.
    if (!std::isfinite(value))
        return Result::InvalidParam;
    const detail::ParameterDef& p = l.event->parameters[index];
    // An out-of-range value is not an error: with a range of 0 to 1, setting 1.5 stores 1 and
    // returns Ok.
    l.inst->values[index] = std::clamp(value, p.minimum, p.maximum);
    return Result::Ok;
}

Result EventInstance::getParameterValue(const std::string& name, float* value, float* finalValue) const
{
    if (value)
        *value = 0.0f;
    if (finalValue)
        *finalValue = 0.0f;
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    const int index = FindParameter(*l.event, name);
    if (index < 0)
        return Result::NotFound;
    // Both outputs get the same number, the value after clamping.
    if (value)
        *value = l.inst->values[index];
    if (finalValue)
        *finalValue = l.inst->values[index];
    return Result::Ok;
}

Result EventInstance::getPlaybackState(PlaybackState* state) const
{
    if (!state)
        return Result::InvalidParam;
    *state = PlaybackState::Stopped;
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    *state = l.inst->state;
    return Result::Ok;
}

// Counts sample frames, not milliseconds. It reads 0 after start, while stop leaves it where it
// was.
Result EventInstance::getTimelinePosition(int64_t* frames) const
{
    if (!frames)
        return Result::InvalidParam;
    *frames = 0;
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    *frames = l.inst->timeline;
    return Result::Ok;
}

// The new handle gets the current epoch, which fits because an instance never outlives the epoch
// it was created in.
Result EventInstance::getDescription(EventDescription* description) const
{
    if (!description)
        return Result::InvalidParam;
    *description = EventDescription{};
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    *description = Core::MakeDescription(l.core, l.inst->event);
    return Result::Ok;
}

// Only sets a mark: the slot is not freed here, and the handle stays valid until FreeInstance
// raises the generation.
Result EventInstance::release()
{
    LockedInstance l = Access(*this);
    if (!l.inst)
        return Result::InvalidHandle;
    l.inst->released = true;
    return Result::Ok;
}

// Compares identity without taking the lock, so two stale handles to the same former instance are
// still equal.
bool operator==(const EventInstance& a, const EventInstance& b)
{
    return a.slot == b.slot && a.generation == b.generation && SameCore(a.core, b.core);
}

// ---- EventDescription ----

namespace
{

struct LockedEvent
{
    Guard guard;
    std::shared_ptr<Core> core;
    const EventDef* event = nullptr;
};

// An event is found only if the handle's epoch is current; an index alone could name a different
// event after a Reset.
LockedEvent Access(const EventDescription& h)
{
    LockedEvent l;
    l.core = Core::Lock(h, &l.guard);
    if (l.core)
        l.event = l.core->FindEvent(Core::IndexOf(h), Core::EpochOf(h));
    return l;
}

} // namespace

bool EventDescription::isValid() const
{
    return Access(*this).event != nullptr;
}

// The new instance is stopped, with volume 1 and default parameter values. NewInstance may move
// the slot vector, so no InstanceState pointer may be held across this call.
Result EventDescription::createInstance(EventInstance* instance) const
{
    if (!instance)
        return Result::InvalidParam;
    *instance = EventInstance{};
    LockedEvent l = Access(*this);
    if (!l.event)
        return Result::InvalidHandle;
    *instance = Core::MakeInstance(l.core, l.core->NewInstance(index));
    return Result::Ok;
}

Result EventDescription::getParameterCount(int* count) const
{
    if (!count)
        return Result::InvalidParam;
    *count = 0;
    LockedEvent l = Access(*this);
    if (!l.event)
        return Result::InvalidHandle;
    *count = static_cast<int>(l.event->parameters.size());
    return Result::Ok;
}

Result EventDescription::getParameterByIndex(int i, ParameterDescription* parameter) const
{
    if (!parameter)
        return Result::InvalidParam;
    *parameter = ParameterDescription{};
    LockedEvent l = Access(*this);
    if (!l.event)
        return Result::InvalidHandle;
    // An index out of range gives InvalidParam and leaves the output at its defaults, already set
    // above.
    if (i < 0 || i >= static_cast<int>(l.event->parameters.size()))
        return Result::InvalidParam;
    const detail::ParameterDef& p = l.event->parameters[i];
    parameter->name = p.name;
    parameter->index = i;
    parameter->minimum = p.minimum;
    parameter->maximum = p.maximum;
    parameter->defaultValue = p.defaultValue;
    return Result::Ok;
}

Result EventDescription::getPath(std::string* path) const
{
    if (!path)
        return Result::InvalidParam;
    path->clear();
    LockedEvent l = Access(*this);
    if (!l.event)
        return Result::InvalidHandle;
    *path = l.event->path;
    return Result::Ok;
}

// Unlike EventInstance::release, this frees the slots at once, even those still playing, and their
// handles go stale. FreeInstance never shrinks the slot vector, so the loop bound holds.
Result EventDescription::releaseAllInstances() const
{
    LockedEvent l = Access(*this);
    if (!l.event)
        return Result::InvalidHandle;
    for (uint32_t s = 0; s < l.core->slots.size(); ++s)
        if (l.core->slots[s].inUse && l.core->slots[s].event == index)
            l.core->FreeInstance(s);
    return Result::Ok;
}

bool operator==(const EventDescription& a, const EventDescription& b)
{
    return a.index == b.index && a.epoch == b.epoch && SameCore(a.core, b.core);
}

// ---- Bus ----

namespace
{

// The bus pointer is writable, unlike the event pointer in LockedEvent, since volume and pause are
// set directly on the bus.
struct LockedBus
{
    Guard guard;
    std::shared_ptr<Core> core;
    detail::BusDef* bus = nullptr;
};

LockedBus Access(const Bus& h)
{
    LockedBus l;
    l.core = Core::Lock(h, &l.guard);
    if (l.core)
        l.bus = l.core->FindBus(Core::IndexOf(h), Core::EpochOf(h));
    return l;
}

} // namespace

bool Bus::isValid() const
{
    return Access(*this).bus != nullptr;
}

// Stored apart from the bank's own volume for this bus; the two are multiplied, so 1 restores the
// level the bank gave.
Result Bus::setVolume(float volume)
{
    LockedBus l = Access(*this);
    if (!l.bus)
        return Result::InvalidHandle;
    if (!std::isfinite(volume) || volume < 0.0f)
        return Result::InvalidParam;
    l.bus->volume = volume;
    return Result::Ok;
}

Result Bus::getVolume(float* volume, float* finalVolume) const
{
    if (volume)
        *volume = 0.0f;
    if (finalVolume)
        *finalVolume = 0.0f;
    LockedBus l = Access(*this);
    if (!l.bus)
        return Result::InvalidHandle;
    if (volume)
        *volume = l.bus->volume;
    if (finalVolume)
    {
        float gain = 1.0f;
        // Walks up to the master bus, whose parent is -1. A bus at 0.5 in the bank and set to 0.8,
        // under a master at 1.0 set to 0.5, gives 0.4 * 0.5 = 0.2. Parents have lower indexes, so
        // the walk ends.
        for (int b = static_cast<int>(index); b >= 0; b = l.core->buses[b].parent)
            gain *= l.core->buses[b].bankVolume * l.core->buses[b].volume;
        *finalVolume = gain;
    }
    return Result::Ok;
}

// Sets the flag of this bus alone; buses below it keep their own, so unpausing a parent does not
// unpause a child that was paused itself.
Result Bus::setPaused(bool paused)
{
    LockedBus l = Access(*this);
    if (!l.bus)
        return Result::InvalidHandle;
    l.bus->paused = paused;
    return Result::Ok;
}

// Reports the bus's own flag, so it can be false while a parent is paused.
Result Bus::getPaused(bool* paused) const
{
    if (!paused)
        return Result::InvalidParam;
    *paused = false;
    LockedBus l = Access(*this);
    if (!l.bus)
        return Result::InvalidHandle;
    *paused = l.bus->paused;
    return Result::Ok;
}

Result Bus::getPath(std::string* path) const
{
    if (!path)
        return Result::InvalidParam;
    path->clear();
    LockedBus l = Access(*this);
    if (!l.bus)
        return Result::InvalidHandle;
    *path = l.bus->path;
    return Result::Ok;
}

// ---- Bank ----

bool Bank::isValid() const
{
    Guard guard;
    std::shared_ptr<Core> c = Core::Lock(*this, &guard);
    // A null core ends the test before it is dereferenced. The epoch is needed besides the index,
    // because banks loaded after a Reset use the same indexes again.
    return c && epoch == c->epoch && index < c->banks.size();
}

} // namespace platform::audio
