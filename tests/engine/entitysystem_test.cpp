/*
 * Drives one entity system at a time through probe systems that log or count their callbacks,
 * without running the engine. Entities enter a space through AddEntity, are matched against
 * required keys and key groups, and later reach the per-entity update as two maps of components.
 * The remaining tests cover how elapsed time is gathered from a fake clock and turned into a step
 * length. Pause state, current space and level source are globals shared with the systems.
 */
#include "engine/componentkeys.h"
#include "engine/entitysystem.h"
#include "engine/globals.h"
#include "systemprobes.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

using probes::callLog;
using probes::probeSystem;

namespace
{

// The flag lets a component be present and still fail a key that looks at its content.
struct tagComponent : component
{
    explicit tagComponent(bool pass_ = true) : pass(pass_) {}
    std::shared_ptr<component> Clone() const override { return std::make_shared<tagComponent>(pass); }
    bool pass;
};

// Passes only components that say so, as the narrowed keys of particle systems do.
struct passKey : entitySystem::Key
{
    using Key::Key;
    // A missing component arrives as null; the cast then gives null too, and the key fails.
    bool Test(const std::shared_ptr<component>& c) override
    {
        auto* tag = dynamic_cast<tagComponent*>(c.get());
        return tag && tag->pass;
    }
};

// Every component made here passes, so a test that needs a failing one replaces it afterwards.
entity With(std::initializer_list<const char*> keys, const std::string& name = "e")
{
    entity e;
    e.name = name;
    for (const char* key : keys)
        e.SetComponent(key, std::make_shared<tagComponent>());
    return e;
}

// Tests create their systems as locals, so the clock and the log outlive them.
class EntitySystemTest : public ::testing::Test
{
protected:
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    callLog log;
};

} // namespace

TEST_F(EntitySystemTest, MembershipByRequiredKeys)
{
    struct row
    {
        const char* what;
        std::vector<std::string> a, b;
        bool acceptAll;
        std::initializer_list<const char*> has;
        bool member;
    };
    // A bare entity is accepted when nothing is required or when the system accepts all. Otherwise
    // each key of both lists must be present, so having transform and renderer but no button is
    // not enough.
    const row rows[] = {
        {"no keys accepts a bare entity", {}, {}, false, {}, true},
        {"accept-all accepts a bare entity", {}, {ct::parent}, true, {}, true},
        {"one of two B keys is not enough", {}, {ct::parent, ct::transform}, false, {ct::parent}, false},
        {"both B keys", {}, {ct::parent, ct::transform}, false, {ct::parent, ct::transform}, true},
        {"A keys count as well",
         {ct::button, ct::transform},
         {ct::renderer},
         false,
         {ct::transform, ct::renderer},
         false},
        {"A and B complete", {ct::button}, {ct::renderer}, false, {ct::button, ct::renderer}, true},
    };
    for (const auto& r : rows)
    {
        probeSystem system("s", log, r.a, r.b);
        system.acceptAll = r.acceptAll;
        entity e = With(r.has);
        system.AddEntity(&e, 3);
        EXPECT_EQ(system.membersBySpace[3].size(), r.member ? 1u : 0u) << r.what;
        // Adding to space 3 must leave space 0 alone.
        EXPECT_TRUE(system.membersBySpace[0].empty()) << r.what;
    }
}

