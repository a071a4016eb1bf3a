// The behaviour system: contacts answered through the collision tables' names, the
// current behaviours stepped, mailboxes handed out at set-up; on its own and in the game.
#include "engine/behaviors/behaviortype.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systems/behaviorsystem.h"
#include "engine/systems/collisionmessage.h"
#include "engine/systems/gamesystem.h"
#include "tests/support/gameharness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using gameharness::gameHarness;

// Which response ran, with which entities, in order.
std::vector<std::string> answers;

// The prefix records whose table supplied the response and the arguments record the order of the
// entities, so one string checks both.
void AnswerOfA(entity& first, entity& second)
{
    answers.push_back("A's(" + first.name + "," + second.name + ")");
}

void AnswerOfB(entity& first, entity& second)
{
    answers.push_back("B's(" + first.name + "," + second.name + ")");
}

// Clears the shared log on entry and on every way out of the scope, including the early return of
// a failed ASSERT, so no test sees another's answers.
struct answersCleared
{
    answersCleared() { answers.clear(); }
    ~answersCleared() { answers.clear(); }
};

// The name given here is what the other entity's responses are matched against. It is separate
// from the entity's own name, which only shows up in the log.
std::shared_ptr<collisionTable> Table(const std::string& name,
                                      std::map<std::string, collisionResponse> responses)
{
    auto table = std::make_shared<collisionTable>();
    table->name = name;
    table->responses = std::move(responses);
    return table;
}

// The message is given the addresses of both entities, so they must stay alive until the queue has
// been worked through or dropped. The vectors are zero because these tests look only at who
// answers.
std::shared_ptr<message> Contact(entity& a, entity& b)
{
    return std::make_shared<messageCollisionDetected>(&a, &b, vector4{}, vector4{}, vector4{});
}

// Logs what the behaviour system asks of it.
class probeBehavior : public behavior
{
public:
    // The log is held by reference and belongs to the test, so it must outlive every call made on
    // the probe.
    probeBehavior(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void Init() override { log.push_back(name + " Init"); }
    bool ReceiveMessages() override
    {
        log.push_back(name + " messages");
        return true;
    }
    void BehaviorUpdate(float dt) override { log.push_back(name + " update " + std::to_string(dt)); }
    // A clone writes to the same log, so its calls would be seen as well.
    std::shared_ptr<behavior> Clone() const override { return std::make_shared<probeBehavior>(name, log); }

    std::string name;
    std::vector<std::string>& log;
};
} // namespace

TEST(BehaviorSystemDispatch, ContactsAreAnsweredByTheFirstTableThatNamesTheOther)
{
    struct row
    {
        const char* what;
        std::shared_ptr<collisionTable> tableOfA; // null: A has no table
        std::shared_ptr<collisionTable> tableOfB;
        std::vector<std::string> expected;
    };
    // The first entity's table is asked first and the second's only if that has no match, but the
    // response gets the entities in the message's order either way. The last two rows register a
    // response under NONE to show that an entity without a table does not match that name.
    const row rows[] = {
        {"both name each other: A's alone, once",
         Table("a", {{"b", AnswerOfA}}),
         Table("b", {{"a", AnswerOfB}}),
         {"A's(first,second)"}},
        {"only B's names A: still in the message's order",
         Table("a", {}),
         Table("b", {{"a", AnswerOfB}}),
         {"B's(first,second)"}},
        {"only A's names B",
         Table("a", {{"b", AnswerOfA}}),
         Table("b", {{"c", AnswerOfB}}),
         {"A's(first,second)"}},
        {"names count exactly",
         Table("a", {{"B", AnswerOfA}, {"b ", AnswerOfA}}),
         Table("b", {{"A", AnswerOfB}}),
         {}},
        {"neither names the other", Table("a", {{"c", AnswerOfA}}), Table("b", {{"c", AnswerOfB}}), {}},
        {"A without a table", nullptr, Table("b", {{"NONE", AnswerOfB}}), {}},
        {"B without a table", Table("a", {{"NONE", AnswerOfA}}), nullptr, {}},
    };
    for (const row& r : rows)
    {
        // Scoped to the row, so each row starts with an empty log.
        answersCleared cleared;
        entity a;
        a.name = "first";
        entity b;
        b.name = "second";
        // A null entry leaves the component off altogether, which is different from having a table
        // without responses.
        if (r.tableOfA)
            a.SetComponent(ct::collisionTable, r.tableOfA);
        if (r.tableOfB)
            b.SetComponent(ct::collisionTable, r.tableOfB);
        behaviorSystem system;
        // Receiving only queues the contact; the response runs in Update.
        EXPECT_TRUE(system.ReceiveMessage(Contact(a, b))) << r.what;
        system.Update();
        EXPECT_EQ(answers, r.expected) << r.what;
        // The queue is emptied even when neither table had an answer, so an unanswered contact is
        // not tried again.
        EXPECT_TRUE(system.collisionQueue.empty()) << r.what;
    }
}

