// The animation panel: sheet file, current and default animations, the current entry's
// values, and the add and delete windows, through scripted ImGui frames.
#include "engine/component/animation/animation.h"
#include "engine/editor/animationpanel.h"
#include "engine/levelloader.h"
#include "engine/trace.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace
{
// An animation with a ten-frame sheet and two entries, shown by the panel in scripted frames. The
// driver's callback stores what Generate returns, and trace messages are gathered in reports.
struct animationUnderTest
{
    animationUnderTest()
    {
        a->frames.resize(10);
        a->set["idle"] = {0, 3, 0.1f, true};
        a->set["run"] = {4, 8, 0.05f, false};
        a->currentAnimation = "idle";
        a->startingAnimation = "idle";
        SetThreadTraceDiverter([this](int, const std::string& message, const std::string&)
                               { reports.push_back(message); });
    }
    // The diverter captures this object, so it is removed before the members are destroyed.
    ~animationUnderTest() { SetThreadTraceDiverter(nullptr); }

    animationPropertiesGenerator panel;
    std::shared_ptr<animation> a = std::make_shared<animation>();
    std::vector<bool> answers;
    std::vector<std::string> reports;
    // Declared last because its callback uses the panel, the animation and the answers; they are
    // built before it and destroyed after it.
    imguitest::driver ui{[this] { answers.push_back(panel.Generate(a)); }};

    bool AnyChange() const { return std::find(answers.begin(), answers.end(), true) != answers.end(); }
    // Opens the header and drops the answers given so far, so AnyChange speaks only of what
    // follows.
    bool Open()
    {
        const bool clicked = ui.Click("Animation");
        answers.clear();
        return clicked;
    }
};
} // namespace

// The flag alone must not bring up the add window; with the header closed the panel does not draw
// it.
TEST(AnimationPanelTest, AClosedHeaderChangesNothingAndOpensNoWindow)
{
    animationUnderTest p;
    p.panel.addAnimationOpen = true;
    p.ui.Frame(2);
    EXPECT_FALSE(p.AnyChange());
    EXPECT_EQ(ImGui::FindWindowByName("Add Animation"), nullptr);
}

// Choosing a sheet replaces the frames and starts playback but keeps the named entries and the
// current name. The sheets are looked up by a relative path, so the test has to run from the
// folder that holds GameData.
TEST(AnimationPanelTest, AnotherSheetReplacesTheFramesAndPlays)
{
    const std::vector<std::string> files = ListFiles("GameData/Assets/Art/AnimationJSON");
    ASSERT_FALSE(files.empty());
    animationUnderTest p;
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.ui.Pick("Animation Files", 0, files[0]));
    EXPECT_EQ(p.a->animationJSONFile, files[0]);
    EXPECT_FALSE(p.a->frames.empty());
    // Ten is the fixture's own frame count, so another number shows that the sheet was really
    // loaded.
    EXPECT_NE(p.a->frames.size(), 10u);
    EXPECT_GT(p.a->sheetWidth, 0);
    EXPECT_TRUE(p.a->playing);
    EXPECT_EQ(p.a->currentAnimation, "idle");
    EXPECT_EQ(p.a->set.size(), 2u);
    EXPECT_TRUE(p.AnyChange());
}

// All edits after the first pick go to "run", the current entry, and "idle" has to stay as it was.
TEST(AnimationPanelTest, TheCurrentAnimationAndItsValuesAreEditedAndSaved)
{
    animationUnderTest p;
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.ui.Pick("Current Animation", 1, "run"));
    EXPECT_EQ(p.a->currentAnimation, "run");
    EXPECT_EQ(p.a->currentFrame, 4u) << "restarted at its first frame";
    EXPECT_TRUE(p.AnyChange());

    // Frames are held within the sheet's ten.
    ASSERT_TRUE(p.ui.Type("Starting frame:", "12"));
    // Ten frames have indices 0 to 9, so 12 becomes 9. The frame now showing moves to the new
    // start as well.
    EXPECT_EQ(p.a->set.at("run").startingFrame, 9u);
    EXPECT_EQ(p.a->currentFrame, 9u);
    ASSERT_TRUE(p.ui.Type("Ending frame:", "-4"));
    // A negative number is held at 0 before it reaches the unsigned field, where -4 would
    // otherwise wrap to a huge index.
    EXPECT_EQ(p.a->set.at("run").endFrame, 0u);
    ASSERT_TRUE(p.ui.Type("Frame duration:", "-1"));
    EXPECT_EQ(p.a->set.at("run").frameDuration, 0.0f);
    ASSERT_TRUE(p.ui.Type("Frame duration:", "0.5"));
    ASSERT_TRUE(p.ui.Click("Loopable: "));
    EXPECT_TRUE(p.a->set.at("run").isLooping);
    ASSERT_TRUE(p.ui.Pick("Default Animation", 1, "run"));
    EXPECT_EQ(p.a->startingAnimation, "run");
    EXPECT_EQ(p.a->set.at("idle").startingFrame, 0u) << "only the current entry";
    EXPECT_TRUE(p.reports.empty());

    // The edits have to reach the component itself and its saved form, not just the widgets.
    const auto reloaded = imguitest::SaveAndReload(p.a, "ct_animation");
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(reloaded->set.count("run"), 1u);
    EXPECT_EQ(reloaded->set.at("run").startingFrame, 9u);
    EXPECT_FLOAT_EQ(reloaded->set.at("run").frameDuration, 0.5f);
    EXPECT_TRUE(reloaded->set.at("run").isLooping);
    EXPECT_EQ(reloaded->startingAnimation, "run");
    EXPECT_FALSE(p.ui.Asserted());
}

