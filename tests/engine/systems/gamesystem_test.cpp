/*
 * Exercises the game system first on its own and then inside a system manager, with a scripted
 * level source and a fake clock in place of real levels and time. Ticks run down through the
 * children in a fixed order, while messages meet the Esc and F5 handling first and reach the
 * children only if it lets them through. A message that gets through waits in the mailbox system's
 * queue until that system's next step, so the tests look at the queue to see what was let through.
 * The pause flag, the editor query and the display source are globals, set before the call that
 * depends on them.
 */
#include "../systemprobes.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/systemmanager.h"
#include "engine/systems/behaviorsystem.h"
#include "engine/systems/buttonsystem.h"
#include "engine/systems/gamesystem.h"
#include "engine/systems/inputsystem.h"
#include "engine/systems/mailboxsystem.h"
#include "engine/systems/physicssystem.h"
#include "engine/windowglobals.h"

#include <gtest/gtest.h>

using probes::callLog;
using probes::probeSystem;

namespace
{

constexpr int64_t vkEscape = 27;
constexpr int64_t vkF5 = 116;

// The globals member is declared first, so it is constructed before the clock and the levels and
// destroyed after them. The fixture keeps its own pointer to the level source, which lets a test
// change the level, overlay or script after handing it over.
class GameSystemTest : public ::testing::Test
{
protected:
    probes::cleanGlobals globals;
    probes::fakeClock clock;
    callLog log;
    std::shared_ptr<probes::scriptedLevels> levels = std::make_shared<probes::scriptedLevels>();

    GameSystemTest()
    {
        // A fixed 60 Hz answer keeps the tests independent of the display they run on.
        SetDisplayFrequencySource([] { return 60; });
        SetLevelSource(levels);
    }
    ~GameSystemTest() override { SetDisplayFrequencySource({}); }
};

// Gives the entity no mailbox. The mailbox test relies on that, since it checks which behavior
// numbers get one during set-up.
std::unique_ptr<entity> WithBehavior(const std::string& name, int current)
{
    auto e = probes::Named(name);
    auto bundle = std::make_shared<behaviorBundle>();
    bundle->currentBehavior = current;
    e->SetComponent(ct::behaviorBundle, bundle);
    return e;
}

} // namespace

TEST_F(GameSystemTest, ChildrenAndTheirSharedClock)
{
    gameSystem game;
    ASSERT_EQ(game.children.size(), 4u);
    EXPECT_EQ(game.children[0].get(), game.physics);
    EXPECT_EQ(game.children[1].get(), game.behaviors);
    EXPECT_EQ(game.children[2].get(), game.mailboxes);
    EXPECT_EQ(game.children[3].get(), game.input);
    EXPECT_EQ(game.physics->requiredComponentsB, (std::vector<std::string>{ct::transform, ct::physics}));
    EXPECT_EQ(game.behaviors->requiredComponentsB, std::vector<std::string>{ct::behaviorBundle});
    EXPECT_EQ(game.mailboxes->requiredComponentsB, std::vector<std::string>{ct::mailbox});
    // Input alone keeps running during a pause, so that keys can still be handled then.
    const bool pausable[] = {true, true, true, false};
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& child = *game.children[i];
        EXPECT_EQ(child.pausable, pausable[i]) << i;
        EXPECT_TRUE(child.fixedStep) << i;
        // 120 steps a second: 1,000,000,000 ns / 120 = 8,333,333 ns, rounded down, which gives the
        // 0.008333333 s below.
        EXPECT_EQ(child.stepNs, 8'333'333) << i;
        EXPECT_EQ(child.minRate, 30) << i;
        EXPECT_FLOAT_EQ(child.DeltaSeconds(), 0.008333333f) << i;
    }
}

