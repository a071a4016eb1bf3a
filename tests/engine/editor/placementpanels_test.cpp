// The transform, parent and physics panels, through scripted ImGui frames.
#include "engine/component/parent/parent.h"
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/component/transform/transform.h"
#include "engine/editor/parentpanel.h"
#include "engine/editor/physicspanel.h"
#include "engine/editor/transformpanel.h"
#include "engine/entitylists.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using imguitest::panelUnderTest;
using transformPanel = panelUnderTest<transformPropertiesGenerator, transform>;
using parentPanel = panelUnderTest<parentPropertiesGenerator, parent>;
using physicsPanel = panelUnderTest<physicsPropertiesGenerator, physics>;

// The level's entity names and space-0 list for one test, put back afterwards.
class levelSpace
{
public:
    // The initializers copy the current globals before the body overwrites them; that order is
    // what makes restoring possible.
    levelSpace(std::vector<std::string> names, std::vector<entity*> entities)
        : savedNames(levelEntityNames), savedList(entityLists[0])
    {
        levelEntityNames = std::move(names);
        entityLists[0] = std::move(entities);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~levelSpace()
    {
        levelEntityNames = savedNames;
        entityLists[0] = savedList;
    }

private:
    std::vector<std::string> savedNames;
    std::vector<entity*> savedList;
};

entity Named(const std::string& name)
{
    entity e;
    e.name = name;
    return e;
}
} // namespace

