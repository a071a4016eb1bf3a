// What the world does to the player through its collision responses, in the headless
// game: landings, checkpoints, the level trigger and the collectibles.
#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/component/animation/animation.h"
#include "engine/component/parent/parent.h"
#include "engine/component/sound/sound.h"
#include "tests/engine/behaviors/playerlevel.h"

#include <gtest/gtest.h>

using namespace playerlevel;
using gameharness::gameHarness;

namespace
{

// Looks up a behaviour the bundle holds, whether or not it is the one being run. The result is
// null if the entity has no bundle, if the bundle holds nothing under that type, or if the object
// is not a T. The bundle keeps ownership.
template <typename T> T* BehaviorOf(gameHarness& game, const std::string& name, int32_t type)
{
    auto* bundle = game.Get<behaviorBundle>(name, ct::behaviorBundle);
    return bundle ? dynamic_cast<T*>(bundle->GetBehavior(type).get()) : nullptr;
}

// A ghost block the player passes through; its table decides the response.
std::string Zone(const std::string& name, const std::string& archetype, float x, float y,
                 const std::string& table, std::initializer_list<std::string> more = {})
{
    // Each extra component must be a complete "name": value member without a leading comma. It is
    // inserted before the entity's closing brace, which has to be the last character of the text.
    std::string text = Entity(name, archetype, {Transform(x, y), Physics(true, true), Table(table)});
    for (const std::string& m : more)
        text.insert(text.size() - 1, ", " + m);
    return text;
}

} // namespace

// The countdown starts at 0.5 s and runs down in the air. A landing after it has run out plays the
// animation and the sound and sets it back to 0.5; an earlier landing is quiet and leaves the rest
// in place. Touching a wall after the delay also sets it back, so the landing that follows comes
// too early to be heard.
TEST(PlayerResponses, OnlyALandingAfterTheLandingDelayIsAnnouncedAndAWallUsesItUp)
{
    struct row
    {
        const char* what;
        float height; // of the player's centre at the start
        float speed;  // sideways, towards the wall
        bool wall;
        bool loud;
    };
    const row rows[] = {
        {"a short drop", 1.0f, 0, false, false},
        {"a long drop", 4.0f, 0, false, true},
        {"a long drop past a wall touched after the delay", 3.6f, 2.5f, true, false},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        std::string player = Player(0, r.height);
        const std::string still = "\"ct_rigidBody\": {";
        // Gives the player its sideways speed by writing a velocity at the front of the rigid
        // body's text. The searched text has to match what Player() produces to the letter: if it
        // is not found, replace() throws.
        player.replace(player.find(still), still.size(), still + "\"velocity\": " + Vec(r.speed, 0) + ", ");
        WriteLevel(game, {{"player", player}, {"floor", Floor("floor", -20, 20, 0)}});
        // At 2.5 units a second the player has moved at most 1.25 when the 0.5 s delay ends, short
        // of the wall's near face at 2.65 - 0.5 = 2.15. The contact thus comes after the delay,
        // which the loop below confirms through airTime.
        if (r.wall)
            game.Write("GameData/Levels/Level/wall.json",
                       Entity("wall", "wall",
                              {Transform(2.65f, 4, 1, 10), Physics(true, false, 0.0f), Table("platform")}));
        game.LoadLevel("Level", 0);
        behaviorPlayer* p = PlayerOf(game);
        ASSERT_NE(p, nullptr);

        float airTime = 0.0f;
        float countdownBefore = 0.0f;
        bool wallReset = false;
        // Runs until the landing, which shows as airTime back at zero with jumping allowed. The
        // first two passes are exempt, so that the state right after loading is not taken for a
        // landing.
        for (int i = 0; i < 400 && !(p->canJump && p->airTime == 0.0f && i > 1); ++i)
        {
            // Both values are saved before the step because a landing sets airTime to zero. After
            // the loop, airTime holds the last value from the air, which the check on a short drop
            // needs.
            airTime = p->airTime;
            countdownBefore = p->landingCountdown;
            game.Tick();
            // A countdown that jumps up while the player is still airborne can only be the wall's
            // doing here; a loud landing raises it too, but with airTime at zero.
            if (r.wall && p->landingCountdown > countdownBefore + 0.1f && p->airTime > 0.0f)
            {
                wallReset = true;
                EXPECT_GT(airTime, 0.5f) << r.what;
                // The contact sets it to 0.5 and the same step already counts one kDt off.
                EXPECT_FLOAT_EQ(p->landingCountdown, 0.5f - kDt) << r.what;
            }
        }
        ASSERT_EQ(p->airTime, 0.0f) << r.what;
        EXPECT_EQ(wallReset, r.wall) << r.what;
        auto* s = game.Get<sound>("player", ct::sound);
        EXPECT_EQ(game.Get<animation>("player", ct::animation)->currentAnimation == "Landing", r.loud)
            << r.what;
        EXPECT_EQ(s->IsPlaying("event:/sfx/player/jump_landing"), r.loud) << r.what;
        // A loud landing restores the full 0.5. A short drop leaves 0.5 minus the time in the air,
        // so 0.3 s of falling would leave 0.2. After the wall, some of the restarted countdown
        // must remain.
        if (r.loud)
            EXPECT_EQ(p->landingCountdown, 0.5f) << r.what;
        else if (!r.wall)
            EXPECT_NEAR(p->landingCountdown, 0.5f - airTime, 1e-5f) << r.what;
        else
            EXPECT_GT(p->landingCountdown, 0.0f) << r.what;
        // Standing keeps the countdown where the landing left it.
        const float landed = p->landingCountdown;
        game.Tick(30);
        EXPECT_EQ(p->landingCountdown, landed) << r.what;
        EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
    }
}

