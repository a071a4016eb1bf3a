/*
 * Checks how messages travel from ReceiveMessage through the system's tickQueue into the mailbox
 * component of member entities. The fixture gives two entities a mailbox and registers both; its
 * tests queue messages, then either run a full pass and look into the mailboxes or leave the queue
 * waiting to see how far it grows. The last test uses a mailbox alone, to see what a clone shares.
 */
#include "../systemprobes.h"
#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systems/mailboxsystem.h"

#include <gtest/gtest.h>

namespace
{

struct mailboxFixture : ::testing::Test
{
    probes::cleanGlobals globals;
    mailboxSystem system;
    entity player, arm;

    mailboxFixture()
    {
        for (entity* e : {&player, &arm})
        {
            e->SetComponent(ct::mailbox, std::make_shared<mailbox>());
            system.AddEntity(e, 0);
        }
    }
    // Returns a reference into the component, so the entity must still have its mailbox.
    messageQueue& Box(entity& e) { return e.Get<mailbox>(ct::mailbox)->messages; }
    void Pass()
    {
        system.Update();
        system.UpdateEntities();
        system.PostUpdate();
    }
};

} // namespace

TEST_F(mailboxFixture, EveryMailboxGetsTheSameMessagesAndEachPassReplacesThem)
{
    auto down = std::make_shared<messageKeyDown>('W');
    auto up = std::make_shared<messageKeyUp>('W');
    EXPECT_TRUE(system.ReceiveMessage(down));
    EXPECT_TRUE(system.ReceiveMessage(up));
    Pass();
    EXPECT_TRUE(system.tickQueue.empty());
    for (entity* e : {&player, &arm})
    {
        ASSERT_EQ(Box(*e).size(), 2u);
        EXPECT_EQ(Box(*e)[0], down); // the shared object itself
        EXPECT_EQ(Box(*e)[1], up);
    }

    auto click = std::make_shared<messageMouseClick>(0, vector4{3, 4, 0, 0}, true);
    system.ReceiveMessage(click);
    Pass();
    // Comparing the whole queue also shows that the two key messages of the first pass are gone.
    EXPECT_EQ(Box(player), (messageQueue{click}));

    Pass(); // nothing arrived: the mailboxes are emptied
    EXPECT_TRUE(Box(player).empty());
    EXPECT_TRUE(Box(arm).empty());
}

TEST_F(mailboxFixture, AMemberWhoseMailboxWasTakenIsSkipped)
{
    // The entity stays registered with the system and loses only its component, so the pass still
    // has to cope with it.
    player.RemoveComponent(ct::mailbox);
    system.ReceiveMessage(std::make_shared<message>(messageType::MouseHeld));
    Pass();
    EXPECT_EQ(Box(arm).size(), 1u);
}

TEST_F(mailboxFixture, WhilePausedOnlyTheNewestMessagesAreKept)
{
    const size_t limit = mailboxSystem::pausedQueueLimit;
    for (size_t i = 0; i < limit + 10; ++i)
        system.ReceiveMessage(std::make_shared<messageKeyDown>(static_cast<int64_t>(i)));
    EXPECT_EQ(system.tickQueue.size(), limit + 10); // no limit while the game runs
    system.PostUpdate();

    isPaused = true;
    for (size_t i = 0; i < 3 * limit; ++i)
        system.ReceiveMessage(std::make_shared<messageKeyDown>(static_cast<int64_t>(i)));
    ASSERT_EQ(system.tickQueue.size(), limit);
    // Were the limit 4, keys 0 to 11 would arrive and 8 to 11 remain: 2 * 4 in front, 3 * 4 - 1 at
    // the back.
    EXPECT_EQ(static_cast<messageKeyDown&>(*system.tickQueue.front()).keyCode,
              static_cast<int64_t>(2 * limit));
    EXPECT_EQ(static_cast<messageKeyDown&>(*system.tickQueue.back()).keyCode,
              static_cast<int64_t>(3 * limit - 1));
}

TEST(Mailbox, CloneSharesTheMessages)
{
    mailbox box;
    box.messages.push_back(std::make_shared<messageKeyUp>(27));
    auto copy = std::dynamic_pointer_cast<mailbox>(box.Clone());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->messages.size(), 1u);
    // Compares pointers, so a message duplicated with equal contents would fail here.
    EXPECT_EQ(copy->messages[0], box.messages[0]);
}
