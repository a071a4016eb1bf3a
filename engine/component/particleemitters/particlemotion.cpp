// Every slot of an emitter's update by position: the bookkeeping of each slot, then the
// colour, scale, velocity, position and turn of the live particle left in it, with the
// travel angles of a group of slots computed together in vector lanes.
#include "engine/component/particleemitters/particlemotion.h"

// Every vector helper is always inlined (a compiler that could not would say so) into the
// pass made for its instruction set (see below), so no vector is passed to or returned from
// a call, and the compiler's note that such calls pass wide vectors differently without
// that instruction set does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "engine/component/particleemitters/particleemitter.h"
#include "engine/component/particleemitters/travelangle.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace
{
// What an update does alike to every live particle, worked out once: the products and
// differences below are the very roundings the per-particle expressions made, so taking
// them out of the loop changes no float.
struct motionStep
{
    float dt;
    float halfDtAccelX; // half the acceleration, by design of the effects tuned with it
    float halfDtAccelY;
    vector4 colorChange; // final minus initial colour
    vector4 initialColor;

    motionStep(float dt_, const vector4& accel, const emitterSettings& S)
        : dt(dt_), halfDtAccelX(0.5f * dt_ * accel.x), halfDtAccelY(0.5f * dt_ * accel.y),
          colorChange(S.finalColor - S.intialColor), initialColor(S.intialColor)
    {
    }
};

// Colours, scales, accelerates and moves one live particle; its turn comes after.
inline void Move(particleState& s, renderInstance& d, const motionStep& m)
{
    transform& place = d.transform;
    // A particle without a positive lifetime keeps its spawn colour and scale rather
    // than 0 / 0.
    const float t = s.lifetime > 0.0f ? s.age / s.lifetime : 0.0f;
    d.color = m.colorChange * t + m.initialColor;
    place.scale.x = (s.endScale - s.startScale) * t + s.startScale;
    place.scale.y = (s.endScale - s.startScale) * t + s.startScale;

    s.velocity.x += m.halfDtAccelX + s.velocityIncrement.x;
    s.velocity.y += m.halfDtAccelY + s.velocityIncrement.y;

    s.previousPosition = place.position;
    place.position = place.position + s.velocity * m.dt;
    place.dirty = true;

    s.velocityIncrement = {0, 0, 0, 0};
}

// A vector of what `of` reads from the slots from `first` on, lanes past the last slot
// repeating it. The velocities are read back from the records once a group has moved and
// put together in registers, rather than written into a vector in memory lane by lane as
// they are made: a vector read from many separate float writes waits for them to reach
// the cache, and with them for everything before.
template <class F, class Of, size_t... lane>
[[gnu::always_inline]] inline F Lanes(const Of& of, size_t first, size_t last, std::index_sequence<lane...>)
{
    return F{of(std::min(first + lane, last))...};
}

// The slots go by in groups of `width` whose travel angles are computed together once the
// group has moved. That is the same as turning each at once: a particle that has moved
// stays in its slot for the rest of the pass (a spawn exchanges the first dead slot, a
// retirement the slot being passed and the last live one, so no exchange reaches a slot
// whose particle has moved), and nothing before the turn reads a rotation.
template <int width>
void UpdateSlotsInGroups(particleEmitter& e, float dt, const vector4& accel, const transform& T)
{
    using floats = typename travelangle::lanes<width>::floats;
    const motionStep step(dt, accel, e.settings);
    const size_t slots = e.states.size();
    for (size_t first = 0; first < slots; first += width)
    {
        const size_t count = std::min<size_t>(width, slots - first);
        bool moved[width] = {};
        for (size_t lane = 0; lane < count; ++lane)
        {
            const auto slot = static_cast<uint32_t>(first + lane);
            moved[lane] = e.AgeSpawnOrRetire(slot, dt, T);
            if (moved[lane])
                Move(e.states[slot], e.instances[slot], step);
        }
        const auto vx = [&e](size_t slot) { return e.states[slot].velocity.x; };
        const auto vy = [&e](size_t slot) { return e.states[slot].velocity.y; };
        const floats travel =
            travelangle::Atan2(Lanes<floats>(vy, first, slots - 1, std::make_index_sequence<width>{}),
                               Lanes<floats>(vx, first, slots - 1, std::make_index_sequence<width>{}));
        for (size_t lane = 0; lane < count; ++lane)
        {
            if (!moved[lane])
                continue;
            const particleState& s = e.states[first + lane];
            float& rotation = e.instances[first + lane].transform.rotation;
            rotation = s.rotationalVelocity == 0.0f ? travel[lane] : rotation + dt * s.rotationalVelocity;
        }
    }
}

// The pass compiled for each instruction set, everything it calls inlined into it so that
// the vector code is made for that set. Every width computes the same IEEE operations per
// lane in the same order (the build's -ffp-contract=off holds inside these functions too,
// and the avx2 set brings no fused multiply-add), so the choice changes the time only.
using slotsPass = void (*)(particleEmitter&, float, const vector4&, const transform&);

[[gnu::target("avx2"), gnu::flatten]] void UpdateSlotsBy8(particleEmitter& e, float dt, const vector4& accel,
                                                          const transform& T)
{
    UpdateSlotsInGroups<8>(e, dt, accel, T);
}

[[gnu::flatten]] void UpdateSlotsBy4(particleEmitter& e, float dt, const vector4& accel, const transform& T)
{
    UpdateSlotsInGroups<4>(e, dt, accel, T);
}

struct laneWidth
{
    int width;
    slotsPass pass;
};

// Widest first; the ones the processor (and its operating system) can run.
std::vector<laneWidth> Available()
{
    std::vector<laneWidth> widths;
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        widths.push_back({8, UpdateSlotsBy8});
    widths.push_back({4, UpdateSlotsBy4});
    return widths;
}

const std::vector<laneWidth>& Widths()
{
    static const std::vector<laneWidth> widths = Available();
    return widths;
}

slotsPass& ChosenPass()
{
    static slotsPass pass = Widths().front().pass;
    return pass;
}
} // namespace

void particleEmitter::UpdateSlots(float dt, const vector4& accel, const transform& T)
{
    ChosenPass()(*this, dt, accel, T);
}

std::vector<int> ParticleLaneWidths()
{
    std::vector<int> out;
    for (const laneWidth& w : Widths())
        out.push_back(w.width);
    return out;
}

void UseParticleLaneWidth(int width)
{
    ChosenPass() = Widths().front().pass;
    for (const laneWidth& w : Widths())
        if (w.width == width)
            ChosenPass() = w.pass;
}
