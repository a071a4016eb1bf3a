/*
 * Keeps, per space, the entities a system works on, and runs its clock and per-entity pass.
 * AddEntity and RefreshEntity test an entity against the required keys and key groups and file it
 * in the lists. UpdateEntities then copies the visible lists and hands each entity's components to
 * UpdateEntity through reused maps. AccumulateTime fills elapsedNs, from which DeltaSeconds takes
 * a variable step. Membership, clearing and rate changes reach the children, while UpdateEntities
 * and AccumulateTime act on this system alone.
 */
#include "engine/entitysystem.h"

#include "engine/clock.h"
#include "engine/globals.h"

#include <algorithm>
#include <limits>

namespace
{
bool ValidSpace(int space)
{
    return space >= 0 && space < spaceCount;
}

void EraseAll(std::vector<entity*>& list, const entity* e)
{
    list.erase(std::remove(list.begin(), list.end(), e), list.end());
}

bool Contains(const std::vector<entity*>& list, const entity* e)
{
    return std::find(list.begin(), list.end(), e) != list.end();
}
} // namespace

entitySystem::entitySystem(std::vector<std::string> requiredA, std::vector<std::string> requiredB)
    : requiredComponentsA(std::move(requiredA)), requiredComponentsB(std::move(requiredB)),
      lastTimeNs(SteadyClockNs())
{
}

entitySystem::~entitySystem()
{
    // Children are destroyed in order of addition, while this system's own members still exist.
    for (auto& child : children)
        child.reset();
}

void entitySystem::InitSpace(int space)
{
    if (!ValidSpace(space))
        return;
    // Set-up may refresh memberships and so grow this very list.
    const std::vector<entity*> members = membersBySpace[space];
    for (entity* e : members)
        SetupEntity(e);
}

bool entitySystem::Accepts(const entity& e) const
{
    // Without acceptAll an entity needs every key of both lists; two empty lists therefore accept
    // everything too.
    if (acceptAll)
        return true;
    for (const auto& key : requiredComponentsA)
        if (!e.FindComponent(key))
            return false;
    for (const auto& key : requiredComponentsB)
        if (!e.FindComponent(key))
            return false;
    return true;
}

// Every key must hold for the entity to pass, so an empty group lets any entity in, while a null
// key keeps all out.
bool entitySystem::PassesGroup(const entity& e, const keyGroup& group) const
{
    for (const auto& key : group)
    {
        if (!key)
            return false;
        auto c = e.GetComponent(key->componentKey);
        if (!c || !key->Test(c))
            return false;
    }
    return true;
}

void entitySystem::AddEntity(entity* e, int space)
{
    if (!e || !ValidSpace(space))
        return;
    if (Accepts(*e))
        membersBySpace[space].push_back(e);
    auto& groups = keyGroupMembers[space];
    if (groups.size() < keyGroups.size())
        groups.resize(keyGroups.size());
    // Groups are tested apart from the required keys, so an entity can join a group without being
    // a member.
    for (size_t i = 0; i < keyGroups.size(); ++i)
        if (PassesGroup(*e, keyGroups[i]))
            groups[i].push_back(e);
    for (auto& child : children)
        child->AddEntity(e, space);
}

void entitySystem::RefreshEntity(entity* e)
{
    if (!e)
        return;
    for (auto& child : children)
        child->RefreshEntity(e);

    const bool accepted = Accepts(*e);
    const int space = CurrentManagerState() == managerState::Start ? 1 : 0;

    // A key group whose component went away must not keep the entity: its system would
    // walk a missing component. Groups are only ever joined when an entity is offered.
    auto& groups = keyGroupMembers[space];
    for (size_t i = 0; i < groups.size() && i < keyGroups.size(); ++i)
        if (Contains(groups[i], e) && !PassesGroup(*e, keyGroups[i]))
            EraseAll(groups[i], e);

    auto& members = membersBySpace[space];
    if (Contains(members, e))
    {
        if (!accepted)
        {
            RemoveEntity(e, false);
            OnEntityListChanged();
        }
        return;
    }
    if (accepted)
    {
        // Listing comes before the hooks, so that both already find the entity among the members.
        members.push_back(e);
        EntityAdded(e, space);
        OnEntityListChanged();
    }
}

void entitySystem::RemoveEntity(entity* e, bool recurse)
{
    if (recurse)
        for (auto& child : children)
            child->RemoveEntity(e, true);
    // Every listing goes, key groups included: the entity is usually about to be deleted.
    EraseAll(membersBySpace[0], e);
    for (auto& group : keyGroupMembers[0])
        EraseAll(group, e);
}

namespace
{
void EmptyValues(componentMap& map)
{
    for (auto& entry : map)
        entry.second.reset();
}
} // namespace

void entitySystem::componentSlots::Prepare(const std::vector<std::string>& wanted)
{
    // With unchanged keys the nodes and iterators are kept. Old values may remain in them until
    // Fill overwrites every slot.
    if (wanted == keys && slots.size() == keys.size())
        return;
    keys = wanted;
    map.clear();
    slots.clear();
    // The first of a repeated key counts: later ones share its slot.
    for (const auto& key : keys)
        slots.push_back(map.emplace(key, nullptr).first);
}

void entitySystem::componentSlots::Fill(const entity& e)
{
    for (size_t i = 0; i < keys.size(); ++i)
        slots[i]->second = e.GetComponent(keys[i]);
}