// A key group collects entities even when the system itself does not accept them as members. Each
// child system applies its own required keys.
TEST_F(EntitySystemTest, KeyGroupsAreTestedApartFromMembershipAndReachChildren)
{
    probeSystem system("s", log, {}, {ct::sound});
    // Group 0 needs a transform and a physics component that passes; group 1 needs only the
    // transform. Hence "rejected" appears in group 1 alone.
    system.AddKeyGroup(
        {std::make_shared<entitySystem::Key>(ct::transform), std::make_shared<passKey>(ct::physics)});
    system.AddKeyGroup({std::make_shared<entitySystem::Key>(ct::transform)});
    auto* child = system.AddChild(std::make_unique<probeSystem>("child", log, std::vector<std::string>{},
                                                                std::vector<std::string>{ct::transform}));

    entity body = With({ct::transform, ct::physics}, "body");
    entity rejected = With({ct::transform}, "rejected");
    rejected.SetComponent(ct::physics, std::make_shared<tagComponent>(false));

    system.AddEntity(&body, 0);
    system.AddEntity(&rejected, 0);
    // Callers have to avoid repeats themselves: body is now listed twice in both groups and in the
    // child.
    system.AddEntity(&body, 0); // no duplicate check

    EXPECT_TRUE(system.membersBySpace[0].empty()); // neither has "ct_sound"
    EXPECT_EQ(system.keyGroupMembers[0][0], (std::vector<entity*>{&body, &body}));
    EXPECT_EQ(system.keyGroupMembers[0][1], (std::vector<entity*>{&body, &rejected, &body}));
    EXPECT_EQ(child->membersBySpace[0], (std::vector<entity*>{&body, &rejected, &body}));
    // The groups exist in every space, including those no entity was added to.
    for (const auto& groups : system.keyGroupMembers)
        EXPECT_EQ(groups.size(), 2u);
}

// Refreshing compares an entity's present components with its membership, adds or drops it
// accordingly, and notifies only on a change.
TEST_F(EntitySystemTest, RefreshAddsAndDropsWithOneNotificationEach)
{
    probeSystem system("s", log, {}, {ct::parent, ct::transform});
    auto* child = system.AddChild(std::make_unique<probeSystem>("child", log, std::vector<std::string>{},
                                                                std::vector<std::string>{ct::parent}));
    entity e = With({ct::parent}, "kid");
    system.AddEntity(&e, 0);
    ASSERT_TRUE(system.membersBySpace[0].empty());
    ASSERT_EQ(child->membersBySpace[0].size(), 1u);

    e.SetComponent(ct::transform, std::make_shared<tagComponent>());
    system.RefreshEntity(&e);
    // The log below would hold a second pair of lines if this call added the entity again.
    system.RefreshEntity(&e); // already a member: nothing more
    EXPECT_EQ(system.membersBySpace[0], std::vector<entity*>{&e});
    // The log has not been cleared since the start, so this also shows that AddEntity notifies
    // nobody. The child is silent because the entity was already its member.
    EXPECT_EQ(log, (callLog{"s.EntityAdded kid 0", "s.OnEntityListChanged"}));

    log.clear();
    // Both systems require this key, so one refresh of the parent system must drop the entity from
    // both.
    e.RemoveComponent(ct::parent);
    system.RefreshEntity(&e);
    // Children first, then the parent.
    EXPECT_EQ(log, (callLog{"child.OnEntityListChanged", "s.OnEntityListChanged"}));
    EXPECT_TRUE(system.membersBySpace[0].empty());
    EXPECT_TRUE(child->membersBySpace[0].empty());
}

// Which space a refresh works on depends on the manager's state: space 1 during Start and space 0
// during Loading.
TEST_F(EntitySystemTest, RefreshWorksOnSpaceOneWhileTheManagerStarts)
{
    std::atomic<managerState> state{managerState::Start};
    SetManagerStateSource(&state);
    probeSystem system("s", log, {}, {ct::mailbox});
    entity e = With({ct::mailbox}, "player");
    system.RefreshEntity(&e);
    EXPECT_EQ(system.membersBySpace[1], std::vector<entity*>{&e});
    EXPECT_TRUE(system.membersBySpace[0].empty());

    state = managerState::Loading;
    // The listing in space 1 does not count as membership here, so the entity is added to space 0
    // too.
    system.RefreshEntity(&e);
    EXPECT_EQ(system.membersBySpace[0], std::vector<entity*>{&e});
    // The source points at a local variable, so it must be withdrawn before the test returns.
    SetManagerStateSource(nullptr);
}