// "none" stands for no animation and is no error, while a name without an entry in the set is
// reported.
TEST(AnimationPanelTest, NoneWritesNothingAndAMissingEntryIsReportedOnce)
{
    animationUnderTest p;
    p.a->currentAnimation = "none";
    ASSERT_TRUE(p.Open());
    // The field still accepts typing, but there is no entry to store the number in.
    ASSERT_TRUE(p.ui.Type("Starting frame:", "5"));
    EXPECT_EQ(p.a->set.at("idle").startingFrame, 0u);
    EXPECT_FALSE(p.AnyChange());
    EXPECT_TRUE(p.reports.empty());

    // The name stays missing through five frames and an edit, yet one report is expected. The
    // panel therefore has to remember which name it last complained about.
    p.a->currentAnimation = "jump";
    p.ui.Frame(5);
    ASSERT_TRUE(p.ui.Type("Frame duration:", "3"));
    EXPECT_EQ(p.reports.size(), 1u) << "once, not in every frame";
    // Looking up the missing name must not insert an empty entry, as a map's index operator would.
    EXPECT_EQ(p.a->set.size(), 2u);
    p.a->currentAnimation = "fall";
    p.ui.Frame(3);
    EXPECT_EQ(p.reports.size(), 2u) << "another missing name is reported again";
}

// The add window is run twice, first with a name that is taken and then with a new one. Deleting
// acts on the current animation, which is still "idle" because adding does not switch to the new
// entry.
TEST(AnimationPanelTest, TheWindowsAddANewNameAndDeleteTheCurrentAnimation)
{
    animationUnderTest p;
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.ui.Click("Add Animation"));
    // "Add Animation" is both the button's label and the window's title; the last argument directs
    // the typing to the window.
    ASSERT_TRUE(p.ui.Type({"Name:"}, "idle", "Add Animation"));
    ASSERT_TRUE(p.ui.ClickIn("Add Animation", {"Create"}));
    EXPECT_FALSE(p.panel.addAnimationOpen);
    // Create closes the window in this case too, and the answers stay false because the set did
    // not change.
    EXPECT_EQ(p.a->set.at("idle").endFrame, 3u) << "an existing name keeps its entry";
    EXPECT_FALSE(p.AnyChange());

    ASSERT_TRUE(p.ui.Click("Add Animation"));
    ASSERT_TRUE(p.ui.Type({"Name:"}, "jump", "Add Animation"));
    ASSERT_TRUE(p.ui.Type({"Ending frame:"}, "30", "Add Animation"));
    ASSERT_TRUE(p.ui.ClickIn("Add Animation", {"Create"}));
    ASSERT_EQ(p.a->set.count("jump"), 1u);
    // The typed 30 is held to the last frame, 9. Looping and the duration of 0.25 were not typed
    // and are what a new entry starts with.
    EXPECT_EQ(p.a->set.at("jump").endFrame, 9u);
    EXPECT_TRUE(p.a->set.at("jump").isLooping);
    EXPECT_FLOAT_EQ(p.a->set.at("jump").frameDuration, 0.25f);

    ASSERT_TRUE(p.ui.Click("Delete An Animation"));
    // The window's title has a small "an" where the button has "An", so the two strings cannot be
    // swapped.
    ASSERT_TRUE(p.ui.ClickIn("Delete an Animation", {"Delete this animation"}));
    EXPECT_EQ(p.a->set.count("idle"), 0u);
    // The current name is reset along with the erased entry; otherwise the panel would go on to
    // report a missing animation.
    EXPECT_EQ(p.a->currentAnimation, "none");
    EXPECT_FALSE(p.panel.deleteAnimationOpen);
    EXPECT_FALSE(p.ui.Asserted());
}