void entitySystem::DispatchEntity(entity* e)
{
    // An UpdateEntity further up the stack still holds references to the scratch maps, so a nested
    // dispatch must fill maps of its own.
    if (dispatching)
    {
        componentSlots a, b;
        a.Prepare(requiredComponentsA);
        b.Prepare(requiredComponentsB);
        a.Fill(*e);
        b.Fill(*e);
        UpdateEntity(a.map, b.map);
        return;
    }
    dispatching = true;
    // Outside UpdateEntities nobody has prepared the maps for the current key lists, so a single
    // dispatch does it here.
    if (!prepared)
    {
        scratchA.Prepare(requiredComponentsA);
        scratchB.Prepare(requiredComponentsB);
    }
    scratchA.Fill(*e);
    scratchB.Fill(*e);
    UpdateEntity(scratchA.map, scratchB.map);
    // No component outlives its entity for being listed here.
    EmptyValues(scratchA.map);
    EmptyValues(scratchB.map);
    dispatching = false;
}

void entitySystem::UpdateEntities()
{
    if (!updatesEntities)
        return;
    // An outer pass is still walking activeScratch, and collecting into it again would invalidate
    // that loop.
    if (passing)
    {
        for (entity* e : GetActiveEntities())
            DispatchEntity(e);
        return;
    }
    passing = true;
    // Working on a copy lets an update change memberships without disturbing the loop. An entity
    // removed meanwhile still gets its turn, so it must stay allocated until the pass ends.
    CollectActiveEntities(activeScratch);
    // The keys are looked up once for the whole pass.
    scratchA.Prepare(requiredComponentsA);
    scratchB.Prepare(requiredComponentsB);
    prepared = true;
    for (entity* e : activeScratch)
        DispatchEntity(e);
    prepared = false;
    activeScratch.clear();
    passing = false;
}

void entitySystem::ClearSpace(int space)
{
    if (!ValidSpace(space))
        return;
    membersBySpace[space].clear();
    for (auto& group : keyGroupMembers[space])
        group.clear();
    for (auto& child : children)
        child->ClearSpace(space);
}

void entitySystem::SetRate(uint8_t n)
{
    for (auto& child : children)
        child->SetRate(n);
    rate = n;
    // A rate of 60 gives 16666666 ns, the fraction being cut off; a rate of 0 gives a step of 0
    // instead of a division by zero.
    stepNs = n ? static_cast<int32_t>(1000000000u / n) : 0;
}

void entitySystem::EnableFixedStep()
{
    fixedStep = true;
    for (auto& child : children)
        child->EnableFixedStep();
}

void entitySystem::SetMinRate(uint8_t n)
{
    minRate = n;
    for (auto& child : children)
        child->SetMinRate(n);
}

void entitySystem::AccumulateTime()
{
    // A long gap (a blocking dialog, a long load) must neither wrap the 32-bit
    // accumulator negative nor run backwards: the gap counts from 0 up to INT32_MAX.
    const int64_t now = SteadyClockNs();
    int64_t gap = 0;
    // On overflow `gap` holds a wrapped value whose sign means nothing, so comparing the two
    // readings decides between the largest gap and none.
    if (__builtin_sub_overflow(now, lastTimeNs, &gap) || gap < 0)
        gap = now > lastTimeNs ? std::numeric_limits<int64_t>::max() : 0;
    // Comparing in 64 bits before narrowing keeps the sum in range. With 2000000000 ns accumulated
    // the headroom is 147483647, so a gap of 200000000 pins the total at INT32_MAX.
    const int64_t headroom = int64_t{std::numeric_limits<int32_t>::max()} - elapsedNs;
    elapsedNs = gap >= headroom ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(elapsedNs + gap);
    lastTimeNs = SteadyClockNs();

    if (fixedStep && minRate != 0)
    {
        // The default minRate of 16 caps the accumulator at 62500000 ns, which bounds the catching
        // up after a slow frame.
        const auto cap = static_cast<int32_t>(1000000000u / minRate);
        if (elapsedNs > cap)
            elapsedNs = cap;
    }
}

void entitySystem::SkipTime()
{
    lastTimeNs = SteadyClockNs();
}

std::vector<entity*> entitySystem::GetActiveEntities() const
{
    std::vector<entity*> active;
    CollectActiveEntities(active);
    return active;
}

void entitySystem::CollectActiveEntities(std::vector<entity*>& out) const
{
    out.clear();
    if (ValidSpace(currentSpace))
        out.insert(out.end(), membersBySpace[currentSpace].begin(), membersBySpace[currentSpace].end());
    if (isPaused)
    {
        const auto& overlay = membersBySpace[OverlaySpaceForName(Levels().CurrentOverlay())];
        out.insert(out.end(), overlay.begin(), overlay.end());
    }
}

float entitySystem::DeltaSeconds() const
{
    if (isPaused)
        return 0.0f;
    // A fixed-step system at rate 60 reports about 0.0167 however much time has accumulated.
    return static_cast<float>(fixedStep ? stepNs : elapsedNs) / 1e9f;
}

void entitySystem::AddKeyGroup(keyGroup group)
{
    keyGroups.push_back(std::move(group));
    // Existing lists keep their contents, but entities offered earlier are not tested against the
    // new group.
    for (auto& groups : keyGroupMembers)
        groups.resize(keyGroups.size());
}