// The second argument decides whether children are included. Removal covers the key groups as well
// as the member list, but only in space 0.
TEST_F(EntitySystemTest, RemovalLeavesNoListingInSpaceZeroKeyGroups)
{
    probeSystem system("s", log);
    system.AddKeyGroup({std::make_shared<entitySystem::Key>(ct::transform)});
    auto* child = system.AddChild(std::make_unique<probeSystem>("child", log));
    entity a = With({ct::transform}, "a");
    entity b = With({ct::transform}, "b");
    entity overlay = With({ct::transform}, "overlay");
    for (entity* e : {&a, &b})
        system.AddEntity(e, 0);
    system.AddEntity(&overlay, 2);

    system.RemoveEntity(&overlay, true); // only space 0 is touched
    system.RemoveEntity(&a, false);
    EXPECT_EQ(system.membersBySpace[0], std::vector<entity*>{&b});
    EXPECT_EQ(system.keyGroupMembers[0][0], std::vector<entity*>{&b});
    EXPECT_EQ(system.membersBySpace[2], std::vector<entity*>{&overlay});
    // Removing "a" without children leaves it listed in the child, where it is still found after
    // "b" is removed from both.
    EXPECT_EQ(child->membersBySpace[0].size(), 2u); // not recursed

    system.RemoveEntity(&b, true);
    EXPECT_TRUE(system.keyGroupMembers[0][0].empty());
    EXPECT_EQ(child->membersBySpace[0], std::vector<entity*>{&a});
}

// For key groups a refresh works in one direction. The first entity loses its physics and is
// dropped, while "late" gains physics and now qualifies but stays out, since a refresh adds no
// group members.
TEST_F(EntitySystemTest, RefreshDropsKeyGroupMembersThatNoLongerQualifyButAddsNone)
{
    probeSystem system("s", log);
    system.AddKeyGroup(
        {std::make_shared<entitySystem::Key>(ct::transform), std::make_shared<passKey>(ct::physics)});
    entity e = With({ct::transform, ct::physics}, "e");
    entity late = With({ct::transform}, "late");
    system.AddEntity(&e, 0);
    system.AddEntity(&late, 0);
    ASSERT_EQ(system.keyGroupMembers[0][0], std::vector<entity*>{&e});

    e.RemoveComponent(ct::physics);
    late.SetComponent(ct::physics, std::make_shared<tagComponent>());
    system.RefreshEntity(&e);
    system.RefreshEntity(&late);
    EXPECT_TRUE(system.keyGroupMembers[0][0].empty());
    EXPECT_EQ(system.membersBySpace[0].size(), 2u); // no keys: both stay members
}

// An update may look up any key it asked for without checking that the entry exists, but has to
// check the pointer. Renderer is asked for twice and gives one entry.
TEST_F(EntitySystemTest, DispatchBuildsBothMapsWithEmptyEntriesForMissingKeys)
{
    probeSystem system("s", log, {ct::button, ct::transform}, {ct::renderer, ct::renderer});
    // Accepting all is what makes missing components possible in an update; the button is absent
    // here.
    system.acceptAll = true;
    entity e = With({ct::transform, ct::renderer});
    system.DispatchEntity(&e);
    ASSERT_EQ(system.lastA.size(), 2u);
    EXPECT_EQ(system.lastA.at(ct::button), nullptr);
    EXPECT_EQ(system.lastA.at(ct::transform), e.GetComponent(ct::transform));
    ASSERT_EQ(system.lastB.size(), 1u);
    EXPECT_EQ(system.lastB.at(ct::renderer), e.GetComponent(ct::renderer));
}