TEST(BehaviorSystemDispatch, EveryMessageIsAnsweredInArrivalOrderAndAnUnloadDropsThem)
{
    answersCleared cleared;
    entity a;
    a.name = "a";
    a.SetComponent(ct::collisionTable, Table("ta", {{"tb", AnswerOfA}}));
    entity b;
    b.name = "b";
    b.SetComponent(ct::collisionTable, Table("tb", {{"ta", AnswerOfB}}));

    behaviorSystem system;
    // A message of another kind and a null one are both refused, and the count of 3 below confirms
    // that neither was queued.
    EXPECT_FALSE(system.ReceiveMessage(std::make_shared<messageKeyDown>(13)));
    EXPECT_FALSE(system.ReceiveMessage(nullptr));
    system.ReceiveMessage(Contact(a, b));
    // With the order reversed, b is the first entity, so its table is asked first and AnswerOfB
    // runs with (b, a).
    system.ReceiveMessage(Contact(b, a));
    system.ReceiveMessage(Contact(a, b)); // the same pair again
    EXPECT_EQ(system.collisionQueue.size(), 3u);
    system.Update();
    EXPECT_EQ(answers, (std::vector<std::string>{"A's(a,b)", "B's(b,a)", "A's(a,b)"}));

    // An overlay space going away leaves the level's contacts; the level's drops them.
    answers.clear();
    system.ReceiveMessage(Contact(a, b));
    // Only unloading space 0 empties the queue; space 3 leaves the one waiting contact in place.
    system.UnloadSpace(3);
    EXPECT_EQ(system.collisionQueue.size(), 1u);
    system.UnloadSpace(0);
    EXPECT_TRUE(system.collisionQueue.empty());
    // Updating after the unload shows that the contact is gone for good and not merely missing
    // from the queue.
    system.Update();
    EXPECT_TRUE(answers.empty());
}

TEST(BehaviorSystemSetup, OnlyTheCurrentBehaviourStartsAndOnlyPlayerAndArmGetAMailbox)
{
    struct row
    {
        const char* what;
        int32_t initial; // 0: SetInitialBehavior is not called
        bool removeCurrent;
        std::vector<std::string> log;
        bool mailbox;
    };
    const row rows[] = {
        {"none", bt_none, false, {}, false},
        {"player", bt_player, false, {"player Init"}, true},
        {"arm", bt_arm, false, {"arm Init"}, true},
        {"camera", bt_camera, false, {"camera Init"}, false},
        {"a player whose behaviour was removed still gets its mailbox", bt_player, true, {}, true},
    };
    for (const row& r : rows)
    {
        std::vector<std::string> log;
        auto bundle = std::make_shared<behaviorBundle>();
        // All three behaviours are held in every row, so a log with one Init shows that the others
        // were left alone.
        bundle->AddBehavior(bt_player, std::make_shared<probeBehavior>("player", log));
        bundle->AddBehavior(bt_arm, std::make_shared<probeBehavior>("arm", log));
        bundle->AddBehavior(bt_camera, std::make_shared<probeBehavior>("camera", log));
        // Runs for every row, including the first, which passes bt_none.
        bundle->SetInitialBehavior(r.initial);
        if (r.removeCurrent)
            bundle->RemoveBehavior(r.initial);
        entity e;
        e.SetComponent(ct::behaviorBundle, bundle);
        // The old mailbox holds a message so that a replacement can be told from a reused one.
        // This pointer also keeps it alive, so a new mailbox cannot land on the same address and
        // spoil the comparison below.
        auto old = std::make_shared<mailbox>();
        old->messages.push_back(std::make_shared<messageKeyDown>(13));
        e.SetComponent(ct::mailbox, old);

        behaviorSystem system;
        system.SetupEntity(&e);
        EXPECT_EQ(log, r.log) << r.what;
        const auto* box = e.Get<mailbox>(ct::mailbox);
        ASSERT_NE(box, nullptr) << r.what;
        // A new, empty mailbox replaces the old one.
        EXPECT_EQ(box != old.get(), r.mailbox) << r.what;
        if (r.mailbox)
        {
            EXPECT_TRUE(box->messages.empty()) << r.what;
        }
    }
}

