// "ct_sound" in entity files: what the reader makes of each shape of file, what the writer
// emits, and the registries' entries for the audio components.
#include "engine/component/animationsfx/animationsfx.h"
#include "engine/component/sound/sound.h"
#include "engine/component/sound/soundparser.h"
#include "engine/componentregistries.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

#include <gtest/gtest.h>

namespace
{

// The values one event must hold after reading. They are compared in map order, so a row lists its
// events sorted by path and not in file order.
struct expectedEvent
{
    std::string path;
    bool autoPlay;
    float volume;
};

// Parses the text as JSON, then hands it to the sound parser with tracing diverted, so a complaint
// lands in notes instead of the log. Each message must have level 1 and category "sound", even
// when the caller passes no vector. The checks here do not stop the test, so a failed read still
// returns null to the caller.
std::shared_ptr<sound> Read(const std::string& text, std::vector<std::string>* notes = nullptr)
{
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    // The diverter holds a raw pointer to the caller's vector, so it has to be removed before this
    // function returns. Left in place, a later trace on this thread would write to a vector that
    // may be gone.
    SetThreadTraceDiverter([notes](int level, const std::string& message, const std::string& category)
                           {
                               EXPECT_EQ(level, 1) << message;
                               EXPECT_EQ(category, "sound");
                               if (notes)
                                   notes->push_back(message);
                           });
    auto s = std::dynamic_pointer_cast<sound>(soundParser().Parse(d));
    SetThreadTraceDiverter(nullptr);
    EXPECT_NE(s, nullptr) << text;
    return s;
}

// Runs the parser's Write on an empty object and returns the compact text, so the comparisons
// cover key order and number formatting too.
std::string Written(const std::shared_ptr<component>& c)
{
    rapidjson::Document d;
    d.SetObject();
    soundParser().Write(c, d);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    d.Accept(writer);
    return text.GetString();
}

TEST(SoundParser, ReadsEachShapeOfFile)
{
    // One shape of file: its text, the events it must give and the number of trace messages it
    // must cause.
    struct row
    {
        const char* name;
        std::string text;
        std::vector<expectedEvent> events;
        size_t notes;
    };
    // Absent members and a missing or wrongly typed soundsList pass silently, while a present
    // member of the wrong type costs one note. In the wrong-types row "yes", "loud" and 7 make
    // three notes, and the element whose name is 7 is kept under the empty path, which sorts
    // before "event:/a".
    const row rows[] = {
        {"the sample file",
         R"({"soundsList": [{"isPlaying": false, "eventName": "event:/sfx/player/jump", "soundVolume": 1.0}]})",
         {{"event:/sfx/player/jump", false, 1.0f}},
         0},
        {"no soundsList", R"({})", {}, 0},
        {"soundsList an object", R"({"soundsList": {"eventName": "event:/a"}})", {}, 0},
        {"absent members take their defaults", R"({"soundsList": [{}]})", {{"", false, 1.0f}}, 0},
        {"no eventName", R"({"soundsList": [{"isPlaying": true, "soundVolume": 0.5}]})", {{"", true, 0.5f}}, 0},
        {"an integer volume", R"({"soundsList": [{"eventName": "event:/a", "soundVolume": 0}]})",
         {{"event:/a", false, 0.0f}},
         0},
        {"duplicates: the first isPlaying, the last volume",
         R"({"soundsList": [{"isPlaying": true, "eventName": "event:/a", "soundVolume": 0.2},
                            {"isPlaying": false, "eventName": "event:/a", "soundVolume": 0.7}]})",
         {{"event:/a", true, 0.7f}},
         0},
        {"array order does not matter",
         R"({"soundsList": [{"eventName": "event:/b", "isPlaying": true}, {"eventName": "event:/a"}]})",
         {{"event:/a", false, 1.0f}, {"event:/b", true, 1.0f}},
         0},
        {"wrong member types take the defaults",
         R"({"soundsList": [{"isPlaying": "yes", "eventName": "event:/a", "soundVolume": "loud"},
                            {"isPlaying": true, "eventName": 7}]})",
         {{"", true, 1.0f}, {"event:/a", false, 1.0f}},
         3},
        {"an element that is no object is skipped",
         R"({"soundsList": [7, null, {"eventName": "event:/a"}]})",
         {{"event:/a", false, 1.0f}},
         2},
        {"the value is no object", R"([{"eventName": "event:/a"}])", {}, 1},
    };
    for (const row& r : rows)
    {
        std::vector<std::string> notes;
        const auto s = Read(r.text, &notes);
        // This has to stop the test on a mismatch, because the loop below advances the iterator
        // once per expected event and would run past the end of a shorter map.
        ASSERT_EQ(s->events.size(), r.events.size()) << r.name;
        auto it = s->events.begin();
        for (const expectedEvent& e : r.events)
        {
            EXPECT_EQ(it->first, e.path) << r.name;
            EXPECT_EQ(it->second.eventName, e.path) << r.name;
            EXPECT_EQ(it->second.autoPlay, e.autoPlay) << r.name;
            // Reading sets the live state from the saved flag, but an event never counts as
            // started yet.
            EXPECT_EQ(it->second.playing, e.autoPlay) << r.name;
            EXPECT_FALSE(it->second.started) << r.name;
            EXPECT_EQ(it->second.volume, e.volume) << r.name;
            ++it;
        }
        EXPECT_EQ(notes.size(), r.notes) << r.name;
    }
}