// The maps of a pass are kept from entity to entity and from pass to pass: each entity
// must still see exactly its own components under the keys asked for now, a pass run
// from within a pass must not disturb the outer one, and nothing may stay held after it.
TEST_F(EntitySystemTest, EachEntityOfAPassSeesItsOwnComponentsAndNoneIsHeldAfter)
{
    // Writes down each map entry it is given and, once, starts a whole pass from within an update.
    struct recording : probeSystem
    {
        using probeSystem::probeSystem;
        std::vector<std::vector<std::pair<std::string, component*>>> seen;
        bool nest = false;
        void UpdateEntity(const componentMap& a, const componentMap& b) override
        {
            std::vector<std::pair<std::string, component*>> got;
            for (const componentMap* map : {&a, &b})
                for (const auto& [key, value] : *map)
                    got.emplace_back(key, value.get());
            // Only raw pointers are kept, so this record adds nothing to the use counts checked
            // later.
            seen.push_back(got);
            // The flag is cleared before the inner pass starts, which stops the nesting at one
            // level.
            if (std::exchange(nest, false))
                UpdateEntities();
        }
    } system("s", log, {ct::button}, {ct::transform, ct::renderer});
    system.acceptAll = true;
    entity first = With({ct::transform, ct::renderer}, "first");
    entity second = With({ct::transform, ct::button}, "second");
    system.AddEntity(&first, 0);
    system.AddEntity(&second, 0);
    component* t1 = first.FindComponent(ct::transform);
    component* r1 = first.FindComponent(ct::renderer);
    component* t2 = second.FindComponent(ct::transform);
    component* b2 = second.FindComponent(ct::button);
    using seenEntity = std::vector<std::pair<std::string, component*>>;
    // Keys come sorted within each map, so renderer precedes transform although it was requested
    // after it. Keys of the first list come before those of the second.
    const seenEntity ofFirst = {{ct::button, nullptr}, {ct::renderer, r1}, {ct::transform, t1}};
    const seenEntity ofSecond = {{ct::button, b2}, {ct::renderer, nullptr}, {ct::transform, t2}};

    system.nest = true;
    system.UpdateEntities();
    // The outer pass sees the first entity, the inner pass then sees both, and the outer one
    // continues with the second. If the two shared their maps, the fourth entry would be at risk.
    EXPECT_EQ(system.seen, (std::vector<seenEntity>{ofFirst, ofFirst, ofSecond, ofSecond}));
    for (const entity* e : {&first, &second})
        for (const std::string& key : e->GetComponentTypes())
            EXPECT_EQ(e->components.at(key).use_count(), 1) << e->name << " " << key;

    // Other keys from the next pass on.
    system.seen.clear();
    // Renderer and transform must vanish from the maps instead of lingering as empty entries, and
    // the repeated button still gives a single one.
    system.requiredComponentsA = {};
    system.requiredComponentsB = {ct::button, ct::button};
    system.UpdateEntities();
    EXPECT_EQ(system.seen, (std::vector<seenEntity>{{{ct::button, nullptr}}, {{ct::button, b2}}}));
}

// While paused, the overlay's members are appended after those of the current space, so they come
// later in the list. Unpaused, the overlay name has no effect.
TEST_F(EntitySystemTest, ActiveEntitiesAddTheOverlayInFrontWhilePaused)
{
    auto levels = std::make_shared<probes::scriptedLevels>();
    SetLevelSource(levels);
    probeSystem system("s", log);
    entity level = With({}, "level"), loading = With({}, "loading");
    entity pause = With({}, "pause"), confirm = With({}, "confirm");
    system.AddEntity(&level, 0);
    system.AddEntity(&loading, 1);
    system.AddEntity(&pause, 2);
    system.AddEntity(&confirm, 4);

    struct row
    {
        bool paused;
        int space;
        const char* overlay;
        std::vector<entity*> active;
    };
    // "ConfirmDA" selects space 4 and every other name in the table selects space 2, including one
    // that is not known. The third row shows that the first part follows the current space.
    const row rows[] = {
        {false, 0, "ConfirmDA", {&level}},
        {true, 0, "ConfirmDA", {&level, &confirm}},
        {true, 1, "ConfirmDA", {&loading, &confirm}},
        {true, 0, "Pause", {&level, &pause}},
        {true, 0, "Load", {&level, &pause}},
        {true, 0, "something else", {&level, &pause}},
    };
    for (const auto& r : rows)
    {
        isPaused = r.paused;
        currentSpace = r.space;
        levels->overlay = r.overlay;
        EXPECT_EQ(system.GetActiveEntities(), r.active) << r.overlay << " paused " << r.paused;
    }
}