TEST(PlayerResponses, EachCheckpointCountsOnceAndTheLastNewOneIsTheRespawnPoint)
{
    gameHarness game;
    const std::string checkpoint =
        "\"ct_behavior_bundle\": {\"bt_checkpoint\": {}, \"initialBehavior\": \"bt_checkpoint\"}";
    const std::string fire = R"("ct_particleEmitters": {"emitters": []})";
    // The timer's behaviour is held but not run, so its time moves only by the bonus.
    WriteLevel(
        game,
        {{"player", Player(0, 0.6f)},
         {"floor", Floor("floor", -50, 50, 0)},
         {"cp1",
          Zone(
              "cp1", "checkpoint", 3, 1.0f, "checkpoint",
              {checkpoint, Sounds({"event:/sfx/environment/checkpoint"}),
               R"("ct_animation": {"set": [{"name": "Burn", "data": {"startingFrame": 0, "endFrame": 0, "isLooping": true, "frameDuration": 0.1}}], "startingAnimation": "Burn"})"})},
         {"cp2", Zone("cp2", "checkpoint", 6, 1.0f, "checkpoint", {checkpoint})},
         {"timer", Entity("timer", "timer",
                          {Transform(0, 0), Bundle(R"("bt_timer": {"sec": 30, "bonus": 10})", "bt_none")})}});
    // The start is 3 units short of the first checkpoint, so the checks below see the state before
    // any contact.
    game.LoadLevel("Level", 10);
    behaviorPlayer* p = PlayerOf(game);
    auto* timer = BehaviorOf<behaviorTimer>(game, "timer", bt_timer);
    auto* first = BehaviorOf<behaviorCheckpoint>(game, "cp1", bt_checkpoint);
    auto* second = BehaviorOf<behaviorCheckpoint>(game, "cp2", bt_checkpoint);
    ASSERT_TRUE(p && timer && first && second);
    EXPECT_FALSE(game.Get<animation>("cp1", ct::animation)->playing); // waits for the player
    EXPECT_EQ(p->respawnPosition.x, 0.0f);                            // the start, until a checkpoint

    struct leg
    {
        int64_t key;
        float untilX;
        float respawnX;
        float timeLeft;
        bool firstOn, secondOn;
    };
    // Each new checkpoint adds the timer's bonus of 10 to its 30 s, giving 40 and then 50. The way
    // back through the first one leaves the time and the respawn point as they were.
    const leg legs[] = {
        {'D', 4.5f, 3, 40, true, false}, // through the first
        {'D', 7.5f, 6, 50, true, true},  // through the second
        {'A', 1.0f, 6, 50, true, true},  // back through the first: nothing moves back
    };
    for (const leg& l : legs)
    {
        game.KeyDown(l.key);
        auto* t = game.Get<transform>("player", ct::transform);
        // The comparison follows the walking direction: rightwards the leg ends above untilX,
        // leftwards below it.
        for (int i = 0; i < 600 && (l.key == 'D' ? t->position.x < l.untilX : t->position.x > l.untilX); ++i)
            game.Tick();
        game.KeyUp(l.key);
        game.Tick(30);
        // The respawn point is the checkpoint's own centre, (3, 1) or (6, 1), and not the spot
        // where the player touched it.
        EXPECT_EQ(p->respawnPosition.x, l.respawnX) << l.untilX;
        EXPECT_EQ(p->respawnPosition.y, 1.0f) << l.untilX;
        EXPECT_EQ(p->respawnPosition.z, 0.0f) << l.untilX;
        EXPECT_EQ(timer->timeLeft, l.timeLeft) << l.untilX;
        EXPECT_EQ(first->activated, l.firstOn) << l.untilX;
        EXPECT_EQ(second->activated, l.secondOn) << l.untilX;
    }
    EXPECT_TRUE(game.Get<animation>("cp1", ct::animation)->playing);
    EXPECT_TRUE(game.Get<sound>("cp1", ct::sound)->IsPlaying("event:/sfx/environment/checkpoint"));
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(PlayerResponses, ALevelTriggerRequestsItsLevel)
{
    gameHarness game;
    WriteLevel(
        game,
        {{"player", Player(0, 0.6f)},
         {"floor", Floor("floor", -50, 50, 0)},
         {"exit", Entity("exit", "exit",
                         {Transform(0, 0.6f), Physics(true, true), Table("level trigger", "MainMenuWS")})}});
    // The player starts on the trigger's centre, so the request is expected within the first few
    // steps without any key.
    game.LoadLevel("Level", 0);
    bool requested = false;
    // The state is read after each single step, because the request is short-lived: two more steps
    // carry it out and bring the manager back to Running.
    for (int i = 0; i < 10 && !requested; ++i)
    {
        game.Tick();
        requested = game.Manager().state.load() == managerState::LevelChangeRequested;
    }
    ASSERT_TRUE(requested);
    // The target's name is already in place when the request is raised, before the change itself
    // happens.
    EXPECT_EQ(game.Manager().currentLevel, "MainMenuWS");
    game.Tick(2);
    EXPECT_EQ(game.Manager().currentLevel, "MainMenuWS");
    EXPECT_EQ(game.Manager().state.load(), managerState::Running);
}

TEST(PlayerResponses, CollectiblesPairWithTheirIconsByNameAndAreClaimedByNumber)
{
    struct row
    {
        const char* what;
        std::vector<std::string> collectibles;
        std::vector<std::string> icons; // in file order
        std::vector<std::pair<std::string, std::string>> pairs;
    };
    // Both sides are sorted by name and paired by position. The names are compared as text, so
    // "c10" comes before "c2" and gets i2. With more icons than collectibles the last icons stay
    // without a partner, like i3 in the second row.
    const row rows[] = {
        {"four and four",
         {"c3", "c1", "c10", "c2"},
         {"i4", "i2", "i1", "i3"},
         {{"c1", "i1"}, {"c10", "i2"}, {"c2", "i3"}, {"c3", "i4"}}},
        {"two and three", {"k2", "k1"}, {"i3", "i1", "i2"}, {{"k1", "i1"}, {"k2", "i2"}}},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        // The player stands at x -10, far from the collectibles that begin at x 10, so none is
        // claimed before the pairing is checked.
        WriteLevel(game, {{"player", Player(-10, 0.6f)}, {"floor", Floor("floor", -50, 50, 0)}});
        // The pickup numbers follow this list's order and not the names, which keeps a pairing by
        // number from passing as one by name.
        for (size_t i = 0; i < r.collectibles.size(); ++i)
            game.Write(
                "GameData/Levels/Level/" + r.collectibles[i] + ".json",
                Zone(r.collectibles[i], "collectible", 10.0f + 3.0f * i, 3, "collectible",
                     {R"("ct_parent": {"parent": "none"})",
                      Bundle("\"bt_pickup\": {\"pickupID\": " + std::to_string(i) + "}", "bt_pickup")}));
        for (size_t i = 0; i < r.icons.size(); ++i)
            game.Write(
                "GameData/Levels/Level/" + r.icons[i] + ".json",
                Entity(r.icons[i], "collectible_HUD", {Transform(0.8f - 0.1f * i, 0.9f, 0.05f, 0.05f, 2)}));
        game.LoadLevel("Level", 1);
        for (const auto& [item, icon] : r.pairs)
        {
            auto* link = game.Get<parent>(item, ct::parent);
            ASSERT_NE(link, nullptr) << r.what;
            ASSERT_NE(link->parentEntity, nullptr) << r.what << " " << item;
            EXPECT_EQ(link->parentEntity->name, icon) << r.what << " " << item;
            EXPECT_EQ(link->parentName, icon) << r.what << " " << item;
        }
        behaviorPlayer* p = PlayerOf(game);
        // There is one flag for each collectible in the level, filed under the level's name and
        // unset at first. The icon list counts the unpaired icons too.
        EXPECT_EQ(p->collectiblesClaimed.at("Level"), std::vector<bool>(r.collectibles.size(), false))
            << r.what;
        EXPECT_EQ(p->collectibleIcons.size(), r.icons.size()) << r.what;
    }
}

TEST(PlayerResponses, AClaimedCollectibleFliesToItsIconWhateverItsNumber)
{
    struct row
    {
        int32_t id;
        std::vector<bool> flags;
        const char* report; // null: none
    };
    // Three collectibles give three flags, so 2 is the last valid number, while -1 and 3 lie just
    // outside on either side. Those two leave the flags alone and are reported, yet the item still
    // flies to its icon.
    const row rows[] = {
        {2, {false, false, true}, nullptr},
        {-1, {false, false, false}, "Invalid index in AddCollectible in BehaviorPlayer"},
        {3, {false, false, false}, "Invalid index in AddCollectible in BehaviorPlayer"},
    };
    for (const row& r : rows)
    {
        gameHarness game;
        // The item lies on the player's starting position and begins with the platform behaviour
        // running. Claiming it has to switch the bundle to bt_pickup, which is merely held until
        // then.
        const std::string item =
            Zone("gem", "collectible", 0, 0.6f, "collectible",
                 {R"("ct_parent": {"parent": "none"})",
                  Sounds({"event:/sfx/environment/collection", "event:/sfx/environment/collectable_aura"}),
                  Bundle("\"bt_pickup\": {\"pickupID\": " + std::to_string(r.id) +
                             "}, \"bt_movPlatform\": {\"platformSpeed\": 1, \"posXRange\": 5, "
                             "\"negXRange\": 5, \"posYRange\": 0, \"negYRange\": 0, "
                             "\"isMovingRight\": true, \"movesHorizontally\": true}",
                         "bt_movPlatform")});
        // The two further items bring the number of flags to three. They sit far away on the
        // "none" table, so they stay unclaimed.
        WriteLevel(game,
                   {{"player", Player(0, 0.6f)},
                    {"floor", Floor("floor", -50, 50, 0)},
                    {"gem", item},
                    {"gem2", Zone("gem2", "collectible", 20, 3, "none")},
                    {"gem3", Zone("gem3", "collectible", 30, 3, "none")},
                    {"icon", Entity("icon", "collectible_HUD", {Transform(0.8f, 0.9f, 0.05f, 0.06f, 2)})}});
        game.LoadLevel("Level", 0);
        auto* bundle = game.Get<behaviorBundle>("gem", ct::behaviorBundle);
        ASSERT_NE(bundle, nullptr);
        for (int i = 0; i < 20 && bundle->currentBehavior != bt_pickup; ++i)
            game.Tick();
        ASSERT_EQ(bundle->currentBehavior, bt_pickup) << r.id;
        // The platform behaviour is removed from the bundle and not just paused, so nothing sets
        // the item moving again.
        EXPECT_EQ(bundle->GetBehavior(bt_movPlatform), nullptr) << r.id;
        EXPECT_EQ(BodyOf(game, "gem")->velocity.x, 0.0f) << r.id; // the platform stopped it
        EXPECT_EQ(PlayerOf(game)->collectiblesClaimed.at("Level"), r.flags) << r.id;
        auto* t = game.Get<transform>("gem", ct::transform);
        // The item takes over the icon's coordinate system, position and size. The icon's height
        // of 0.06 differs from its width of 0.05, so a height copied from the wrong axis would
        // show.
        EXPECT_EQ(t->coordSystem, 2) << r.id;
        EXPECT_EQ(t->position.x, 0.8f) << r.id;
        EXPECT_EQ(t->position.y, 0.9f) << r.id;
        EXPECT_EQ(t->scale.y, 0.06f) << r.id;
        auto* s = game.Get<sound>("gem", ct::sound);
        EXPECT_TRUE(s->IsPlaying("event:/sfx/environment/collection")) << r.id;
        EXPECT_FALSE(s->IsPlaying("event:/sfx/environment/collectable_aura")) << r.id;
        std::vector<std::string> expected;
        if (r.report)
            expected.push_back(r.report);
        const std::vector<std::string> reports = game.ErrorTexts();
        // Just the first report is compared, so repeats of the same message do not matter. The
        // empty case is handled apart because front() needs an element.
        EXPECT_EQ(reports.empty() ? std::vector<std::string>{} : std::vector<std::string>{reports.front()},
                  expected)
            << r.id;
    }
}
