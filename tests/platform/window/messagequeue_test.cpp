/*
 * Posts messages directly or through SDL and checks which ones PeekWindowMessage hands out, and in
 * what order. The queue is shared state outside the fixture, so it is emptied before and after
 * each test. A successful peek removes the message, and TakeAll repeats it until the queue is
 * empty.
 */
#include "platform/window/messagequeue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace platform;

namespace
{

class MessageQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearWindowMessages(); }
    void TearDown() override { ClearWindowMessages(); }

    static std::vector<windowMessage> TakeAll()
    {
        std::vector<windowMessage> out;
        windowMessage m;
        while (PeekWindowMessage(m))
            out.push_back(m);
        return out;
    }
};

windowMessage Move(int x, int y)
{
    return {WM_MOUSEMOVE, 0, PackPoint(x, y)};
}

} // namespace

TEST_F(MessageQueueTest, HandsOutOneMessageAtATimeInPostedOrder)
{
    PostWindowMessage({WM_KEYDOWN, 'W', 0});
    PostWindowMessage({WM_LBUTTONDOWN, 0, PackPoint(5, 6)});
    PostWindowMessage({WM_KEYUP, 'W', 0});
    EXPECT_EQ(PendingWindowMessages(), 3u);

    windowMessage m;
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(PendingWindowMessages(), 2u);
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_FALSE(PeekWindowMessage(m));
}

// Eight posts become five messages. Only neighbours of the same kind merge, so the key keeps the
// moves at 3 and 4 apart, and the later size replaces both the state and the dimensions of the
// earlier one.
TEST_F(MessageQueueTest, ConsecutiveMovesAndSizesKeepOnlyTheLatest)
{
    PostWindowMessage(Move(1, 1));
    PostWindowMessage(Move(2, 2));
    PostWindowMessage(Move(3, 3)); // one move from the latest position
    PostWindowMessage({WM_KEYDOWN, 'A', 0});
    PostWindowMessage(Move(4, 4)); // a move after a key is a new message
    PostWindowMessage({WM_SIZE, SIZE_RESTORED, PackPoint(900, 500)});
    PostWindowMessage({WM_SIZE, SIZE_MAXIMIZED, PackPoint(1900, 1000)});
    PostWindowMessage(Move(5, 5));

    const auto all = TakeAll();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWordSigned(all[0].lParam), 3);
    EXPECT_EQ(all[1].message, WM_KEYDOWN);
    EXPECT_EQ(all[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWordSigned(all[2].lParam), 4);
    EXPECT_EQ(all[3].message, WM_SIZE);
    EXPECT_EQ(all[3].wParam, SIZE_MAXIMIZED);
    EXPECT_EQ(LowWordSigned(all[3].lParam), 1900);
    EXPECT_EQ(all[4].message, WM_MOUSEMOVE);
}

TEST_F(MessageQueueTest, QuitIsQueuedOnceWhileWaitingAndAgainAfterItWasTaken)
{
    // Five posts give three messages: the second PostQuit and the directly posted WM_QUIT find one
    // already waiting.
    PostWindowMessage({WM_KEYDOWN, 'A', 0});
    PostQuit();
    PostWindowMessage({WM_KEYUP, 'A', 0});
    PostQuit();
    PostWindowMessage({WM_QUIT, 0, 0});

    const auto all = TakeAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].message, WM_QUIT); // in queue order, not held back

    PostQuit();
    windowMessage m;
    ASSERT_TRUE(PeekWindowMessage(m));
    EXPECT_EQ(m.message, WM_QUIT);
}

// The real producer: SDL's queue is drained (translated, filtered, coalesced) on every
// request for a message, and a termination signal arrives as the quit message.
TEST_F(MessageQueueTest, SdlEventsAndSignalsReachTheQueueTranslated)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Events raised by initialisation itself would add to the expected count, so they are thrown
    // away first.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_e;
    key.key.keysym.scancode = SDL_SCANCODE_E;
    SDL_PushEvent(&key);
    for (int i = 0; i < 3; ++i)
    {
        // The x positions are 0, 10 and 20; merging leaves one move at 20.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 10 * i;
        motion.motion.y = 7;
        SDL_PushEvent(&motion);
    }
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    SDL_PushEvent(&pad);
    // Must come after SDL_Init, which installs SDL's handler for this signal; the default action
    // would end the test process.
    std::raise(SIGTERM);

    const auto all = TakeAll();
    // Shuts SDL down before the assertions, since a failed ASSERT would return past it.
    SDL_Quit();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].message, WM_KEYDOWN);
    EXPECT_EQ(all[0].wParam, uint64_t('E'));
    EXPECT_EQ(all[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWordSigned(all[1].lParam), 20);
    EXPECT_EQ(all[2].message, WM_QUIT);
}
