// The behaviour panel: each behaviour's editor and what it reports, adding, deleting and
// the initial behaviour, through scripted ImGui frames.
#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorMovablePlatform.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorTutorial_Image.h"
#include "engine/behaviors/behaviortype.h"
#include "engine/behaviors/createbehavior.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/editor/behaviorspanel.h"
#include "engine/editor/texturepicker.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
const char* const scope = "behaviors";

// The panel's widgets live in an ID scope of their own, so a path to one starts with that scope.
// The header and the separate windows are outside it and are addressed without this helper.
std::vector<imguitest::idPart> InPanel(const std::string& label)
{
    return {std::string(scope), label};
}

// A bundle with the given behaviours, shown by the panel in scripted frames. The answers record
// what Generate returned.
struct bundleUnderTest
{
    explicit bundleUnderTest(std::initializer_list<int32_t> types)
    {
        for (int32_t type : types)
            bundle->AddBehavior(type, CreateBehavior(type));
    }
    behaviorsPropertiesGenerator panel;
    std::shared_ptr<behaviorBundle> bundle = std::make_shared<behaviorBundle>();
    std::vector<bool> answers;
    // The callback uses the members above, so it has to stay declared after them.
    imguitest::driver ui{[this] { answers.push_back(panel.Generate(bundle)); }};

    bool Open()
    {
        // Clearing after the click keeps the opening frames out of AnyChange.
        const bool clicked = ui.Click("Behaviors");
        answers.clear();
        return clicked;
    }
    bool AnyChange() const { return std::find(answers.begin(), answers.end(), true) != answers.end(); }
    // Throws when the bundle lacks the type or holds another class under it, so a wrong set-up
    // fails here and not in a later check.
    template <typename T> T& Get(int32_t type) { return dynamic_cast<T&>(*bundle->behaviors.at(type)); }
};
} // namespace

// Storing a value and reporting a change are separate: some fields take the typed number while
// Generate still answers false. The table pins both for each field, so a widget moved from one
// group to the other is noticed.
TEST(BehaviorsPanelTest, EachEditorStoresItsValuesAndReportsOnlyWhatCounts)
{
    // The typed text goes into the labelled field; check then looks at the stored value, and
    // reported is the answer expected from the panel. Out-of-range input is covered as well: 2.7
    // minutes are stored as 2, and a bonus of -3 as 0. The camera row checks the report alone.
    struct
    {
        int32_t type;
        const char* label;
        const char* typed;
        bool reported;
        std::function<void(behavior&)> check;
    } cases[] = {
        {bt_player, "Jump Speed", "9", true,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorPlayer&>(b).jumpSpeed, 9.0f); }},
        {bt_player, "Minimum Ghosting Speed", "8", false,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorPlayer&>(b).minimumGhostingSpeed, 8.0f); }},
        {bt_movPlatform, "Platform Speed:", "3", true,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorMovablePlatform&>(b).platformSpeed, 3.0f); }},
        {bt_movPlatform, "Negative X Range:", "-4", false,
         [](behavior& b)
         {
             auto& p = dynamic_cast<behaviorMovablePlatform&>(b);
             // A range of -4 is held at 0, so the lower limit falls on the start position.
             EXPECT_EQ(p.negXRange, 0.0f);
             EXPECT_EQ(p.minX, p.startPosition.x);
         }},
        {bt_movPlatform, "Positive X Range:", "6", true,
         [](behavior& b)
         {
             auto& p = dynamic_cast<behaviorMovablePlatform&>(b);
             // The limit is absolute: a start at 10 and a range of 6 give 16.
             EXPECT_EQ(p.maxX, p.startPosition.x + 6.0f);
         }},
        {bt_arm, "Throwing indicator radius:", "-1", false,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorArm&>(b).radius, 2.0f); }},
        {bt_arm, "Disc throw force", "90", true,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorArm&>(b).force, 90.0f); }},
        {bt_timer, "Min", "2.7", true,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorTimer&>(b).min, 2u); }},
        {bt_timer, "Sec", "-0.5", false,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorTimer&>(b).sec, 0u); }},
        {bt_timer, "Bonus", "-3", true,
         [](behavior& b) { EXPECT_EQ(dynamic_cast<behaviorTimer&>(b).bonus, 0u); }},
        {bt_camera, "Idle Distance From Player", "5", false, [](behavior&) {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        bundleUnderTest p({c.type});
        // With a start at the origin, a limit that left out the start position would pass
        // unnoticed; 10 tells the two apart.
        if (c.type == bt_movPlatform)
            p.Get<behaviorMovablePlatform>(c.type).startPosition = {10, 4, 0, 0};
        ASSERT_TRUE(p.Open());
        ASSERT_TRUE(p.ui.Type(InPanel(c.label), c.typed));
        c.check(*p.bundle->behaviors.at(c.type));
        // One true answer in any frame since the header was opened is enough to count as reported.
        EXPECT_EQ(p.AnyChange(), c.reported);
        EXPECT_FALSE(p.ui.Asserted());
    }
}