TEST_F(GameSystemTest, EachTickStepsTheChildrenInOrderSkippingPausableOnesWhilePaused)
{
    gameSystem game;
    const char* names[] = {"physics", "behavior", "mailbox", "input"};
    for (size_t i = 0; i < 4; ++i)
    {
        auto probe = std::make_unique<probeSystem>(names[i], log);
        // The probe takes over the settings of the child it replaces, so the skipping seen below
        // follows from the real children's pausable flags.
        probes::CopySettings(*game.children[i], *probe);
        probe->recordTicks = true;
        game.children[i] = std::move(probe);
    }
    // These pointers named the children that were just replaced, so they are cleared before the
    // game system runs again.
    game.physics = nullptr;
    game.behaviors = nullptr;
    game.mailboxes = nullptr;
    game.input = nullptr;
    auto e = probes::WithEveryKey("e");
    for (auto& child : game.children)
        child->AddEntity(e.get(), 0);

    game.Update();
    // A child finishes both halves of its tick before the next child starts, so the mailbox step
    // already sees what physics and behaviors did in the same tick.
    EXPECT_EQ(log, (callLog{"physics.Update", "physics.PostUpdate", "behavior.Update", "behavior.PostUpdate",
                            "mailbox.Update", "mailbox.PostUpdate", "input.Update", "input.PostUpdate"}));
    for (auto& child : game.children)
        EXPECT_EQ(static_cast<probeSystem&>(*child).entityUpdates, 1);

    log.clear();
    isPaused = true;
    game.Update();
    EXPECT_EQ(log, (callLog{"input.Update", "input.PostUpdate"}));
    // Input is still stepped during the pause, but with a time step of zero.
    EXPECT_EQ(static_cast<probeSystem&>(*game.children[3]).deltas.back(), 0.0f);

    log.clear();
    game.EndUpdate(); // paused or not
    game.InitSpace(4);
    EXPECT_EQ(log, (callLog{"physics.EndUpdate", "behavior.EndUpdate", "mailbox.EndUpdate", "input.EndUpdate",
                            "physics.InitSpace 4 seen 0", "behavior.InitSpace 4 seen 0",
                            "mailbox.InitSpace 4 seen 0", "input.InitSpace 4 seen 0"}));
}

// The rows cover both sides of each condition: the key, the level, the overlay, the pause, the
// editor option and the manager's state. For example, Esc over the options menu leaves the pause
// on and passes through, while over the pause overlay it is consumed and ends the pause.
TEST_F(GameSystemTest, EscapeAndF5AreTakenOnlyWhereTheyApply)
{
    struct row
    {
        const char* what;
        int64_t key;
        const char* level;
        const char* overlay;
        bool paused;
        bool editor;
        bool running;
        bool consumed;
        bool pausedAfter;
        int requestedAfter;
        managerState stateAfter;
    };
    const auto R = managerState::Running;
    const auto L = managerState::LevelChangeRequested;
    const auto D = managerState::Loading;
    const row rows[] = {
        {"Esc in a level pauses", vkEscape, "New_Vexo_Level1", "Pause", false, false, true, true, true, 0, R},
        {"Esc on the pause overlay resumes", vkEscape, "New_Vexo_Level1", "Pause", true, false, true, true,
         false, 0, R},
        {"Esc over the options menu goes on", vkEscape, "New_Vexo_Level1", "OptionsMenu", true, false, true,
         false, true, 0, R},
        {"Esc on the main menu goes on", vkEscape, "MainMenuWS", "Pause", false, false, true, false, false, 0,
         R},
        {"Esc on GameWon pauses", vkEscape, "GameWon", "Pause", false, false, true, true, true, 0, R},
        {"F5 in the editor asks for the editor list", vkF5, "Level", "Pause", false, true, true, true, false,
         1, L},
        {"F5 while loading is taken and waits", vkF5, "Level", "Pause", false, true, false, true, false, 1,
         D},
        {"F5 without the editor goes on", vkF5, "Level", "Pause", false, false, true, false, false, 0, R},
        {"F5 while paused goes on", vkF5, "Level", "Pause", true, true, true, false, true, 0, R},
        {"another key goes on", 'W', "Level", "Pause", false, true, true, false, false, 0, R},
    };
    for (const auto& r : rows)
    {
        // A new manager for each row, so a list requested by one row cannot show up in the next.
        systemManager manager(false);
        manager.state = r.running ? managerState::Running : managerState::Loading;
        auto& game = static_cast<gameSystem&>(*manager.GetSystem("gameSystem"));
        levels->level = r.level;
        levels->overlay = r.overlay;
        isPaused = r.paused;
        // The option is copied into the query, which therefore does not depend on the row after
        // the loop moves on.
        SetEditorOptionQuery([editor = r.editor] { return editor; });

        const bool result = game.ReceiveMessage(std::make_shared<messageKeyDown>(r.key));
        EXPECT_TRUE(result) << r.what; // taken, or handled by the mailbox and input children
        // The return value is true in both cases, so an empty mailbox queue is what tells a
        // consumed key from one passed on.
        EXPECT_EQ(game.mailboxes->tickQueue.empty(), r.consumed) << r.what;
        EXPECT_EQ(isPaused, r.pausedAfter) << r.what;
        EXPECT_EQ(manager.requestedList, r.requestedAfter) << r.what;
        // In the loading row the request is recorded as list 1 but the state stays Loading, so the
        // load in progress is not disturbed.
        EXPECT_EQ(manager.state.load(), r.stateAfter) << r.what;
    }
}