namespace
{
// A floor and a crate resting on it, each with a collision table and neither with a
// bundle; the crate's table answers the floor with AnswerOfA.
const char* const kFloor = R"({"name": "floor", "archetype": "Floor",
    "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}, "scl": {"x": 10, "y": 1, "z": 1, "w": 1},
                     "rot": 0, "coordSystem": 0},
    "ct_physics": {"isStatic": true, "ct_rigidBody": {}, "ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [
        {"x": -0.5, "y": 0.5}, {"x": -0.5, "y": -0.5}, {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}]}},
    "ct_collision_table": {"name": "floor"}})";
// The crate's centre is at y = 1 and its half height is 0.5, so its underside is at 0.5, level
// with the top of the floor at 0 + 0.5. They touch from the start, without a fall.
const char* const kCrate = R"({"name": "crate", "archetype": "Crate",
    "ct_transform": {"pos": {"x": 0, "y": 1, "z": 0, "w": 0}, "scl": {"x": 1, "y": 1, "z": 1, "w": 1},
                     "rot": 0, "coordSystem": 0},
    "ct_physics": {"ct_rigidBody": {}, "ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [
        {"x": -0.5, "y": 0.5}, {"x": -0.5, "y": -0.5}, {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}]}},
    "ct_collision_table": {"name": "crate"}})";

// Must be called after the level is loaded, because the table it changes comes from the crate's
// file. A failed ASSERT leaves only this function, not the test that called it.
void ListenToTheFloor(gameHarness& game)
{
    auto* table = game.Get<collisionTable>("crate", ct::collisionTable);
    ASSERT_NE(table, nullptr);
    // The key is the name in the floor's collision table, which here happens to equal the entity's
    // name.
    table->responses["floor"] = AnswerOfA;
}
} // namespace

TEST(BehaviorSystemInTheGame, ContactsAreAnsweredInTheirStepEvenWithoutAnyBundle)
{
    answersCleared cleared;
    gameHarness game;
    game.Write("GameData/Levels/Level/floor.json", kFloor);
    game.Write("GameData/Levels/Level/crate.json", kCrate);
    game.LoadLevel("Level", 0);
    ListenToTheFloor(game);
    for (int tick = 0; tick < 30; ++tick)
    {
        game.Tick();
        // Checked after every tick, so a contact held over to the next step would fail at the tick
        // where it happened.
        EXPECT_TRUE(game.Game().behaviors->collisionQueue.empty()) << "tick " << tick;
    }
    // Without this, the loop below would pass with no answers at all.
    ASSERT_FALSE(answers.empty());
    // The order of the pair in the message is left open. If the floor comes first, its table has
    // no responses and the crate's is asked instead, so AnswerOfA runs in both cases.
    for (const std::string& answer : answers)
        EXPECT_TRUE(answer == "A's(crate,floor)" || answer == "A's(floor,crate)") << answer;
    // The streamed part is evaluated only when the check fails, so front() is reached only with at
    // least one error in the list.
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(BehaviorSystemInTheGame, AContactLeftQueuedWhenTheLevelUnloadsIsNeverAnswered)
{
    answersCleared cleared;
    gameHarness game;
    game.Write("GameData/Levels/Level/floor.json", kFloor);
    game.Write("GameData/Levels/Level/crate.json", kCrate);
    // The next level has a bundle, so the behaviour system has members there.
    game.Write("GameData/Levels/MainMenuWS/camera.json",
               R"({"name": "camera", "archetype": "camera", "ct_behavior_bundle": {"bt_camera": {},
                   "initialBehavior": "bt_camera"}})");
    game.LoadLevel("Level", 1);
    ListenToTheFloor(game);
    // Announced between steps, as nothing in the game does; the load comes first.
    systemManager::BroadcastMessage(Contact(*game.Find("crate"), *game.Find("floor")));
    // Confirms that the contact is really waiting; otherwise the empty queue after the load would
    // prove nothing.
    ASSERT_EQ(game.Game().behaviors->collisionQueue.size(), 1u);
    game.LoadLevel("MainMenuWS", 0);
    EXPECT_TRUE(game.Game().behaviors->collisionQueue.empty());
    // The contact points at entities of the level just left, so these ticks make sure that it is
    // not answered in the new one.
    game.Tick(5);
    EXPECT_TRUE(answers.empty()) << answers.front();
}

