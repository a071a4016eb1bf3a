// The collision-table, button and camera-weight panels, driven by scripted clicks and typing.
#include "engine/behaviors/collisiontablefactory.h"
#include "engine/component/button/button.h"
#include "engine/component/cameraweight/cameraweight.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/editor/buttonpanel.h"
#include "engine/editor/cameraweightpanel.h"
#include "engine/editor/collisiontablepanel.h"
#include "engine/lvlmngr.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>

namespace
{
using imguitest::panelUnderTest;

// The level list the "levels" combo offers, put back afterwards.
class levelList
{
public:
    // The old list is copied before the body replaces it, since members are initialised first.
    explicit levelList(std::vector<std::string> levels) : saved(LvlMngr::GetInstance().levels)
    {
        LvlMngr::GetInstance().levels = std::move(levels);
    }
    // Running in the destructor restores the list even when a failed ASSERT leaves the test early.
    ~levelList() { LvlMngr::GetInstance().levels = saved; }

private:
    std::vector<std::string> saved;
};

// Gives the combo row of a table from the factory's own order. An unknown name gives the number of
// tables, which is one past the last row.
int TableIndex(const std::string& name)
{
    const std::vector<std::string> names = collisionTableFactory().GetTableNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}
} // namespace

TEST(CollisionTablePanelTest, ALevelTriggerPicksItsLevelAndAnotherTableKeepsIt)
{
    // Declared before the panel, so the test levels stay in place for as long as the panel can
    // draw.
    levelList levels({"Title", "Level1", "Level2"});
    panelUnderTest<collisionTablePropertiesGenerator, collisionTable> p;
    p.ui.Frame();
    EXPECT_FALSE(p.AnyChange()) << "closed header";
    EXPECT_FALSE(p.ui.Shows("Collision Tables"));

    ASSERT_TRUE(p.ui.Click("Collision Table"));
    EXPECT_FALSE(p.ui.Shows("levels")) << "the default table leads nowhere";
    ASSERT_TRUE(p.ui.Pick("Collision Tables", TableIndex("level trigger"), "level trigger"));
    EXPECT_EQ(p.c->name, "level trigger");
    // Picking a table must replace the responses together with the name, or the component would
    // show one table and act by another.
    EXPECT_EQ(p.c->responses, collisionTableFactory().Get("level trigger"));
    EXPECT_TRUE(p.AnyChange());

    // Rows count from 0, so 2 is the third level, after Title and Level1.
    ASSERT_TRUE(p.ui.Pick("levels", 2, "Level2"));
    EXPECT_EQ(p.c->level, "Level2");
    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_collision_table");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->name, "level trigger");
    EXPECT_EQ(reloaded->level, "Level2");

    // The new table has no use for a level, so the combo disappears, but the stored level stays
    // for a later return to a level trigger.
    ASSERT_TRUE(p.ui.Pick("Collision Tables", TableIndex("spikes"), "spikes"));
    EXPECT_EQ(p.c->name, "spikes");
    EXPECT_EQ(p.c->level, "Level2");
    EXPECT_FALSE(p.ui.Shows("levels"));
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(CollisionTablePanelTest, PickingTheShownTableChangesNothing)
{
    panelUnderTest<collisionTablePropertiesGenerator, collisionTable> p;
    // Name and responses are set as a matching pair, so picking the same row has nothing left to
    // change.
    p.c->name = "spikes";
    p.c->responses = collisionTableFactory().Get("spikes");
    ASSERT_TRUE(p.ui.Click("Collision Table"));
    // Drops the answers from the frames that opened the header, so the check below covers the pick
    // alone.
    p.answers.clear();
    ASSERT_TRUE(p.ui.Pick("Collision Tables", TableIndex("spikes"), "spikes"));
    EXPECT_FALSE(p.AnyChange());
    EXPECT_EQ(p.c->name, "spikes");
}

TEST(ButtonPanelTest, TheActionAndTheSelectionReachTheButtonAndItsFile)
{
    const std::vector<std::string> names = ListButtonFunctorNames();
    ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The row is looked up instead of written down, so new actions in the sorted list don't break
    // the test. A missing name would give the size of the list, which the assertion below catches
    // before the pick.
    const int quit = static_cast<int>(std::find(names.begin(), names.end(), "quitFunctor") - names.begin());
    ASSERT_LT(quit, static_cast<int>(names.size()));

    panelUnderTest<buttonPropertiesGenerator, button> p;
    ASSERT_TRUE(p.ui.Click("button"));
    // Opening the header on a default button must not count as an edit, which would happen if the
    // combo wrote back the action it shows.
    EXPECT_FALSE(p.AnyChange()) << "a fresh button shows its own action";
    EXPECT_EQ(p.c->functorID, "debugFunctor");

    ASSERT_TRUE(p.ui.Pick("Functionality", quit, "quitFunctor"));
    EXPECT_EQ(p.c->functorID, "quitFunctor");
    EXPECT_TRUE(p.AnyChange());
    ASSERT_TRUE(p.ui.Click("Selected by default"));
    EXPECT_TRUE(p.c->isSelected);

    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_button");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->functorID, "quitFunctor");
    EXPECT_TRUE(reloaded->isSelected);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(ButtonPanelTest, AnUnknownActionStaysUntilOneIsPicked)
{
    panelUnderTest<buttonPropertiesGenerator, button> p;
    // An action missing from the list must not be replaced by the first row while drawing.
    p.c->functorID = "noSuchAction";
    ASSERT_TRUE(p.ui.Click("button"));
    p.ui.Frame(3);
    EXPECT_EQ(p.c->functorID, "noSuchAction");
    EXPECT_FALSE(p.AnyChange());
    // An edit to another field is reported and still leaves the unknown action untouched.
    ASSERT_TRUE(p.ui.Click("Selected by default"));
    EXPECT_TRUE(p.AnyChange());
    EXPECT_EQ(p.c->functorID, "noSuchAction");
}

TEST(CameraWeightPanelTest, EveryCallCountsAndTheEditsReachTheFile)
{
    panelUnderTest<cameraWeightGenerator, cameraWeight> p;
    // This panel answers true on each call, even with its header closed, so its answer can't tell
    // an edit from a plain redraw. The tests below therefore look at the fields.
    p.ui.Frame(2);
    ASSERT_EQ(p.answers.size(), 2u);
    EXPECT_TRUE(p.answers[0] && p.answers[1]) << "closed header";

    ASSERT_TRUE(p.ui.Click("ct_cameraWeight"));
    ASSERT_TRUE(p.ui.Click("yLock"));
    // Both locks start on, so one click turns yLock off and xLock shows that the other box wasn't
    // touched.
    EXPECT_FALSE(p.c->yLock);
    EXPECT_TRUE(p.c->xLock);
    // ImGui draws a vector field as one unnamed box per component, under the field's label and the
    // component's index: 0 is x and 1 is y. The label must be spelled as the panel spells it,
    // since the ID is made from it.
    ASSERT_TRUE(p.ui.Type({"ofset", 0, ""}, "12.5"));
    ASSERT_TRUE(p.ui.Type({"ofset", 1, ""}, "-3"));
    EXPECT_FLOAT_EQ(p.c->offset.x, 12.5f);
    EXPECT_FLOAT_EQ(p.c->offset.y, -3.0f);

    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_cameraWeight");
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->yLock);
    EXPECT_FLOAT_EQ(reloaded->offset.x, 12.5f);
    EXPECT_FLOAT_EQ(reloaded->offset.y, -3.0f);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(ImGuiDriverTest, AnAssertionInAFrameFailsTheTestAndStopsTheFrames)
{
    int frames = 0;
    imguitest::driver ui(
        [&frames]
        {
            ++frames;
            ImGui::PopID(); // more pops than pushes
        });
    // The macro catches the expected failure, so this test passes only if the driver reports one.
    // Three frames are asked for, but the first one asserts, so the counter stops at 1.
    EXPECT_NONFATAL_FAILURE(ui.Frame(3), "ImGui assertion");
    EXPECT_TRUE(ui.Asserted());
    EXPECT_EQ(frames, 1);
}