TEST(TransformPanelTest, RotationIsEditedInDegreesAndStoredInRadians)
{
    transformPanel p;
    // A quarter turn, 90 degrees. Merely drawing the panel converts it to degrees and back, which
    // must not make the value drift.
    p.c->rotation = 1.5707964f;
    ASSERT_TRUE(p.ui.Click("Transform "));
    EXPECT_NEAR(p.c->rotation, 1.5707964f, 1e-7f) << "showing the angle keeps it";
    ASSERT_TRUE(p.ui.Type("Transform Rot", "45"));
    // 45 degrees is a quarter of pi, about 0.7853982 radians.
    EXPECT_FLOAT_EQ(p.c->rotation, 0.7853982f);
    EXPECT_TRUE(p.c->dirty);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(TransformPanelTest, OnlyPlacementEditsCountAsChanges)
{
    struct edit
    {
        const char* what;
        std::vector<imguitest::idPart> item;
        bool changes;
    };
    // The number in a path is the component's index: 2 is z and 1 is y. The radio button has only
    // its label.
    const edit edits[] = {
        {"position z alone", {"Transform Position", 2, ""}, true},
        {"scale y", {"Transform Scale", 1, ""}, true},
        {"screen radio", {"Screen"}, false},
    };
    for (const edit& e : edits)
    {
        SCOPED_TRACE(e.what);
        transformPanel p;
        ASSERT_TRUE(p.ui.Click("Transform "));
        // The clicks that opened the header have already produced answers; clearing them leaves
        // only those of the edit.
        p.answers.clear();
        const transform before = *p.c;
        if (e.changes)
            ASSERT_TRUE(p.ui.Type(e.item, "3"));
        else
            ASSERT_TRUE(p.ui.Click(e.item));
        EXPECT_EQ(p.AnyChange(), e.changes);
        if (e.changes)
            EXPECT_TRUE(p.c->position.z == 3.0f || p.c->scale.y == 3.0f);
        else
        {
            EXPECT_EQ(p.c->coordSystem, coordinateSystem::Screen);
            EXPECT_EQ(p.c->position.x, before.position.x);
        }
    }
}

TEST(ParentPanelTest, ThePickedNameFindsTheFirstEntityOfTheLevelThatBearsIt)
{
    // The entities are declared before levelSpace, so they are destroyed after it and the global
    // list is restored while its pointers are still valid.
    entity lamp = Named("lamp");
    entity door = Named("door");
    // Four names for two entities: entries 0 and 2 share a name, and ghost has no entity at all.
    levelSpace level({"lamp", "door", "lamp", "ghost"}, {&lamp, &door});

    parentPanel p;
    p.c->parentName = "door";
    ASSERT_TRUE(p.ui.Click("Parent"));
    EXPECT_FALSE(p.AnyChange()) << "showing the current parent changes nothing";

    ASSERT_TRUE(p.ui.Pick("Parents", 0, "lamp"));
    EXPECT_EQ(p.c->parentName, "lamp");
    EXPECT_EQ(p.c->parentEntity, &lamp);
    EXPECT_TRUE(p.AnyChange());

    // Answers are cleared so that the change from the first pick does not hide whether the second
    // one counts.
    p.answers.clear();
    // Entry 2 has another index but the same name, and the link is resolved by name, so the parent
    // stays lamp and no change is reported.
    ASSERT_TRUE(p.ui.Pick("Parents", 2, "lamp"));
    EXPECT_FALSE(p.AnyChange()) << "the second lamp is the first one again";
    EXPECT_EQ(p.c->parentEntity, &lamp);

    // The name is taken over although nothing bears it, and the old link to lamp is dropped
    // instead of being kept under the new name.
    ASSERT_TRUE(p.ui.Pick("Parents", 3, "ghost"));
    EXPECT_EQ(p.c->parentName, "ghost");
    EXPECT_EQ(p.c->parentEntity, nullptr) << "no entity bears that name";

    p.answers.clear();
    ASSERT_TRUE(p.ui.Type({"Offset", 1, ""}, "2.5"));
    ASSERT_TRUE(p.ui.Click("Update child relative to parent's position"));
    EXPECT_EQ(p.c->offset.y, 2.5f);
    EXPECT_TRUE(p.c->relativeToParent);
    EXPECT_TRUE(p.AnyChange());

    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_parent");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->parentName, "ghost");
    EXPECT_EQ(reloaded->offset.y, 2.5f);
    EXPECT_TRUE(reloaded->relativeToParent);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(ParentPanelTest, AnUnknownNameOrAnEmptyLevelLeavesTheLinkAlone)
{
    entity lamp = Named("lamp");
    // No names are offered although the entity list still holds lamp, so drawing must not
    // re-resolve or clear the link just because the stored name cannot be found.
    levelSpace level({}, {&lamp});
    parentPanel p;
    p.c->parentName = "elsewhere";
    p.c->parentEntity = &lamp;
    ASSERT_TRUE(p.ui.Click("Parent"));
    p.ui.Frame(2);
    EXPECT_FALSE(p.AnyChange());
    EXPECT_EQ(p.c->parentName, "elsewhere");
    EXPECT_EQ(p.c->parentEntity, &lamp);

    parentPropertiesGenerator panel;
    // Called with no component and outside a frame; the answer has to be false, as nothing was
    // changed.
    EXPECT_FALSE(panel.Generate(nullptr));
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(PhysicsPanelTest, ZeroDensityMakesTheBodyStaticAndADensityBringsTheMassBack)
{
    physicsPanel p;
    ASSERT_TRUE(p.ui.Click("Physics"));
    ASSERT_TRUE(p.ui.Click("Rigid Body"));
    // Taken once the sections are open and reused across the edits, which relies on the panel
    // changing this body in place.
    rigidBody& body = *p.c->rigidBody;
    // Given a spin first, so that the zero expected below shows it was cleared rather than never
    // set.
    body.angularVelocity = 3.0f;
    // At zero density the inverses become 0 as well, not the result of dividing by zero; the body
    // then counts as static.
    ASSERT_TRUE(p.ui.Type("Density:", "0"));
    EXPECT_TRUE(p.c->isStatic);
    for (float v : {body.mass, body.inverseMass, body.inertia, body.inverseInertia, body.angularVelocity})
        EXPECT_EQ(v, 0.0f);

    ASSERT_TRUE(p.ui.Type("Density:", "2"));
    // Area 1 times density 2 gives mass 2, and its inverse is 0.5.
    EXPECT_FLOAT_EQ(body.mass, 2.0f) << "the unit square at density 2";
    EXPECT_FLOAT_EQ(body.inverseMass, 0.5f);
    EXPECT_GT(body.inertia, 0.0f);
    EXPECT_TRUE(p.c->isStatic) << "the static switch stays as it was set";

    // Only this switch clears the flag; the returning mass did not.
    ASSERT_TRUE(p.ui.Click("Set Static:"));
    EXPECT_FALSE(p.c->isStatic);
    EXPECT_FALSE(p.AnyChange()) << "physics edits push no undo step";
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(PhysicsPanelTest, PolarityShowsOnlyTheThreePoles)
{
    struct pole
    {
        int32_t stored;
        int32_t shown;
    };
    // Stored values outside -1 to 1 are written back as 0 just by showing the section: 5 and -7
    // both turn into 0.
    for (const pole c : {pole{-1, -1}, pole{0, 0}, pole{1, 1}, pole{5, 0}, pole{-7, 0}})
    {
        SCOPED_TRACE(c.stored);
        physicsPanel p;
        p.c->rigidBody->magneticPole = c.stored;
        ASSERT_TRUE(p.ui.Click("Physics"));
        ASSERT_TRUE(p.ui.Click("Rigid Body"));
        EXPECT_EQ(p.c->rigidBody->magneticPole, c.shown);
    }
    physicsPanel p;
    ASSERT_TRUE(p.ui.Click("Physics"));
    ASSERT_TRUE(p.ui.Click("Rigid Body"));
    // The entry's index is not the stored value: picking entry 2 stores 1.
    ASSERT_TRUE(p.ui.Pick("Polarity", 2, "+"));
    EXPECT_EQ(p.c->rigidBody->magneticPole, 1);
    ASSERT_TRUE(p.ui.Type("Magnetic Range:", "4"));
    ASSERT_TRUE(p.ui.Click("Y Direction Lock:"));
    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_physics");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->rigidBody->magneticPole, 1);
    EXPECT_EQ(reloaded->rigidBody->magnetRange, 4.0f);
    EXPECT_TRUE(reloaded->rigidBody->yLock);
}

TEST(PhysicsPanelTest, AnotherKindGivesAFreshColliderOfThatKindWithTheSameOwner)
{
    physicsPanel p;
    // Both values differ from a fresh collider's, so anything carried over would show. A kept
    // scale of 4 would give radius 2, half the scale, instead of 0.5.
    p.c->collider->isGhost = true;
    p.c->collider->GetShape().modelTransform.scale = {4, 4, 1, 1};
    ASSERT_TRUE(p.ui.Click("Physics"));
    ASSERT_TRUE(p.ui.Click("Collider"));
    ASSERT_TRUE(p.ui.Pick("ColliderType", 0, "circle"));
    auto* c = dynamic_cast<colliderCircle*>(p.c->collider.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->colliderType, colliderKind::Circle);
    EXPECT_FLOAT_EQ(c->circleShape.scaledRadius, 0.5f);
    EXPECT_FALSE(c->isGhost);
    EXPECT_EQ(c->owner, p.c.get());

    // The mass is checked with the body's section open: pi times 0.5 squared at density 1, about
    // 0.785.
    ASSERT_TRUE(p.ui.Click("Rigid Body"));
    p.ui.Frame();
    EXPECT_NEAR(p.c->rigidBody->mass, 3.1415927f * 0.25f, 1e-5f) << "the mass follows the new shape";

    // This pick replaces the collider that c points to, so c must not be used from here on.
    ASSERT_TRUE(p.ui.Pick("ColliderType", 1, "square"));
    auto* square = dynamic_cast<colliderPolygon*>(p.c->collider.get());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->owner, p.c.get());
    EXPECT_EQ(square->polygonShape.GetVertexCount(), 4u);
    EXPECT_FALSE(p.AnyChange());
}

TEST(PhysicsPanelTest, TheColliderTransformPlacesTheCircleAndReachesTheFile)
{
    physicsPanel p;
    p.c->collider = std::make_shared<colliderCircle>();
    // The collider is made outside the panel, so the test links it to its component itself.
    p.c->collider->owner = p.c.get();
    ASSERT_TRUE(p.ui.Click("Physics"));
    ASSERT_TRUE(p.ui.Click("Collider"));
    // This header sits inside the Collider section and can be found only after that one is open.
    ASSERT_TRUE(p.ui.Click("Collider Transform "));
    ASSERT_TRUE(p.ui.Type({"Collider Transform Position", 0, ""}, "1.5"));
    ASSERT_TRUE(p.ui.Type({"Collider Transform Scale", 0, ""}, "3"));
    ASSERT_TRUE(p.ui.Click("Is Interactable:"));
    auto& circ = dynamic_cast<colliderCircle&>(*p.c->collider).circleShape;
    EXPECT_EQ(circ.offset.x, 1.5f);
    // The radius is half of the x scale: 3 gives 1.5.
    EXPECT_FLOAT_EQ(circ.scaledRadius, 1.5f);

    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_physics");
    ASSERT_TRUE(reloaded);
    auto* back = dynamic_cast<colliderCircle*>(reloaded->collider.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->circleShape.offset.x, 1.5f);
    EXPECT_FLOAT_EQ(back->circleShape.scaledRadius, 1.5f);
    EXPECT_TRUE(back->isInteractableParts);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(PhysicsPanelTest, AMissingBodyOrColliderIsLeftOut)
{
    physicsPanel p;
    // The collider is removed before the first frame, so its section must be missing from the
    // start.
    p.c->collider.reset();
    ASSERT_TRUE(p.ui.Click("Physics"));
    // Shows returns false without reporting a failure, unlike Click, which makes it the way to
    // check that an item is absent.
    ASSERT_FALSE(p.ui.Shows("Collider"));
    ASSERT_TRUE(p.ui.Click("Rigid Body"));
    ASSERT_TRUE(p.ui.Type("Density:", "3")) << "no collider to compute the mass from";
    // Removed while its section is open, so the next frames must cope with a body that vanished
    // between two draws.
    p.c->rigidBody.reset();
    p.ui.Frame(2);
    EXPECT_FALSE(p.ui.Shows("Rigid Body"));
    // The rest of the panel is still drawn without a body or a collider.
    EXPECT_TRUE(p.ui.Shows("Set Static:"));
    EXPECT_FALSE(p.ui.Asserted());
}
