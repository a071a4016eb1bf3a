/*
 * Checks how children find their parent entity by name and then follow its position. Set-up
 * through InitSpace or SetupEntity resolves parentName to a parentEntity pointer, and only in
 * certain manager states; ticks then use that pointer to place the child. The tests therefore
 * switch the shared state to a loading one, set up, and switch back before ticking. The last test
 * runs the same path through a real systemManager with a level read from files.
 */
#include "engine/component/parent/parent.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/systems/parentingsystem.h"
#include "engine/windowglobals.h"
#include "tests/engine/leveltestsupport.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

class ParentingSystemTest : public ::testing::Test
{
protected:
    leveltest::gameDataTree tree;
    parentingSystem system;
    // Code that asks for the manager's state reads this variable, which lets a test choose the
    // state without running a manager.
    std::atomic<managerState> state{managerState::Running};

    ParentingSystemTest() { SetManagerStateSource(&state); }
    // The registered pointer leads into this fixture, so it has to be withdrawn before the fixture
    // is gone.
    ~ParentingSystemTest() override { SetManagerStateSource(nullptr); }

    // An entity of the space with a transform at `pos` (none when `placed` is false).
    entity* Add(const std::string& name, int space, vector4 pos = {}, bool placed = true)
    {
        auto* e = new entity();
        e->name = name;
        if (placed)
        {
            auto t = std::make_shared<transform>();
            t->position = pos;
            e->SetComponent(ct::transform, t);
        }
        // The entity goes both into the space's list, where parents are searched by name, and to
        // the system under test.
        AddEntityToSpace(e, space);
        system.AddEntity(e, space);
        return e;
    }

    // A child following `parentName` with the offset.
    entity* Child(const std::string& name, int space, const std::string& parentName, vector4 offset,
                  bool relative = true, vector4 pos = {})
    {
        // Only the name is filled in. The pointer to the parent has to come from a later set-up or
        // be assigned by the test.
        auto link = std::make_shared<parent>();
        link->parentName = parentName;
        link->offset = offset;
        link->relativeToParent = relative;
        auto* e = new entity();
        e->name = name;
        auto t = std::make_shared<transform>();
        t->position = pos;
        e->SetComponent(ct::transform, t);
        e->SetComponent(ct::parent, link);
        AddEntityToSpace(e, space);
        system.AddEntity(e, space);
        return e;
    }

    // Both helpers dereference what they get: Link needs an entity made by Child or loaded with a
    // parent component, and Place fails on one added with `placed` false.
    static parent& Link(entity* e) { return *e->Get<parent>(ct::parent); }
    static transform& Place(entity* e) { return *e->Get<transform>(ct::transform); }

    // Runs one iteration without any set-up, so links must be resolved beforehand.
    void Tick()
    {
        system.Update();
        system.UpdateEntities();
        system.PostUpdate();
    }
};

} // namespace

TEST_F(ParentingSystemTest, RegistrationAndClock)
{
    EXPECT_TRUE(system.requiredComponentsA.empty());
    EXPECT_EQ(system.requiredComponentsB, (std::vector<std::string>{ct::parent, ct::transform}));
    EXPECT_TRUE(system.pausable);
    EXPECT_EQ(system.rate, 0);
    EXPECT_FALSE(system.fixedStep);
}