// The saved flag is autoPlay, not playing. Event b is read with true and then set to not playing,
// yet it is written as true; event a goes the other way and stays false. Saving during play
// therefore leaves the file's start state alone.
TEST(SoundParser, WritesEveryEventInPathOrderWithTheSavedStateAndWidenedVolume)
{
    const auto s = Read(R"({"soundsList": [{"isPlaying": true, "eventName": "event:/b", "soundVolume": 0.8},
                                           {"isPlaying": false, "eventName": "event:/a"}]})");
    s->SetPlaying("event:/b", false);
    s->SetPlaying("event:/a", true);
    s->SetStarted("event:/a", true);
    // Event a comes first although the file listed b first. The volume 0.8 is held as a float and
    // written as a double, which gives 0.800000011920929.
    EXPECT_EQ(Written(s), R"({"ct_sound":{"soundsList":[)"
                          R"({"isPlaying":false,"eventName":"event:/a","soundVolume":1.0},)"
                          R"({"isPlaying":true,"eventName":"event:/b","soundVolume":0.800000011920929}]}})");

    // A sound without events still writes its key with an empty array, so the component itself
    // survives a save.
    EXPECT_EQ(Written(std::make_shared<sound>()), R"({"ct_sound":{"soundsList":[]}})");
    EXPECT_EQ(Written(std::make_shared<animationSfx>()), "{}"); // not a sound: nothing

    // What is written reads back the same.
    rapidjson::Document written;
    // Write nests the data under "ct_sound" but Parse expects the inner object, so the member has
    // to be looked up first.
    written.Parse(Written(s).c_str());
    const rapidjson::Value* object = jsonread::Member(written, "ct_sound");
    ASSERT_NE(object, nullptr);
    const auto again = std::dynamic_pointer_cast<sound>(soundParser().Parse(*object));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->events.size(), 2u);
    EXPECT_TRUE(again->events.at("event:/b").autoPlay);
    // Exact equality holds because the widened text narrows back to the same float.
    EXPECT_EQ(again->events.at("event:/b").volume, 0.8f);
}

// The frame-effect key has a parser but no creator, so it can be read from a file but not made
// empty through the factory.
TEST(AudioRegistries, TheSoundAndFrameEffectKeysHaveTheirOwnClasses)
{
    ASSERT_NE(FindParser("ct_sound"), nullptr);
    EXPECT_NE(dynamic_cast<soundParser*>(FindParser("ct_sound")), nullptr);
    ASSERT_NE(FindParser("ct_animationSfx"), nullptr);

    const auto* creator = emptyObjFactory.Find("ct_sound");
    ASSERT_NE(creator, nullptr);
    // Find returns a pointer to the stored creator pointer, hence the double dereference.
    const auto made = (*creator)->Create();
    ASSERT_NE(dynamic_cast<sound*>(made.get()), nullptr);
    EXPECT_TRUE(static_cast<sound&>(*made).events.empty());
    EXPECT_EQ(emptyObjFactory.Find("ct_animationSfx"), nullptr);
}

} // namespace
