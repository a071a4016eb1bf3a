/*
 * Keeps the tables of events, buses and banks, and the pool of instance slots that handles point
 * into. Relink turns bus paths into indexes; NewInstance claims a slot for an event, Activate
 * lists it as started, and FreeInstance puts it back in the pool. Handles carry a copy of the
 * epoch or of the slot's generation, and the Find methods reject a copy that no longer matches.
 * Nothing here takes the mutex, so callers that share a Core must already hold it.
 */
#include "platform/audio/core.h"

#include <algorithm>

namespace platform::audio::detail
{

Core::Core()
{
    Reset(); // the master bus
}

void Core::Reset()
{
    ++epoch;
    if (epoch == 0)
        epoch = 1;
    banks.clear();
    events.clear();
    eventByPath.clear();
    buses.clear();
    busByPath.clear();
    BusDef master;
    master.path = "bus:/";
    master.parentPath.clear();
    buses.push_back(master);
    busByPath["bus:/"] = 0;
    // Slots are freed but not erased: instance handles check only the generation, and a rebuilt
    // vector would start again at 1 and match old handles.
    for (uint32_t s = 0; s < slots.size(); ++s)
        if (slots[s].inUse)
            FreeInstance(s);
    active.clear();
}

void Core::Relink()
{
    // Starts at 1 because the master bus keeps parent -1, which ends every walk up the parents.
    for (size_t b = 1; b < buses.size(); ++b)
    {
        auto it = busByPath.find(buses[b].parentPath);
        // A parent must come earlier, which also rules out cycles.
        buses[b].parent = (it != busByPath.end() && it->second < b) ? static_cast<int>(it->second) : 0;
    }
    for (EventDef& e : events)
    {
        auto it = busByPath.find(e.busPath);
        e.bus = it != busByPath.end() ? static_cast<int>(it->second) : 0;
    }
}

InstanceState* Core::FindInstance(uint32_t slot, uint32_t generation)
{
    if (slot >= slots.size())
        return nullptr;
    InstanceState& s = slots[slot];
    return (s.inUse && s.generation == generation) ? &s : nullptr;
}

const EventDef* Core::FindEvent(uint32_t index, uint32_t handleEpoch) const
{
    if (handleEpoch != epoch || index >= events.size())
        return nullptr;
    return &events[index];
}

BusDef* Core::FindBus(uint32_t index, uint32_t handleEpoch)
{
    if (handleEpoch != epoch || index >= buses.size())
        return nullptr;
    return &buses[index];
}

uint32_t Core::NewInstance(uint32_t event)
{
    uint32_t slot;
    if (!freeSlots.empty())
    {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the whole vector.
    InstanceState& s = slots[slot];
    const EventDef& e = events[event];
    s.inUse = true;
    s.event = event;
    s.state = PlaybackState::Stopped;
    s.released = false;
    s.active = false;
    s.volume = 1.0f;
    s.values.clear();
    for (const ParameterDef& p : e.parameters)
        s.values.push_back(p.defaultValue);
    s.timeline = 0;
    s.fadePosition = 0;
    s.lastGain.assign(e.layers.size(), 0.0f);
    s.fresh = true;
    ++liveInstances;
    return slot;
}

void Core::FreeInstance(uint32_t slot)
{
    InstanceState& s = slots[slot];
    if (!s.inUse)
        return;
    // Must run while the flag is still set, or the slot would stay listed after being freed.
    if (s.active)
        active.erase(std::remove(active.begin(), active.end(), slot), active.end());
    s.inUse = false;
    s.active = false;
    s.values.clear();
    s.values.shrink_to_fit();
    s.lastGain.clear();
    s.lastGain.shrink_to_fit();
    // A handle made at generation 4 stops matching once this becomes 5, even when the slot is
    // reused. Zero is skipped on wraparound.
    if (++s.generation == 0)
        s.generation = 1;
    freeSlots.push_back(slot);
    --liveInstances;
}

void Core::Activate(uint32_t slot)
{
    InstanceState& s = slots[slot];
    if (!s.active)
    {
        s.active = true;
        active.push_back(slot);
    }
}

EventInstance Core::MakeInstance(const std::shared_ptr<Core>& core, uint32_t slot)
{
    EventInstance h;
    h.core = core;
    h.slot = slot;
    h.generation = core->slots[slot].generation;
    return h;
}

EventDescription Core::MakeDescription(const std::shared_ptr<Core>& core, uint32_t index)
{
    EventDescription h;
    h.core = core;
    h.index = index;
    h.epoch = core->epoch;
    return h;
}

Bus Core::MakeBus(const std::shared_ptr<Core>& core, uint32_t index)
{
    Bus h;
    h.core = core;
    h.index = index;
    h.epoch = core->epoch;
    return h;
}

Bank Core::MakeBank(const std::shared_ptr<Core>& core, uint32_t index)
{
    Bank h;
    h.core = core;
    h.index = index;
    h.epoch = core->epoch;
    return h;
}

// With points (0, 1.0) and (1, 0.8), value 0.25 gives 1.0 - 0.2 * 0.25 = 0.95. A curve without
// points gives 1, which leaves a product of gains unchanged.
float EvaluateCurve(const GainCurve& curve, float value)
{
    const auto& p = curve.points;
    if (p.empty())
        return 1.0f;
    if (value <= p.front().first)
        return p.front().second;
    if (value >= p.back().first)
        return p.back().second;
    for (size_t i = 1; i < p.size(); ++i)
    {
        if (value < p[i].first)
        {
            const float x0 = p[i - 1].first, x1 = p[i].first;
            const float g0 = p[i - 1].second, g1 = p[i].second;
            // x1 > value >= x0, so the span is not empty.
            return g0 + (g1 - g0) * ((value - x0) / (x1 - x0));
        }
    }
    return p.back().second;
}

} // namespace platform::audio::detail