TEST(BehaviorSystemInTheGame, LevelFilesGiveMailboxesToThePlayerAndTheArmOnly)
{
    gameHarness game;
    // Maps each behaviour key to the JSON for its settings. The key also serves as file name,
    // entity name and archetype, which is why Find(type) works below.
    const std::map<std::string, std::string> members = {
        {"bt_player", "{}"},
        {"bt_movPlatform", R"({"platformSpeed": 1, "posXRange": 0, "negXRange": 0, "posYRange": 0,
                              "negYRange": 0, "isMovingRight": true, "movesHorizontally": true})"},
        {"bt_checkpoint", "{}"},
        {"bt_arm", R"({"radius": 2, "force": 150})"},
        {"bt_camera", "{}"},
        {"bt_attractor", "{}"},
        {"bt_repeller", "{}"},
        {"bt_timer", R"({"min": 1})"},
        {"bt_pickup", R"({"pickupID": 0})"},
        {"bt_tutorialimage", "{}"},
        {"bt_credits", "{}"},
    };
    // For bt_timer this writes an entity named bt_timer whose bundle holds "bt_timer": {"min": 1}
    // and names bt_timer as its initial behaviour.
    for (const auto& [type, value] : members)
        game.Write("GameData/Levels/Level/" + type + ".json",
                   R"({"name": ")" + type + R"(", "archetype": ")" + type + R"(", "ct_behavior_bundle": {")" +
                       type + R"(": )" + value + R"(, "initialBehavior": ")" + type + R"("}})");
    // The arm's discs, which it looks for when it starts.
    for (const char* disc : {"posDisc", "negDisc"})
        game.Write(std::string("GameData/Levels/Level/") + disc + ".json",
                   std::string(R"({"name": ")") + disc + R"(", "archetype": ")" + disc + R"("})");
    // Held, but not started: no mailbox either.
    game.Write("GameData/Levels/Level/idle.json",
               R"({"name": "idle", "archetype": "idle", "ct_behavior_bundle": {"bt_player": {}}})");
    game.LoadLevel("Level", 1);
    for (const auto& [type, value] : members)
    {
        entity* e = game.Find(type);
        ASSERT_NE(e, nullptr) << type;
        // Comparing the two conditions checks both directions: the player and the arm must have a
        // mailbox, and the other types must not.
        EXPECT_EQ(e->FindComponent(ct::mailbox) != nullptr, type == "bt_player" || type == "bt_arm") << type;
    }
    EXPECT_EQ(game.Find("idle")->FindComponent(ct::mailbox), nullptr);

    // The mailboxes are filled: a key pumped in one step is there in the next.
    game.KeyDown('D');
    // The first tick pumps the key and the second delivers it, so a single tick would be too early
    // for the checks below.
    game.Tick(2);
    for (const char* name : {"bt_player", "bt_arm"})
    {
        const auto* box = game.Get<mailbox>(name, ct::mailbox);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->messages.size(), 1u) << name;
        EXPECT_EQ(box->messages.front()->type, messageType::KeyDown) << name;
    }
    EXPECT_TRUE(game.ErrorTexts().empty()) << game.ErrorTexts().front();
}

TEST(BehaviorSystemInTheGame, TheCurrentBehaviourAloneStepsEveryTickAndRestsWhilePaused)
{
    gameHarness game;
    game.Write("GameData/Levels/Level/camera.json",
               R"({"name": "camera", "archetype": "camera", "ct_behavior_bundle": {"bt_camera": {},
                   "bt_checkpoint": {}, "initialBehavior": "bt_camera"}})");
    game.LoadLevel("Level", 0);
    std::vector<std::string> log;
    auto* bundle = game.Get<behaviorBundle>("camera", ct::behaviorBundle);
    ASSERT_NE(bundle, nullptr);
    // The probes are put in after the load, when set-up is already over, so no Init appears in the
    // log. The current type is still bt_camera, so the camera probe is the one that runs.
    bundle->behaviors[bt_camera] = std::make_shared<probeBehavior>("camera", log);
    bundle->behaviors[bt_checkpoint] = std::make_shared<probeBehavior>("checkpoint", log);

    game.Tick(2);
    // Built with the same conversion as the probe uses, so the text matches exactly: 8333333 ns
    // becomes 0.008333, a step of 1/120 s.
    const std::string update = " update " + std::to_string(8333333 / 1e9f);
    EXPECT_EQ(log, (std::vector<std::string>{"camera messages", "camera" + update, "camera messages",
                                             "camera" + update}));

    game.KeyDown(27);
    game.Tick(1); // pumped after the behaviours of its step
    ASSERT_TRUE(isPaused);
    // The step that took in the key had already run the behaviours, so its entries are dropped
    // before the paused ticks are counted.
    log.clear();
    game.Tick(3);
    EXPECT_EQ(log.size(), 0u);
    game.KeyDown(27);
    game.Tick(1);
    ASSERT_FALSE(isPaused);

    // A behaviour switched in later runs from the next step, without Init.
    log.clear();
    bundle->SetCurrentBehavior(bt_checkpoint);
    game.Tick(1);
    // The whole log is compared, so this also shows that the camera stopped being stepped once it
    // was no longer current.
    EXPECT_EQ(log, (std::vector<std::string>{"checkpoint messages", "checkpoint" + update}));
}
