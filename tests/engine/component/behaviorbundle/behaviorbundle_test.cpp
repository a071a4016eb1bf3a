/*
 * Exercises the container that maps behaviour types to behaviours, together with the type names
 * and the factory it relies on. Behaviours that log their Stop calls show what adding, removing
 * and cloning do to them, while factory-made ones serve where only the held types matter. The
 * initial and current types are stored apart from the behaviours, so they can name a type that is
 * no longer held. Ownership by an entity is checked through SetComponent and CopyComponentsFrom,
 * as a bundle on its own gives its behaviours no owner.
 */
#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/createbehavior.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes what happens to it into a shared log; its clones log as "clone of <name>".
class loggingBehavior : public behavior
{
public:
    // The log is held by reference and must outlive the behaviour and its clones, so the tests
    // declare it before the bundle.
    loggingBehavior(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void Stop() override { log.push_back(name + " stopped"); }
    std::shared_ptr<behavior> Clone() const override
    {
        // The clone writes to the same log but under a new name, so an entry shows which of the
        // two acted.
        return std::make_shared<loggingBehavior>("clone of " + name, log);
    }

    std::string name;
    std::vector<std::string>& log;
};
} // namespace

TEST(BehaviorTypes, NamesConvertExactlyAndOnlyForTheElevenTypes)
{
    const std::vector<std::string> names = {"bt_player", "bt_movPlatform",   "bt_checkpoint", "bt_arm",
                                            "bt_camera", "bt_attractor",     "bt_repeller",   "bt_timer",
                                            "bt_pickup", "bt_tutorialimage", "bt_credits"};
    EXPECT_EQ(GetAllBehaviorTypeNames(), names);
    // Types count from 1 and the list from 0, hence type - 1: type 4 is names[3], "bt_arm".
    for (int32_t type = 1; type <= 11; ++type)
    {
        EXPECT_EQ(BehaviorTypeToString(type), names[type - 1]);
        EXPECT_EQ(StringToBehaviorType(names[type - 1]), type);
    }
    for (const char* text : {"bt_Player", "bt_player ", "bt_none", "", "bt_playe"})
        EXPECT_EQ(StringToBehaviorType(text), bt_none) << text;
    // The length of 10 keeps the null character after the nine letters. A comparison as C strings
    // would stop there and wrongly match.
    EXPECT_EQ(StringToBehaviorType(std::string("bt_player\0", 10)), bt_none);
    for (int32_t type : {0, 12, -1, INT32_MIN})
        EXPECT_EQ(BehaviorTypeToString(type), "bt_none") << type;
}

// Adding a held type changes nothing, and the later removal stops the held behaviour once.
TEST(BehaviorBundle, AddKeepsTheFirstAndRemoveStopsButLeavesTheTypesBehind)
{
    std::vector<std::string> log;
    behaviorBundle bundle;
    auto first = std::make_shared<loggingBehavior>("first arm", log);
    bundle.AddBehavior(bt_arm, first);
    bundle.AddBehavior(bt_arm, std::make_shared<loggingBehavior>("second arm", log));
    bundle.AddBehavior(bt_camera, nullptr); // stored like any other
    EXPECT_EQ(bundle.GetBehavior(bt_arm), first);
    // The bundle belongs to no entity yet, so there is no owner to pass on.
    EXPECT_EQ(first->owner, nullptr);
    // The arm and the camera's null pointer count; the second arm was turned away.
    EXPECT_EQ(bundle.behaviors.size(), 2u);
    EXPECT_EQ(bundle.initialBehavior, bt_none);
    EXPECT_EQ(bundle.currentBehavior, bt_none);

    bundle.SetInitialBehavior(bt_arm);
    bundle.RemoveBehavior(bt_arm);
    bundle.RemoveBehavior(bt_arm);    // gone already
    bundle.RemoveBehavior(bt_camera); // an empty pointer has nothing to stop
    bundle.RemoveBehavior(bt_player); // never held
    EXPECT_EQ(log, std::vector<std::string>{"first arm stopped"});
    EXPECT_TRUE(bundle.behaviors.empty());
    EXPECT_EQ(bundle.GetBehavior(bt_arm), nullptr);
    // Removal leaves both types naming the arm although the bundle is empty, so a reader of these
    // fields must be ready for GetBehavior to return null.
    EXPECT_EQ(bundle.initialBehavior, bt_arm);
    EXPECT_EQ(bundle.currentBehavior, bt_arm);
}

