// What the not-yet-built systems already do for the loop.
#include "../systemprobes.h"
#include "engine/globals.h"
#include "engine/systemmanager.h"
#include "engine/systems/graphicssystem.h"
#include "engine/systems/inputsystem.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/windowglobals.h"

#include <gtest/gtest.h>

namespace
{
constexpr int64_t vkF5 = 116;

// Gives each test a fixed display frequency of 60. The destructor takes the source away again and
// clears `graphicsUpdated`, which the graphics system's Update sets, so that neither reaches the
// next test.
struct StandInTest : ::testing::Test
{
    probes::cleanGlobals globals;
    StandInTest()
    {
        SetDisplayFrequencySource([] { return 60; });
    }
    ~StandInTest() override
    {
        SetDisplayFrequencySource({});
        graphicsUpdated = false;
    }
};
} // namespace

TEST_F(StandInTest, TheEditorsF5AsksForTheGameListOnlyWhileRunning)
{
    // `requestedList` reads 1 before any request, so the change to 0 below can only come from the
    // key press made while Running. The key release in between must be neither claimed nor acted
    // on.
    systemManager manager(true);
    auto& editor = *manager.GetSystem("levelEditorSystem");
    editor.ReceiveMessage(std::make_shared<messageKeyDown>(vkF5));
    EXPECT_EQ(manager.requestedList, 1); // Start: nothing
    manager.state = managerState::Running;
    EXPECT_FALSE(editor.ReceiveMessage(std::make_shared<messageKeyUp>(vkF5)));
    EXPECT_EQ(manager.requestedList, 1);
    editor.ReceiveMessage(std::make_shared<messageKeyDown>(vkF5));
    EXPECT_EQ(manager.requestedList, 0);
    EXPECT_EQ(manager.state.load(), managerState::LevelChangeRequested);
}

TEST_F(StandInTest, FrameFlagsOfTheGraphicsSystemAndTheEditor)
{
    graphicsSystem graphics;
    graphics.Update();
    EXPECT_TRUE(graphicsUpdated);
    EXPECT_FALSE(frameRendered);
    graphics.PostUpdate();
    EXPECT_TRUE(frameRendered);

    // Cleared by hand, or the true left by the graphics system would satisfy the editor's check as
    // well.
    frameRendered = false;
    levelEditorSystem editor;
    editor.PostUpdate();
    EXPECT_TRUE(frameRendered);
}

TEST_F(StandInTest, TheInputSystemClaimsTheEndOfAMouseHold)
{
    inputSystem input;
    // A true result is what claims the message.
    EXPECT_TRUE(input.ReceiveMessage(std::make_shared<message>(messageType::MouseHoldEnd)));
}