TEST_F(GameSystemTest, MessagesGoToEveryChildAndAnyAnswerCounts)
{
    gameSystem game;
    auto collision = std::make_shared<message>(messageType::CollisionDetected);
    EXPECT_TRUE(game.ReceiveMessage(collision));
    // One collision lands in two queues, so a child that accepts a message does not stop it from
    // reaching the next one. The queues are read before the erase below removes the mailbox child.
    EXPECT_EQ(game.behaviors->collisionQueue.size(), 1u);
    EXPECT_EQ(game.mailboxes->tickQueue.size(), 1u);
    // Without the two children that take everything, nothing handles a key-up.
    game.children.erase(game.children.begin() + 2, game.children.end());
    EXPECT_FALSE(game.ReceiveMessage(std::make_shared<messageKeyUp>('W')));
}

TEST_F(GameSystemTest, KeyMessagesReachThePlayerAndArmMailboxesOneTickLater)
{
    // The entities come from the SplashScreen script, but the reported level is a playable one,
    // because Esc would not pause on a title screen.
    levels->level = "New_Vexo_Level1";
    levels->script["SplashScreen"] = {[] { return WithBehavior("player", 1); },
                                      [] { return WithBehavior("arm", 4); },
                                      [] { return WithBehavior("camera", 5); }};
    systemManager manager(false);
    auto& game = static_cast<gameSystem&>(*manager.GetSystem("gameSystem"));
    manager.Update(); // set-up gives the player and the arm their mailboxes
    auto& level = levels->spaces[0];
    entity& player = *level[0];
    entity& arm = *level[1];
    ASSERT_NE(player.Get<mailbox>(ct::mailbox), nullptr);
    ASSERT_NE(arm.Get<mailbox>(ct::mailbox), nullptr);
    // Behavior 5 gets no mailbox, so the camera is also absent from the mailbox system's members.
    EXPECT_EQ(level[2]->FindComponent(ct::mailbox), nullptr);
    EXPECT_EQ(game.mailboxes->membersBySpace[0], (std::vector<entity*>{&player, &arm}));

    auto box = [](entity & e) -> auto&
    {
        return e.Get<mailbox>(ct::mailbox)->messages;
    };
    auto gameTick = [&]
    {
        // One nanosecond more than the 8,333,333 ns step, so each advance covers a whole step.
        clock.Advance(8'333'334);
        manager.Update();
    };
    gameTick();
    auto key = std::make_shared<messageKeyDown>('W');
    systemManager::BroadcastMessage(key);
    auto hit = std::make_shared<message>(messageType::CollisionDetected);
    systemManager::BroadcastMessage(hit);
    // The broadcast has only queued the messages. The boxes are filled by the mailbox system's
    // next step.
    EXPECT_TRUE(box(player).empty());

    gameTick();
    ASSERT_EQ(box(player).size(), 2u);
    EXPECT_EQ(box(player)[0], key); // the same shared object in both
    EXPECT_EQ(box(arm)[0], key);
    EXPECT_TRUE(game.behaviors->collisionQueue.empty()); // drained every tick
    EXPECT_TRUE(static_cast<buttonSystem&>(*manager.GetSystem("buttonSystem")).messageQueue.empty());

    gameTick();
    EXPECT_TRUE(box(player).empty()); // replaced, not appended

    // Esc pauses without reaching a mailbox; what arrives while paused waits for the resume.
    systemManager::BroadcastMessage(std::make_shared<messageKeyDown>(vkEscape));
    ASSERT_TRUE(isPaused);
    auto whilePaused = std::make_shared<messageKeyUp>('W');
    systemManager::BroadcastMessage(whilePaused);
    // Two ticks pass to show that the queued key-up is neither delivered nor dropped while the
    // mailbox system stands still.
    gameTick();
    gameTick();
    EXPECT_TRUE(box(player).empty());
    isPaused = false;
    gameTick();
    // The box holds the key-up and nothing else, which also shows that Esc was never queued.
    EXPECT_EQ(box(arm), (messageQueue{whilePaused}));
}
