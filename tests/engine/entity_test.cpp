/*
 * Checks an entity as a set of shared components under string keys, and the archetype factory as a
 * cache of template entities. Plain copies of an entity share its components, while copying
 * components, pulling from and pushing to an archetype all make clones. Behaviours carry a pointer
 * back to their entity, so the tests check that owner each time a bundle is stored or cloned. The
 * factory is shared by the whole process, so each test registers or looks up names of its own.
 */
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"
#include "engine/entarchetypefactory.h"
#include "engine/entity.h"

#include <gtest/gtest.h>

namespace
{

// Clone keeps the value, so a clone is told from the original by its address and from other
// components by its number.
struct tagComponent : component
{
    explicit tagComponent(int v = 0) : value(v) {}
    std::shared_ptr<component> Clone() const override { return std::make_shared<tagComponent>(value); }
    int value;
};

// Clone sets no owner itself; a cloned behaviour is pointed at its new entity when the bundle is
// stored there.
struct probeBehavior : behavior
{
    std::shared_ptr<behavior> Clone() const override { return std::make_shared<probeBehavior>(*this); }
};

// Two behaviours under the separate types 1 and 4 show that ownership reaches every entry and not
// just the first.
std::shared_ptr<behaviorBundle> BundleOfTwo()
{
    auto bundle = std::make_shared<behaviorBundle>();
    bundle->behaviors[1] = std::make_shared<probeBehavior>();
    bundle->behaviors[4] = std::make_shared<probeBehavior>();
    return bundle;
}

// Gives -1 where nothing is found, a value no test stores.
int ValueOf(const entity& e, const char* key)
{
    auto* t = e.Get<tagComponent>(key);
    return t ? t->value : -1;
}

} // namespace

TEST(Entity, DefaultsAndLookupsThatNeverInsert)
{
    entity e;
    EXPECT_EQ(e.name, "NO ENTITY NAME GIVEN");
    EXPECT_TRUE(e.archetype.empty());
    EXPECT_EQ(e.GetComponent(ct::physics), nullptr);
    EXPECT_EQ(e.FindComponent(ct::physics), nullptr);
    // Comes after the lookups on purpose: a lookup that inserted an empty entry would make this
    // list non-empty.
    EXPECT_TRUE(e.GetComponentTypes().empty());
    EXPECT_EQ(e.RemoveComponent(ct::physics), 0u);
}

// The keys are set in another order than they are listed. A key that is a prefix of another comes
// first, so "ct_animation" precedes "ct_animationSfx".
TEST(Entity, KeysAreListedByteWise)
{
    entity e;
    for (const char* key : {ct::transform, ct::behaviorBundle, ct::animation, ct::animationSfx, ct::cameraWeight})
        e.SetComponent(key, std::make_shared<tagComponent>());
    EXPECT_EQ(e.GetComponentTypes(), (std::vector<std::string>{"ct_animation", "ct_animationSfx",
                                                               "ct_behavior_bundle", "ct_cameraWeight",
                                                               "ct_transform"}));
}

TEST(Entity, SetComponentReplacesAndTheOldObjectLivesOnlyWhileShared)
{
    entity e;
    auto first = std::make_shared<tagComponent>(1);
    std::weak_ptr<component> firstWatch = first;
    e.SetComponent(ct::button, first);
    // Leaves the entity as the only owner, so the replacement below must destroy the old
    // component.
    first.reset();
    e.SetComponent(ct::button, std::make_shared<tagComponent>(2));
    EXPECT_EQ(ValueOf(e, ct::button), 2);
    EXPECT_TRUE(firstWatch.expired());

    auto shared = std::make_shared<tagComponent>(3);
    e.SetComponent(ct::button, shared);
    e.SetComponent(ct::button, std::make_shared<tagComponent>(4));
    EXPECT_EQ(shared.use_count(), 1); // survives in the other holder only
    EXPECT_EQ(e.RemoveComponent(ct::button), 1u);
    EXPECT_EQ(e.GetComponent(ct::button), nullptr);
}

// A bundle has one owner at a time, the entity it was stored in last.
TEST(Entity, StoringABundlePointsEveryBehaviourAtTheEntity)
{
    entity first, second;
    auto bundle = BundleOfTwo();
    first.SetComponent(ct::behaviorBundle, bundle);
    for (auto& [type, b] : bundle->behaviors)
        EXPECT_EQ(b->owner, &first);

    // Both entities now hold the same bundle object, yet its behaviours point only at the second.
    second.SetComponent(ct::behaviorBundle, first.GetComponent(ct::behaviorBundle));
    for (auto& [type, b] : bundle->behaviors)
        EXPECT_EQ(b->owner, &second);
}