// Growing the member list while it is being walked could invalidate iterators, so a pass must not
// walk the live list.
TEST_F(EntitySystemTest, ThePassWorksOnOneCopyOfTheActiveEntities)
{
    // A member added during the pass waits for the next pass.
    struct growing : probeSystem
    {
        using probeSystem::probeSystem;
        entity* extra = nullptr;
        void UpdateEntity(const componentMap& a, const componentMap& b) override
        {
            probeSystem::UpdateEntity(a, b);
            // The pointer is emptied as it is used, so the second entity is added once only.
            if (extra)
                AddEntity(std::exchange(extra, nullptr), 0);
        }
    } system("s", log);
    entity first = With({}, "first"), second = With({}, "second");
    system.AddEntity(&first, 0);
    system.extra = &second;
    system.UpdateEntities();
    EXPECT_EQ(system.entityUpdates, 1);
    system.UpdateEntities();
    // One update from the first pass plus two from the second.
    EXPECT_EQ(system.entityUpdates, 3);
}

// The flag is read at each pass, so it can be switched while the entity stays a member.
TEST_F(EntitySystemTest, ASystemWithoutAPerEntityUpdateIsNotWalked)
{
    probeSystem system("s", log);
    entity e = With({}, "e");
    system.AddEntity(&e, 0);
    system.updatesEntities = false;
    system.UpdateEntities();
    EXPECT_EQ(system.entityUpdates, 0);
    system.updatesEntities = true;
    system.UpdateEntities();
    EXPECT_EQ(system.entityUpdates, 1);
}

// Set-up may add members to the very space being initialised. Only those present at the start are
// set up, so the 128 entries added here cause no further calls.
TEST_F(EntitySystemTest, InitSpaceSetsUpEachMemberOnceEvenWhenSetUpGrowsTheList)
{
    struct selfRefreshing : probeSystem
    {
        using probeSystem::probeSystem;
        void SetupEntity(entity* e) override
        {
            probeSystem::SetupEntity(e);
            // An index or iterator into the live list would be followed into the new entries or
            // into freed memory.
            for (int i = 0; i < 64; ++i) // forces the member list to reallocate
                AddEntity(e, 5);
        }
    } system("s", log);
    entity a = With({}, "a"), b = With({}, "b");
    system.AddEntity(&a, 5);
    system.AddEntity(&b, 5);
    system.InitSpace(5);
    EXPECT_EQ(log, (callLog{"s.InitSpace 5 seen 0", "s.SetupEntity a", "s.SetupEntity b"}));
}

// Clearing empties the lists but keeps one slot per key group, so entities added later still find
// their group under the same index.
TEST_F(EntitySystemTest, ClearSpaceEmptiesListsHereAndInChildrenAndKeepsTheGroups)
{
    probeSystem system("s", log);
    system.AddKeyGroup({std::make_shared<entitySystem::Key>(ct::transform)});
    auto* child = system.AddChild(std::make_unique<probeSystem>("child", log));
    entity a = With({ct::transform}), b = With({ct::transform});
    system.AddEntity(&a, 0);
    system.AddEntity(&b, 3);
    system.ClearSpace(0);
    EXPECT_TRUE(system.membersBySpace[0].empty());
    EXPECT_TRUE(child->membersBySpace[0].empty());
    EXPECT_EQ(system.keyGroupMembers[0].size(), 1u);
    EXPECT_TRUE(system.keyGroupMembers[0][0].empty());
    // Other spaces keep their members.
    EXPECT_EQ(system.membersBySpace[3].size(), 1u);
}