TEST(BehaviorBundle, TheSettersActOnlyOnHeldTypes)
{
    struct row
    {
        const char* what;
        bool initialSetter;
        int32_t type;
        int32_t initialAfter;
        int32_t currentAfter;
    };
    // The bundle holds a player and a camera and starts as a player.
    const row rows[] = {
        {"initial: a held type sets both", true, bt_camera, bt_camera, bt_camera},
        {"initial: in range but not held", true, bt_arm, bt_player, bt_player},
        {"initial: none", true, bt_none, bt_player, bt_player},
        {"initial: out of range", true, 12, bt_player, bt_player},
        {"current: a held type leaves the initial", false, bt_camera, bt_player, bt_camera},
        {"current: not held", false, bt_arm, bt_player, bt_player},
        {"current: none", false, bt_none, bt_player, bt_player},
    };
    for (const row& r : rows)
    {
        behaviorBundle bundle;
        // The camera is added before the player, yet the names come out player first: they follow
        // the type numbers and not the order of adding.
        bundle.AddBehavior(bt_camera, CreateBehavior(bt_camera));
        bundle.AddBehavior(bt_player, CreateBehavior(bt_player));
        bundle.SetInitialBehavior(bt_player);
        if (r.initialSetter)
            bundle.SetInitialBehavior(r.type);
        else
            bundle.SetCurrentBehavior(r.type);
        EXPECT_EQ(bundle.initialBehavior, r.initialAfter) << r.what;
        EXPECT_EQ(bundle.currentBehavior, r.currentAfter) << r.what;
        EXPECT_EQ(bundle.GetBehaviorTypeNames(), (std::vector<std::string>{"bt_player", "bt_camera"}))
            << r.what;
    }
}

TEST(BehaviorBundle, ACloneStartsAtTheInitialTypeAndItsBehavioursBelongToItsNewEntity)
{
    std::vector<std::string> log;
    entity source;
    auto bundle = std::make_shared<behaviorBundle>();
    bundle->AddBehavior(bt_player, std::make_shared<loggingBehavior>("player", log));
    bundle->AddBehavior(bt_pickup, std::make_shared<loggingBehavior>("pickup", log));
    bundle->SetInitialBehavior(bt_player);
    // Current and initial are made to differ, so that the clone shows which of them it starts
    // from.
    bundle->SetCurrentBehavior(bt_pickup);
    // Attaching the bundle makes the source entity the owner of the behaviours already inside it,
    // as checked further down.
    source.SetComponent(ct::behaviorBundle, bundle);

    entity copy;
    copy.CopyComponentsFrom(source);
    const auto* cloned = copy.Get<behaviorBundle>(ct::behaviorBundle);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->initialBehavior, bt_player);
    EXPECT_EQ(cloned->currentBehavior, bt_player);
    for (int32_t type : {bt_player, bt_pickup})
    {
        const auto* b = dynamic_cast<const loggingBehavior*>(cloned->GetBehavior(type).get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->name, "clone of " + std::string(type == bt_player ? "player" : "pickup"));
        EXPECT_EQ(b->owner, &copy);
        // Copying must not redirect the originals to the new entity.
        EXPECT_EQ(bundle->GetBehavior(type)->owner, &source);
    }

    // A dangling initial type (its behaviour removed) clones into no starting type.
    bundle->RemoveBehavior(bt_player);
    // The source's current type, the pickup, is still held, but the clone ignores it and looks at
    // the initial type, which has no behaviour any more.
    const auto again = std::static_pointer_cast<behaviorBundle>(bundle->Clone());
    EXPECT_EQ(again->initialBehavior, bt_none);
    EXPECT_EQ(again->currentBehavior, bt_none);
}

TEST(CreateBehavior, EveryTypeHasItsClassAndNoOwnerAndOthersGiveNothing)
{
    for (int32_t type = 1; type <= 11; ++type)
    {
        const auto b = CreateBehavior(type);
        ASSERT_NE(b, nullptr) << type;
        EXPECT_EQ(b->owner, nullptr);
    }
    // The object lives until the end of the full expression, long enough for the cast, and the
    // resulting pointer is merely compared with null.
    EXPECT_NE(dynamic_cast<behaviorPlayer*>(CreateBehavior(bt_player).get()), nullptr);
    EXPECT_NE(dynamic_cast<behaviorArm*>(CreateBehavior(bt_arm).get()), nullptr);
    EXPECT_NE(dynamic_cast<behaviorCamera*>(CreateBehavior(bt_camera).get()), nullptr);
    for (int32_t type : {0, 12, -1})
        EXPECT_EQ(CreateBehavior(type), nullptr) << type;
}
