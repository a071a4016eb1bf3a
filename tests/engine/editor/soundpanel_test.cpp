// The sound panel over the event list the sound system offers, driven by scripted clicks.
#include "engine/component/sound/sound.h"
#include "engine/editor/soundpanel.h"
#include "engine/systems/soundsystem.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Used both as the combo's list and as a sound's events. In either, row 1 is "event:/b".
const std::vector<std::string> paths = {"event:/a", "event:/b", "event:/c"};

// The paths the "All Event IDs" combo offers, put back afterwards.
class eventNames
{
public:
    // The list is a global that the combo reads, so it is copied before being replaced and put
    // back even after an early return.
    explicit eventNames(std::vector<std::string> names) : saved(soundEventNames)
    {
        soundEventNames = std::move(names);
    }
    ~eventNames() { soundEventNames = saved; }

private:
    std::vector<std::string> saved;
};

struct soundPanelUnderTest
{
    // A sound holding these events.
    explicit soundPanelUnderTest(const std::vector<std::string>& events = {})
    {
        // The false leaves each event without its start flag, so a flag found later must come from
        // a click.
        for (const auto& path : events)
            s->AddEvent(path, false);
    }
    soundPropertiesGenerator panel;
    std::shared_ptr<sound> s = std::make_shared<sound>();
    bool answered = false;
    // Generate stands on the left of the || on purpose: on the right it would be skipped once
    // answered is true, and the panel would stop drawing. The flag stays set after any frame that
    // reports a change.
    imguitest::driver ui{[this] { answered = panel.Generate(s) || answered; }};
};

} // namespace

TEST(SoundPanelTest, ChosenEventsAreAddedOnceAndNeverReportedAsAChange)
{
    eventNames names(paths);
    soundPanelUnderTest p;
    p.ui.Frame();
    EXPECT_FALSE(p.ui.Shows("All Event IDs")) << "closed header";
    ASSERT_TRUE(p.ui.Click("Sound"));
    ASSERT_TRUE(p.ui.Pick("All Event IDs", 1, "event:/b"));
    ASSERT_EQ(p.s->events.count("event:/b"), 1u);
    const soundEvent& added = p.s->events.at("event:/b");
    EXPECT_FALSE(added.autoPlay);
    EXPECT_FALSE(added.playing);
    EXPECT_EQ(added.volume, 1.0f);

    // A volume other than the default 1 marks the record, so a second pick that replaced the event
    // would show up as a volume of 1.
    p.s->events.at("event:/b").volume = 0.25f;
    ASSERT_TRUE(p.ui.Pick("All Event IDs", 1, "event:/b"));
    EXPECT_EQ(p.s->events.size(), 1u);
    EXPECT_EQ(p.s->events.at("event:/b").volume, 0.25f) << "a path already held is left as it is";
    // The event was added, yet the panel's answer stays false, so callers can't learn of an
    // addition from it.
    EXPECT_FALSE(p.answered);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(SoundPanelTest, TheSelectedEventsStartAndVolumeReachTheFile)
{
    // The list shows the sound's own events, so this test needs no names for the combo.
    soundPanelUnderTest p(paths);
    ASSERT_TRUE(p.ui.Click("Sound"));
    ASSERT_TRUE(p.ui.PickRow("Current Sound Events", 1, "event:/b"));
    ASSERT_TRUE(p.ui.Click("Start"));
    ASSERT_TRUE(p.ui.Type("Sound Volume:", "0.4"));
    EXPECT_TRUE(p.s->events.at("event:/b").autoPlay);
    EXPECT_FALSE(p.s->events.at("event:/b").playing) << "only the saved start flag";
    EXPECT_FLOAT_EQ(p.s->events.at("event:/b").volume, 0.4f);
    // The drag keeps the volume within 0..1 whatever is typed.
    ASSERT_TRUE(p.ui.Type("Sound Volume:", "5"));
    EXPECT_EQ(p.s->events.at("event:/b").volume, 1.0f);
    ASSERT_TRUE(p.ui.Type("Sound Volume:", "-2"));
    EXPECT_EQ(p.s->events.at("event:/b").volume, 0.0f);
    // Back to a value that is neither a limit nor the default, so the reloaded volume can only
    // come from the file.
    ASSERT_TRUE(p.ui.Type("Sound Volume:", "0.4"));

    const auto reloaded = imguitest::SaveAndReload(p.s, "ct_sound");
    ASSERT_TRUE(reloaded);
    // Untouched events are saved too, and the start flag belongs to the selected one alone.
    ASSERT_EQ(reloaded->events.size(), 3u);
    EXPECT_TRUE(reloaded->events.at("event:/b").autoPlay);
    EXPECT_FALSE(reloaded->events.at("event:/a").autoPlay);
    EXPECT_FLOAT_EQ(reloaded->events.at("event:/b").volume, 0.4f);
    EXPECT_FALSE(p.answered);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(SoundPanelTest, DeletingKeepsTheRowNumberUntilItIsPastTheEnd)
{
    soundPanelUnderTest p(paths);
    ASSERT_TRUE(p.ui.Click("Sound"));
    ASSERT_TRUE(p.ui.PickRow("Current Sound Events", 1, "event:/b"));
    // The selection is a row number, not a path. With a, b, c and row 1, the first delete removes
    // b and leaves a, c, so row 1 is now c. The second removes c, and row 1 lies past the single
    // event left.
    ASSERT_TRUE(p.ui.Click("Delete Selected Event"));
    EXPECT_EQ(p.s->events.count("event:/b"), 0u);
    // The row now designates the next event.
    ASSERT_TRUE(p.ui.Click("Delete Selected Event"));
    EXPECT_EQ(p.s->events.size(), 1u);
    EXPECT_EQ(p.s->events.count("event:/a"), 1u);
    // Past the end: the button stays, does nothing, and the event's widgets are gone.
    EXPECT_TRUE(p.ui.Shows("Delete Selected Event"));
    EXPECT_FALSE(p.ui.Shows("Start"));
    EXPECT_FALSE(p.ui.Shows("Sound Volume:"));
    ASSERT_TRUE(p.ui.Click("Delete Selected Event"));
    EXPECT_EQ(p.s->events.size(), 1u);

    // The row is shared: another sound with enough events shows its own event there.
    soundPanelUnderTest other(paths);
    ASSERT_TRUE(other.ui.Click("Sound"));
    // Nothing was picked in this second panel. Its event widgets appear because row 1 is still
    // selected and this sound has three events.
    ASSERT_TRUE(other.ui.Shows("Start"));
    EXPECT_FALSE(p.answered || other.answered);
}

TEST(SoundPanelTest, TheComboOffersTheBanksEvents)
{
    // The system is built before the panel, so the combo draws the event list it offers and not
    // the test paths used above.
    soundSystem system(platform::audio::OutputType::Manual);
    ASSERT_FALSE(soundEventNames.empty()) << "GameData/Sound/GUIDs.txt lists events";
    EXPECT_TRUE(std::is_sorted(soundEventNames.begin(), soundEventNames.end()));
    // Kept as a copy of the first name, which is row 0 of the combo and the key expected in the
    // sound after the pick.
    const std::string first = soundEventNames.front();
    soundPanelUnderTest p;
    ASSERT_TRUE(p.ui.Click("Sound"));
    ASSERT_TRUE(p.ui.Pick("All Event IDs", 0, first));
    EXPECT_EQ(p.s->events.count(first), 1u);
}