// The step is a billion nanoseconds divided by the rate, with the fraction dropped: 60 gives
// 16,666,666 and not 16,666,667. Setting a rate passes it on to the children.
TEST_F(EntitySystemTest, StepLengthsOfRates)
{
    const std::pair<uint8_t, int32_t> rows[] = {
        {60, 16'666'666}, {120, 8'333'333}, {1, 1'000'000'000}, {255, 3'921'568}};
    for (auto [n, step] : rows)
    {
        probeSystem system("s", log);
        auto* child = system.AddChild(std::make_unique<probeSystem>("child", log));
        system.SetRate(n);
        EXPECT_EQ(system.stepNs, step) << int(n);
        EXPECT_EQ(child->stepNs, step) << int(n);
        EXPECT_EQ(child->rate, n);
    }
}

// For a fixed step, the longest time taken in at once is a second divided by the minimum rate: 16
// allows 62.5 ms, so a gap of 100 ms is cut to that, while 10 ms passes whole. A minimum rate of 0
// means no cap.
TEST_F(EntitySystemTest, AccumulatedTimeIsCappedOnlyForFixedStep)
{
    struct row
    {
        bool fixed;
        uint8_t minRate;
        int64_t gap;
        int32_t elapsed;
    };
    const row rows[] = {
        {true, 16, 100'000'000, 62'500'000},   {true, 30, 100'000'000, 33'333'333},
        {true, 16, 10'000'000, 10'000'000},    {true, 0, 100'000'000, 100'000'000},
        {false, 16, 100'000'000, 100'000'000},
    };
    for (const auto& r : rows)
    {
        probeSystem system("s", log);
        system.SetRate(60);
        if (r.fixed)
            system.EnableFixedStep();
        system.SetMinRate(r.minRate);
        clock.Advance(r.gap);
        system.AccumulateTime();
        // The rate is cast because an eight-bit integer would be printed as a character.
        EXPECT_EQ(system.elapsedNs, r.elapsed) << r.fixed << " " << int(r.minRate);
    }
}

// Elapsed time is a signed 32-bit count of nanoseconds, which ends at about 2.147 seconds. Longer
// gaps must stop at that limit, since wrapping would turn them negative.
TEST_F(EntitySystemTest, LongOrBackwardGapsNeverMakeTheStepNegative)
{
    probeSystem variable("variable", log);
    probeSystem fixed("fixed", log);
    fixed.SetRate(60);
    fixed.EnableFixedStep();

    clock.Advance(2'200'000'000); // beyond the signed 32-bit range
    variable.AccumulateTime();
    fixed.AccumulateTime();
    EXPECT_EQ(variable.elapsedNs, INT32_MAX);
    EXPECT_GT(variable.DeltaSeconds(), 2.1f);
    // No minimum rate was set, so this is the cap of the default, which equals that of rate 16.
    EXPECT_EQ(fixed.elapsedNs, 62'500'000);

    // The sum is already at the limit before this gap, so the addition itself has to saturate, not
    // just the gap.
    clock.Advance(5'000'000'000); // saturates instead of wrapping
    variable.AccumulateTime();
    EXPECT_EQ(variable.elapsedNs, INT32_MAX);

    variable.elapsedNs = 0;
    // The earlier reading still becomes the new reference. That is why the following advance
    // counts as its full 3 ms and not as the 2 ms beyond the highest reading so far.
    clock.Advance(-1'000'000); // a clock that steps back adds nothing
    variable.AccumulateTime();
    EXPECT_EQ(variable.elapsedNs, 0);
    clock.Advance(3'000'000);
    variable.AccumulateTime();
    EXPECT_EQ(variable.elapsedNs, 3'000'000);
}

// Skipping moves the reference to the current reading without adding time, so 40 ms are dropped
// and only the following 1 ms counts.
TEST_F(EntitySystemTest, SkippedTimeIsNotAccumulated)
{
    probeSystem system("s", log);
    clock.Advance(40'000'000);
    system.SkipTime();
    clock.Advance(1'000'000);
    system.AccumulateTime();
    EXPECT_EQ(system.elapsedNs, 1'000'000);
}

// A fixed system reports its step whatever has gathered: 8,333,333 ns at rate 120, although 20 ms
// are waiting. A variable one reports the gathered 17 ms and ignores the step of its rate. Paused,
// both report zero.
TEST_F(EntitySystemTest, DeltaSeconds)
{
    probeSystem fixed("fixed", log);
    fixed.SetRate(120);
    fixed.EnableFixedStep();
    fixed.elapsedNs = 20'000'000;
    probeSystem variable("variable", log);
    variable.SetRate(60);
    variable.elapsedNs = 17'000'000;

    EXPECT_FLOAT_EQ(fixed.DeltaSeconds(), 0.008333333f);
    EXPECT_FLOAT_EQ(variable.DeltaSeconds(), 0.017f);
    isPaused = true;
    EXPECT_EQ(fixed.DeltaSeconds(), 0.0f);
    EXPECT_EQ(variable.DeltaSeconds(), 0.0f);
}