TEST_F(ParentingSystemTest, AChildTakesTheParentsPositionPlusItsOffset)
{
    entity* anchor = Add("anchor", 0, {5, 5, 3, 9});
    entity* child = Child("kid", 0, "anchor", {2, 1, 4, 4}, true, {0, 0, 8, 1});
    Place(child).rotation = 0.75f;
    Place(child).scale = {2, 3, 1, 1};
    // Links are resolved while loading, not while running, so the state has to change before
    // InitSpace.
    state = managerState::Loading;
    system.InitSpace(0);
    ASSERT_EQ(Link(child).parentEntity, anchor);

    state = managerState::Running;
    // Cleared so that the flag found set below must come from the tick.
    Place(child).dirty = false;
    Tick();
    const transform& t = Place(child);
    // x is 5 + 2 and y is 5 + 1. Plain addition would also give z 7 and w 13, but both come out as
    // 0.
    EXPECT_EQ(t.position.x, 7.0f);
    EXPECT_EQ(t.position.y, 6.0f);
    EXPECT_EQ(t.position.z, 0.0f); // whatever its own z and the offset's
    EXPECT_EQ(t.position.w, 0.0f);
    EXPECT_EQ(t.rotation, 0.75f);
    EXPECT_EQ(t.scale.y, 3.0f);
    EXPECT_TRUE(t.dirty);

    // It follows the parent's moves.
    Place(anchor).SetPosition({-1, 0, 0, 0});
    Tick();
    // The offset is added to the parent's new position, not to the child's last one: -1 + 2 and 0
    // + 1.
    EXPECT_EQ(t.position.x, 1.0f);
    EXPECT_EQ(t.position.y, 1.0f);
}

TEST_F(ParentingSystemTest, ChildrenThatStayWhereTheyAre)
{
    // Four reasons not to move: the link is not relative, no entity has the name, the name is
    // empty, or the parent has no transform. The first and last still get a parentEntity, so a
    // resolved link alone does not move a child.
    Add("anchor", 0, {5, 5, 0, 0});
    Add("bare", 0, {}, false);
    entity* still = Child("still", 0, "anchor", {2, 1, 0, 0}, false, {1, 1, 1, 1});
    entity* orphan = Child("orphan", 0, "nobody", {2, 1, 0, 0}, true, {1, 1, 1, 1});
    entity* unnamed = Child("unnamed", 0, "", {2, 1, 0, 0}, true, {1, 1, 1, 1});
    entity* onBare = Child("onBare", 0, "bare", {2, 1, 0, 0}, true, {1, 1, 1, 1});
    state = managerState::Loading;
    system.InitSpace(0);
    EXPECT_NE(Link(still).parentEntity, nullptr);
    EXPECT_EQ(Link(orphan).parentEntity, nullptr);
    EXPECT_EQ(Link(unnamed).parentEntity, nullptr);
    EXPECT_NE(Link(onBare).parentEntity, nullptr);

    state = managerState::Running;
    Tick();
    for (entity* e : {still, orphan, unnamed, onBare})
    {
        EXPECT_EQ(Place(e).position.x, 1.0f) << e->name;
        // z is checked too because following would set it to 0, even if x happened to stay the
        // same.
        EXPECT_EQ(Place(e).position.z, 1.0f) << e->name;
    }
}

TEST_F(ParentingSystemTest, TheParentIsFoundInTheSpaceTheStateNames)
{
    entity* loadingTwin = Add("twin", 1, {1, 0, 0, 0});
    Add("twin", 1, {2, 0, 0, 0});
    entity* levelTwin = Add("twin", 0, {3, 0, 0, 0});
    Add("menuAnchor", 4, {4, 0, 0, 0});
    entity* overlayChild = Child("overlayKid", 4, "twin", {});
    // Its parent sits in the same space 4, which makes it the case that tells a search of space 1
    // from a search of the child's own space.
    entity* sameOverlay = Child("sameOverlay", 4, "menuAnchor", {});
    entity* levelChild = Child("levelKid", 0, "twin", {});

    // Overlay set-up at start looks in space 1, even for a parent of the same overlay;
    // of two equal names the first listed wins.
    state = managerState::Start;
    system.InitSpace(4);
    EXPECT_EQ(Link(overlayChild).parentEntity, loadingTwin);
    EXPECT_EQ(Link(sameOverlay).parentEntity, nullptr);

    // A level set-up looks in space 0.
    state = managerState::Loading;
    system.InitSpace(0);
    EXPECT_EQ(Link(levelChild).parentEntity, levelTwin);

    // At any other time set-up leaves links alone.
    for (managerState s : {managerState::Running, managerState::LevelChangeRequested})
    {
        state = s;
        // Cleared by hand, since the level set-up above has already filled it. "twin" still exists
        // in space 0, so only the state can keep the link empty.
        Link(levelChild).parentEntity = nullptr;
        system.SetupEntity(levelChild);
        EXPECT_EQ(Link(levelChild).parentEntity, nullptr);
    }
}