TEST(Entity, CopiesShareComponentsButCopyComponentsFromDeepCopies)
{
    entity source;
    source.name = "src";
    source.archetype = "player";
    source.SetComponent(ct::button, std::make_shared<tagComponent>(7));
    source.SetComponent(ct::behaviorBundle, BundleOfTwo());

    // The copy constructor duplicates the pointers, not the components, so a change made through
    // one entity is seen in the other.
    entity shallow = source;
    EXPECT_EQ(shallow.GetComponent(ct::button), source.GetComponent(ct::button));

    entity target;
    target.name = "keepMe";
    target.SetComponent(ct::sound, std::make_shared<tagComponent>(9));
    target.SetComponent(ct::button, std::make_shared<tagComponent>(1));
    // Merges into the target: button is replaced by a clone, sound is kept, and the archetype is
    // taken over while the name is not.
    target.CopyComponentsFrom(source);

    EXPECT_EQ(target.name, "keepMe");
    EXPECT_EQ(target.archetype, "player");
    EXPECT_EQ(ValueOf(target, ct::button), 7);
    EXPECT_NE(target.GetComponent(ct::button), source.GetComponent(ct::button));
    EXPECT_EQ(ValueOf(target, ct::sound), 9); // keys the source lacks stay
    for (auto& [type, b] : target.Get<behaviorBundle>(ct::behaviorBundle)->behaviors)
        EXPECT_EQ(b->owner, &target);
    // Had the source's own bundle been stored in the target, these owners would have moved to the
    // target.
    for (auto& [type, b] : source.Get<behaviorBundle>(ct::behaviorBundle)->behaviors)
        EXPECT_EQ(b->owner, &source);

    // Even a source with no components overwrites the archetype, here with an empty string.
    entity empty;
    target.CopyComponentsFrom(empty);
    EXPECT_EQ(target.archetype, "");
}

// The pointer is compared as well as the archetype, because cloning would keep the value 5 but
// replace the object others may share.
TEST(Entity, CopyingOntoItselfChangesNothing)
{
    entity e;
    e.archetype = "box";
    auto c = std::make_shared<tagComponent>(5);
    e.SetComponent(ct::button, c);
    e.CopyComponentsFrom(e);
    EXPECT_EQ(e.GetComponent(ct::button), c);
    EXPECT_EQ(e.archetype, "box");
}

// Gives each test a template with a transform at 9, 9, 9 and a button of value 10.
class ArchetypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        entity templ;
        templ.name = "crateTemplate";
        templ.archetype = archetypeName;
        auto t = std::make_shared<transform>();
        t->position = {9, 9, 9, 0};
        templ.SetComponent(ct::transform, t);
        templ.SetComponent(ct::button, std::make_shared<tagComponent>(10));
        entArcheTypeFactory.Register(archetypeName, templ);
    }

    // The test's own name makes the key unique. Register keeps the first entity under a name, so a
    // shared key would hand later tests a template that an earlier one had changed.
    const std::string archetypeName = "crate-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// The entity's place in the level survives a pull. Button goes from 1 to the template's 10, and
// sound stays because the template has none.
TEST_F(ArchetypeTest, PullReplacesAllButTheTransform)
{
    entity e;
    e.archetype = archetypeName;
    auto own = std::make_shared<transform>();
    own->position = {1, 2, 3, 0};
    e.SetComponent(ct::transform, own);
    e.SetComponent(ct::button, std::make_shared<tagComponent>(1));
    e.SetComponent(ct::sound, std::make_shared<tagComponent>(2));

    e.PullFromArchetype();
    EXPECT_EQ(e.GetComponent(ct::transform), own);
    EXPECT_EQ(ValueOf(e, ct::button), 10);
    // The pulled component is a clone, so editing this entity leaves the template alone.
    EXPECT_NE(e.GetComponent(ct::button), entArcheTypeFactory.Get(archetypeName).GetComponent(ct::button));
    EXPECT_EQ(ValueOf(e, ct::sound), 2);
}

// Pushing is the reverse of pulling: button 20 reaches the template as a clone, and the template's
// position stays at 9.
TEST_F(ArchetypeTest, PushChangesTheCachedTemplateButNotItsTransform)
{
    entity e;
    e.archetype = archetypeName;
    e.SetComponent(ct::transform, std::make_shared<transform>());
    e.SetComponent(ct::button, std::make_shared<tagComponent>(20));
    e.PushToArchetype();

    entity& templ = entArcheTypeFactory.Get(archetypeName);
    EXPECT_EQ(ValueOf(templ, ct::button), 20);
    EXPECT_NE(templ.GetComponent(ct::button), e.GetComponent(ct::button));
    EXPECT_EQ(templ.Get<transform>(ct::transform)->position.x, 9.0f);

    // Entities filled from the template after the push receive the new value.
    entity later;
    later.CopyComponentsFrom(templ);
    EXPECT_EQ(ValueOf(later, ct::button), 20);
}

// The two entities carry different archetype texts, which is how the test tells which of them was
// kept.
TEST(Archetypes, RegisterKeepsTheFirstAndPointsItsBehavioursAtTheStoredCopy)
{
    entity a, b;
    a.archetype = "firstWins";
    a.SetComponent(ct::behaviorBundle, BundleOfTwo());
    b.archetype = "firstWins-second";
    entArcheTypeFactory.Register("firstWins", a);
    entArcheTypeFactory.Register("firstWins", b);

    entity& stored = entArcheTypeFactory.Get("firstWins");
    EXPECT_EQ(stored.archetype, "firstWins");
    // The factory stores a copy, so owners left at the local entity would dangle once this test
    // returns.
    for (auto& [type, beh] : stored.Get<behaviorBundle>(ct::behaviorBundle)->behaviors)
        EXPECT_EQ(beh->owner, &stored);
}

// Asking for an unknown name is not an error and does insert: Get returns a default entity, which
// Find reports from then on.
TEST(Archetypes, AnUndefinedArchetypeIsCachedEmpty)
{
    entity& e = entArcheTypeFactory.Get("neverDefined");
    EXPECT_TRUE(e.components.empty());
    EXPECT_EQ(e.name, "NO ENTITY NAME GIVEN");
    EXPECT_NE(entArcheTypeFactory.Find("neverDefined"), nullptr);
}