// Two behaviours are edited in one bundle, so this also shows that each value is saved with its
// own behaviour.
TEST(BehaviorsPanelTest, EditedValuesSurviveASaveAndReload)
{
    bundleUnderTest p({bt_player, bt_timer});
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.ui.Type(InPanel("Movement Speed"), "7.5"));
    ASSERT_TRUE(p.ui.Type(InPanel("Sec"), "45"));
    const auto reloaded = imguitest::SaveAndReload(p.bundle, "ct_behavior_bundle");
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(reloaded->behaviors.count(bt_player), 1u);
    EXPECT_EQ(dynamic_cast<behaviorPlayer&>(*reloaded->behaviors.at(bt_player)).moveSpeed, 7.5f);
    EXPECT_EQ(dynamic_cast<behaviorTimer&>(*reloaded->behaviors.at(bt_timer)).sec, 45u);
}

// Adding, deleting and choosing the initial behaviour alter the bundle, yet Generate must answer
// false for all of them. The steps build on each other: the arm added in the middle is later made
// initial and is the one left after the player is deleted.
TEST(BehaviorsPanelTest, BehavioursAreAddedOnceDeletedAndMadeInitialWithoutAChange)
{
    const std::vector<std::string> all = GetAllBehaviorTypeNames();
    // Gives the name's position in the full list of types, which is what the combo shows. An
    // unknown name would give the list's length, one past the last choice.
    const auto index = [&](const std::string& name)
    { return static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin()); };

    bundleUnderTest p({bt_player});
    ASSERT_TRUE(p.Open());
    // A type the bundle holds is refused, and the window closes.
    ASSERT_TRUE(p.ui.Click(InPanel("Add a new behavior")));
    // The add window offers types the bundle already holds, so the refusal comes when the button
    // is pressed.
    ASSERT_TRUE(p.ui.Pick({"Behavior Types"}, index("bt_player"), "bt_player", "Add New Behavior"));
    ASSERT_TRUE(p.ui.ClickIn("Add New Behavior", {"Add Behavior"}));
    EXPECT_FALSE(p.panel.addBehaviorOpen);
    EXPECT_EQ(p.bundle->behaviors.size(), 1u);

    ASSERT_TRUE(p.ui.Click(InPanel("Add a new behavior")));
    ASSERT_TRUE(p.ui.Pick({"Behavior Types"}, index("bt_arm"), "bt_arm", "Add New Behavior"));
    ASSERT_TRUE(p.ui.ClickIn("Add New Behavior", {"Add Behavior"}));
    ASSERT_EQ(p.bundle->behaviors.count(bt_arm), 1u);

    // The arm's widgets follow the player's.
    EXPECT_TRUE(p.ui.Shows(InPanel("Disc throw force")));
    // This combo lists the bundle's own behaviours, so the arm is at 1 after the player at 0,
    // whatever its place in the full list.
    ASSERT_TRUE(p.ui.Pick(InPanel("Initial Behavior"), 1, "bt_arm"));
    EXPECT_EQ(p.bundle->initialBehavior, bt_arm);

    // The player is at 0 in the same short list.
    ASSERT_TRUE(p.ui.Pick(InPanel("Select a behavior to delete"), 0, "bt_player"));
    ASSERT_TRUE(p.ui.Click(InPanel("Delete Selected Behavior")));
    EXPECT_EQ(p.bundle->behaviors.count(bt_player), 0u);
    EXPECT_EQ(p.bundle->behaviors.count(bt_arm), 1u);
    EXPECT_FALSE(p.AnyChange());
    EXPECT_FALSE(p.ui.Asserted());
}

// The picture is chosen in a later frame than the click, so the panel has to ask the picker again
// until an answer comes.
TEST(BehaviorsPanelTest, TheTutorialPicturesComeFromThePickerAndACancelKeepsThem)
{
    // Stands in for the real picker and gives its answer without drawing anything. An empty answer
    // plays the part of a cancel.
    struct scriptedPicker : texturePicker
    {
        std::optional<std::string> answer;
        unsigned int asking = 0;
        // Registers itself for as long as it lives. It is declared before the fixture and so
        // outlives the panel that uses it.
        scriptedPicker() { SetTexturePicker(this); }
        ~scriptedPicker() override { SetTexturePicker(nullptr); }
        void Open(unsigned int requester) override { asking = requester; }
        std::optional<std::string> Chosen(unsigned int requester) override
        {
            // Zero means that nobody is waiting. A requester other than the one that opened the
            // picker gets nothing, so one button cannot take another's picture.
            if (requester != asking || asking == 0)
                return std::nullopt;
            // Cleared before answering, so a choice is handed out once and later frames do not
            // store it again.
            asking = 0;
            return answer;
        }
    } picker;

    bundleUnderTest p({bt_tutorialimage});
    auto& t = p.Get<behaviorTutorial_Image>(bt_tutorialimage);
    t.images[0] = "padPicture";
    ASSERT_TRUE(p.Open());
    // No answer is set yet, so the first round ends as a cancel. The old name has to survive that
    // rather than be replaced by an empty one.
    ASSERT_TRUE(p.ui.Click(InPanel("Select Game-Pad Image")));
    p.ui.Frame(2);
    EXPECT_EQ(t.images[0], "padPicture") << "cancelled";
    picker.answer = "tutorialPad";
    ASSERT_TRUE(p.ui.Click(InPanel("Select Game-Pad Image")));
    // Two more frames give the panel the chance to collect the answer.
    p.ui.Frame(2);
    EXPECT_EQ(t.images[0], "tutorialPad");
    // A new picture is stored but is not reported as a change.
    EXPECT_FALSE(p.AnyChange());
}