TEST_F(ParentingSystemTest, ADeletedParentIsLetGo)
{
    entity* anchor = Add("anchor", 1, {5, 5, 0, 0});
    entity* child = Child("kid", 0, "anchor", {1, 1, 0, 0});
    // Assigned directly: the state is Running, in which set-up would not resolve it, and the
    // parent is in another space than the child.
    Link(child).parentEntity = anchor;

    // Deleted behind the loader's back (as an editor deletion would): the child is not
    // moved through the stale link and drops it, keeping the name.
    entityLists[1].clear();
    delete anchor;
    Place(child).SetPosition({9, 9, 9, 9});
    Tick();
    // Following the old parent would have given 5 + 1 = 6.
    EXPECT_EQ(Place(child).position.x, 9.0f);
    EXPECT_EQ(Link(child).parentEntity, nullptr);
    EXPECT_EQ(Link(child).parentName, "anchor");

    // Deleted with its space: the link is cleared before the entity goes.
    entity* second = Add("second", 2, {5, 5, 0, 0});
    Link(child).parentEntity = second;
    DeleteEntitiesOfSpace(2);
    // Checked before the tick, so the deletion itself must have cleared the link; in the first
    // case the tick did.
    EXPECT_EQ(Link(child).parentEntity, nullptr);
    Tick();
    EXPECT_EQ(Place(child).position.x, 9.0f);
}

TEST_F(ParentingSystemTest, ALevelFromFilesFollowsThroughTheManager)
{
    tree.Standard({"SplashScreen"});
    tree.Write("GameData/Ents/Follower.json", R"({"name": "follower", "archetype": "Follower",
        "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0}},
        "ct_parent": {"parent": "none", "offset": {"x": 2, "y": 1, "z": 0, "w": 0}, "relativeToParent": true}})");
    tree.Write(
        "GameData/Levels/SplashScreen/anchor.json",
        R"({"name": "anchor", "archetype": "Nowhere", "ct_transform": {"pos": {"x": 5, "y": 5, "z": 3}}})");
    // The kid's file replaces the archetype's parent "none" with "anchor" and gives no transform,
    // which it takes from the archetype.
    tree.Write("GameData/Levels/SplashScreen/kid.json", R"({"name": "kid", "archetype": "Follower",
        "ct_parent": {"parent": "anchor", "offset": {"x": 2, "y": 1, "z": 0, "w": 0}, "relativeToParent": true}})");
    SetDisplayFrequencySource([] { return 60; });
    {
        // The inner scope destroys the manager before the display frequency source is reset below.
        systemManager manager(false);
        manager.Update(); // overlays, then the level, set up while Loading
        manager.Update(); // one loop iteration
        entity* kid = FindEntityByName("kid", 0);
        ASSERT_NE(kid, nullptr);
        EXPECT_EQ(Link(kid).parentEntity, FindEntityByName("anchor", 0));
        EXPECT_EQ(Place(kid).position.x, 7.0f);
        EXPECT_EQ(Place(kid).position.y, 6.0f);
        EXPECT_EQ(Place(kid).position.z, 0.0f);
        EXPECT_TRUE(tree.boxes.empty());

        // Paused: children do not follow.
        Place(FindEntityByName("anchor", 0)).SetPosition({0, 0, 0, 0});
        isPaused = true;
        manager.Update();
        // The anchor is already at 0, so a child that followed would be at 2; it gets there in the
        // first update after the pause.
        EXPECT_EQ(Place(kid).position.x, 7.0f);
        isPaused = false;
        manager.Update();
        EXPECT_EQ(Place(kid).position.x, 2.0f);
        manager.Shutdown();
    }
    SetDisplayFrequencySource({});
}
