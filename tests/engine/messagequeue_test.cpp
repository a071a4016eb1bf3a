// The queue of messages that mailboxes and the mailbox system keep from tick to tick.
#include "engine/messagequeue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::shared_ptr<message> Key(int64_t code)
{
    return std::make_shared<messageKeyDown>(code);
}

std::vector<int64_t> Codes(const messageQueue& q)
{
    std::vector<int64_t> codes;
    for (const auto& m : q)
        codes.push_back(static_cast<const messageKeyDown&>(*m).keyCode);
    return codes;
}

TEST(MessageQueue, FirstInFirstOutThroughEmptyingAndRefilling)
{
    messageQueue q;
    EXPECT_TRUE(q.empty());
    for (int64_t code : {1, 2, 3})
        q.push_back(Key(code));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(static_cast<const messageKeyDown&>(*q.front()).keyCode, 1);
    EXPECT_EQ(static_cast<const messageKeyDown&>(*q.back()).keyCode, 3);
    q.pop_front();
    EXPECT_EQ(Codes(q), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(static_cast<const messageKeyDown&>(*q[1]).keyCode, 3);
    q.pop_front();
    q.pop_front();
    EXPECT_TRUE(q.empty());
    q.push_back(Key(4));
    EXPECT_EQ(Codes(q), std::vector<int64_t>{4});

    // A taken message is let go at once.
    auto held = Key(5);
    q.push_back(held);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 2);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 1);

    // Taking the front hands over the queue's own hold.
    q.push_back(held);
    q.push_back(Key(6));
    std::shared_ptr<message> taken = q.take_front();
    EXPECT_EQ(taken, held);
    EXPECT_EQ(held.use_count(), 2);
    EXPECT_EQ(Codes(q), std::vector<int64_t>{6});
    EXPECT_EQ(static_cast<const messageKeyDown&>(*q.take_front()).keyCode, 6);
    EXPECT_TRUE(q.empty());
}

TEST(MessageQueue, AQueueThatNeverEmptiesKeepsItsOrder)
{
    // As while paused: always more coming in than the reader takes at a time.
    messageQueue q;
    std::vector<int64_t> expected;
    int64_t next = 0, taken = 0;
    for (int round = 0; round < 300; ++round)
    {
        for (int i = 0; i < 3; ++i)
            q.push_back(Key(next++));
        for (int i = 0; i < 2; ++i, ++taken)
        {
            ASSERT_EQ(static_cast<const messageKeyDown&>(*q.front()).keyCode, taken);
            q.pop_front();
        }
    }
    for (int64_t code = taken; code < next; ++code)
        expected.push_back(code);
    EXPECT_EQ(Codes(q), expected);
}

TEST(MessageQueue, ACopyHoldsOnlyWhatIsLeftAndSharesTheMessages)
{
    messageQueue source{Key(1), Key(2), Key(3)};
    source.pop_front();
    messageQueue copy{Key(9)};
    copy = source;
    EXPECT_EQ(Codes(copy), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.front(), source.front()); // the same message, not a copy of it
    copy.pop_front();
    EXPECT_EQ(source.size(), 2u);
    EXPECT_FALSE(copy == source);
    const messageQueue built(source);
    EXPECT_EQ(Codes(built), (std::vector<int64_t>{2, 3}));
}

} // namespace
