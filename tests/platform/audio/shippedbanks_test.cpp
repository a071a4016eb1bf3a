// The bundled sound data: the five banks load cleanly, GUIDs.txt lists exactly their
// objects, every event, bus and parameter the game uses exists with a range that admits
// the values the game sets, every event sounds on its own bus, no two sound alike, and
// effects and music peak at the levels that keep effects clear over the music, and every
// looping sample joins its end to its start without a click.
#include "platform/audio/studio.h"

#include "platform/audio/pcm.h"

#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/trace.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace platform::audio;

namespace
{

// Each name serves twice: with ".bank" added it is the file to load, and behind "bus:/"-style
// prefix "bank:/" it is a path that GUIDs.txt has to list.
const char* kBanks[] = {"Master Bank", "Master Bank.strings", "ambience", "music", "sfx"};

// The events the game plays, with the parameter values it sets on them.
struct Wanted
{
    const char* path;
    const char* bus;
    // Whether the event must still be playing after five seconds; if not, it must have stopped by
    // itself by then.
    bool loops;
    // Each value must lie within the parameter's range in the bank. Empty where the game sets
    // nothing on the event.
    std::map<std::string, std::vector<float>> values;
};

const std::vector<Wanted>& WantedEvents()
{
    // Built once and returned by reference. The order is relied on as well: the comparison of
    // sounds uses the same index for a sound and its entry here.
    static const std::vector<Wanted> events = {
        {"event:/music/main_menu", "bus:/music", true, {}},
        {"event:/music/level_theme", "bus:/music", true, {{"paused", {0, 1}}, {"Checkpoint", {0, 1, 2, 3}}}},
        {"event:/music/level_theme2", "bus:/music", true, {{"paused", {0, 1}}, {"Checkpoint", {0, 1, 2, 3}}}},
        {"event:/music/level_theme3", "bus:/music", true, {{"paused", {0, 1}}, {"Checkpoint", {0, 1, 2, 3}}}},
        {"event:/music/level_finale", "bus:/music", true, {{"paused", {0, 1}}, {"Checkpoint", {0, 1, 2, 3}}}},
        {"event:/ambience/level_wind", "bus:/ambience", true, {{"paused", {0, 1}}}},
        {"event:/ambience/main_menu", "bus:/ambience", true, {}},
        {"event:/sfx/player/jump", "bus:/sfx", false, {}},
        {"event:/sfx/player/jump_landing", "bus:/sfx", false, {}},
        {"event:/sfx/player/footstep", "bus:/sfx", false, {{"material", {0, 1}}}},
        {"event:/sfx/player/magnet", "bus:/sfx", true, {{"blue_red", {-1, 0, 1}}, {"env_blue_red", {-1, 0, 1}}}},
        {"event:/sfx/player/respawn", "bus:/sfx", false, {}},
        {"event:/sfx/player/player_death_fall", "bus:/sfx", false, {}},
        {"event:/sfx/player/player_death_spikes", "bus:/sfx", false, {}},
        {"event:/sfx/player/positive_armor", "bus:/sfx", false, {}},
        {"event:/sfx/player/negative_armor", "bus:/sfx", false, {}},
        {"event:/sfx/player/armor_collect", "bus:/sfx", false, {}},
        {"event:/sfx/misc/positive_armor", "bus:/sfx", false, {}},
        {"event:/sfx/misc/negative_armor", "bus:/sfx", false, {}},
        {"event:/sfx/environment/checkpoint", "bus:/sfx", false, {}},
        {"event:/sfx/environment/collection", "bus:/sfx", false, {{"collectables", {0, 1, 2}}}},
        {"event:/sfx/environment/collectable_aura", "bus:/sfx", true, {{"distance", {0, 2.5f, 10}}}},
        {"event:/sfx/UI&HUD/menu_select", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/menu_back", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/menu_hover", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/pause", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/unpause", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/warning", "bus:/sfx", false, {}},
        {"event:/sfx/UI&HUD/countdown", "bus:/sfx", true, {}},
    };
    return events;
}

class ShippedBanks : public ::testing::Test
{
protected:
    std::unique_ptr<System> system;
    std::vector<std::string> reports;

    void SetUp() override
    {
        system = audiotest::ManualSystem();
        // Collects what is traced while the banks load, for the test that expects no messages. The
        // lambda captures the fixture, so it is removed again as soon as loading is done and must
        // not outlive it.
        SetThreadTraceDiverter([this](int, const std::string& message, const std::string&) { reports.push_back(message); });
        for (const char* name : kBanks)
            audiotest::LoadBank(*system, std::string("GameData/Sound/banks/") + name + ".bank");
        SetThreadTraceDiverter(nullptr);
    }

    // The first `frames` frames of an event on its own.
    std::vector<float> Sound(const std::string& path, int frames, const std::map<std::string, float>& values = {})
    {
        // Values are set before the start, so they hold from the first frame. The result is
        // interleaved stereo, two floats for each frame, and parameters not named keep their
        // defaults.
        EventInstance i = audiotest::Instance(*system, path);
        for (const auto& [name, value] : values)
            EXPECT_EQ(i.setParameterValue(name, value), Result::Ok);
        i.start();
        std::vector<float> out = audiotest::Render(*system, frames);
        i.stop(StopMode::Immediate);
        // Renders one more block after the stop so that nothing of this event runs into the next
        // sound taken from the same system.
        audiotest::Render(*system, kMaxBlockFrames);
        return out;
    }
};

std::vector<std::string> ReadLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // A newline at the very end adds no empty last line: "a\nb\n" and "a\nb" both give two lines.
    // Empty lines in between are kept, and so is a '\r', since only '\n' splits.
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

} // namespace

TEST_F(ShippedBanks, TheFiveBanksLoadWithoutAProblem)
{
    // Each message becomes a failure of its own, so the output shows what went wrong and not just
    // that something did.
    for (const std::string& r : reports)
        ADD_FAILURE() << r;
}

TEST_F(ShippedBanks, EveryEventAndBusTheGameUsesExistsWithRangesForItsValues)
{
    for (const char* bus : {"bus:/", "bus:/sfx", "bus:/music", "bus:/ambience"})
    {
        Bus b;
        EXPECT_EQ(system->getBus(bus, &b), Result::Ok) << bus;
        float v = 0;
        EXPECT_EQ(b.getVolume(&v), Result::Ok);
        // The buses must load at full volume, so that they leave the level of the events unchanged
        // until the game sets something else.
        EXPECT_EQ(v, 1.0f) << bus;
    }
    for (const Wanted& w : WantedEvents())
    {
        SCOPED_TRACE(w.path);
        EventDescription d;
        ASSERT_EQ(system->getEvent(w.path, &d), Result::Ok);
        int count = 0;
        d.getParameterCount(&count);
        std::map<std::string, ParameterDescription> parameters;
        for (int k = 0; k < count; ++k)
        {
            ParameterDescription p;
            ASSERT_EQ(d.getParameterByIndex(k, &p), Result::Ok);
            parameters[p.name] = p;
        }
        // A value outside the range would not show up as an error in the game, because setting it
        // clamps and still returns Ok. Checkpoint 3, for instance, needs a maximum of at least 3.
        for (const auto& [name, values] : w.values)
        {
            // Checked first because operator[] on the map below would quietly add an empty
            // description for a missing name.
            ASSERT_TRUE(parameters.count(name)) << name;
            for (float v : values)
            {
                EXPECT_GE(v, parameters[name].minimum) << name;
                EXPECT_LE(v, parameters[name].maximum) << name;
            }
        }
        // Events whose path holds "level" are told the pause state; names with
        // "distance" get the distance rule's values from 0 up to their maximum.
        if (std::string(w.path).find("level") != std::string::npos)
        {
            ASSERT_TRUE(parameters.count("paused"));
            EXPECT_GE(parameters["paused"].maximum, 1.0f);
        }
        // Looks at the parameters found in the bank, not only the ones listed above, so an
        // unlisted distance parameter is checked too.
        for (const auto& [name, p] : parameters)
            if (name.find("distance") != std::string::npos)
            {
                EXPECT_LE(p.minimum, 0.0f);
                EXPECT_GT(p.maximum, 0.0f);
            }
    }
}

TEST_F(ShippedBanks, GuidsTxtListsExactlyTheObjectsOfTheBanks)
{
    const std::string text = testsupport::ReadText("GameData/Sound/GUIDs.txt");
    // Has to stop the test here, as back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    // Lines are split on '\n' alone, so a '\r' would become part of each path, and a byte order
    // mark would become part of the first GUID.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(text.back(), '\n');

    // What the banks hold, read straight from their files.
    std::vector<std::string> fromStrings;
    // Starts with the root bus, which must be listed whether or not a bank names it. As a set, it
    // merges a path that occurs in several banks.
    std::set<std::string> objects = {"bus:/"};
    for (const char* name : kBanks)
    {
        objects.insert(std::string("bank:/") + name);
        rapidjson::Document doc;
        ASSERT_EQ(ReadJsonFile(std::string("GameData/Sound/banks/") + name + ".bank", doc), JsonFileStatus::Ok);
        // A bank that lacks one of these lists adds nothing for it.
        for (const char* list : {"buses", "events"})
            if (const rapidjson::Value* items = jsonread::Array(doc, list))
                for (const rapidjson::Value& item : items->GetArray())
                    objects.insert(jsonread::StringOr(item, "path", ""));
        // Rebuilds each entry in the form of a text line, GUID, blank, path, so that the two lists
        // can be compared directly, order included.
        if (const rapidjson::Value* strings = jsonread::Array(doc, "strings"))
            for (const rapidjson::Value& s : strings->GetArray())
                fromStrings.push_back(jsonread::StringOr(s, "guid", "") + " " + jsonread::StringOr(s, "path", ""));
    }

    const std::vector<std::string> lines = ReadLines(text);
    EXPECT_EQ(lines, fromStrings); // the strings bank carries the same list
    std::set<std::string> listed;
    std::set<std::string> guids;
    for (const std::string& line : lines)
    {
        // The first blank ends the GUID, and the rest of the line is the path. Paths can hold
        // blanks themselves, as "bank:/Master Bank" does, so later ones must not split the line.
        const size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line; // the game stops reading at such a line
        EXPECT_EQ(blank, 38u) << line;
        // insert reports false for a GUID seen before. Repeats have to be caught here and for the
        // path below, because the comparison of sets at the end would hide them.
        EXPECT_TRUE(guids.insert(line.substr(0, blank)).second) << line;
        const std::string path = line.substr(blank + 1);
        EXPECT_TRUE(listed.insert(path).second) << line;
        if (path.find("event") != std::string::npos)
        {
            EventDescription d;
            EXPECT_EQ(system->getEvent(path, &d), Result::Ok) << path;
        }
        if (path.find("bus") != std::string::npos)
        {
            Bus b;
            EXPECT_EQ(system->getBus(path, &b), Result::Ok) << path;
        }
    }
    // Equality works both ways: it fails for an object missing from the text and for a listed path
    // that no bank holds.
    EXPECT_EQ(listed, objects);
    for (const Wanted& w : WantedEvents())
        EXPECT_TRUE(listed.count(w.path)) << w.path;
}

TEST_F(ShippedBanks, EveryEventSoundsOnItsBusAndEndsOrLoopsAsDesigned)
{
    for (const Wanted& w : WantedEvents())
    {
        SCOPED_TRACE(w.path);
        EXPECT_GT(audiotest::Rms(Sound(w.path, 24000), 0, 24000), 0.01);

        Bus bus;
        ASSERT_EQ(system->getBus(w.bus, &bus), Result::Ok);
        // Pausing the expected bus must silence the event completely. One routed to another branch
        // would still be heard, so this proves the routing without asking for it.
        bus.setPaused(true);
        EXPECT_TRUE(audiotest::AllZero(Sound(w.path, 4800), 0, 4800));
        // Undone before the next part, which needs the event to play normally, and because later
        // events share the bus.
        bus.setPaused(false);

        EventInstance i = audiotest::Instance(*system, w.path);
        i.start();
        // Five seconds: long enough for each one-shot to end by itself, while a looping event must
        // still be playing.
        audiotest::Render(*system, 48000 * 5);
        PlaybackState state;
        i.getPlaybackState(&state);
        EXPECT_EQ(state, w.loops ? PlaybackState::Playing : PlaybackState::Stopped);
        i.stop(StopMode::Immediate);
        i.release();
        system->update();
    }
}

TEST_F(ShippedBanks, NoTwoEventsSoundAlikeAndParametersChangeTheSound)
{
    // Normalised correlation of the opening quarter second of every pair.
    const int frames = 12000;
    std::vector<std::vector<float>> sounds;
    for (const Wanted& w : WantedEvents())
        sounds.push_back(Sound(w.path, frames));
    // Gives 1 for the same waveform and near 0 for unrelated ones, whatever their volume: if b is
    // twice a, ab is 2aa and bb is 4aa, so the result is 2 / sqrt(4) = 1. The absolute value makes
    // an inverted copy count as alike too. A silent sound gives 0 / 0, a NaN, which fails the
    // comparison with 0.9.
    auto correlation = [&](const std::vector<float>& a, const std::vector<float>& b) {
        double ab = 0, aa = 0, bb = 0;
        for (int f = 0; f < frames; ++f)
        {
            ab += static_cast<double>(a[2 * f]) * b[2 * f];
            aa += static_cast<double>(a[2 * f]) * a[2 * f];
            bb += static_cast<double>(b[2 * f]) * b[2 * f];
        }
        return std::fabs(ab) / std::sqrt(aa * bb);
    };
    // Starting j after i takes each pair once and never compares a sound with itself, which would
    // give 1.
    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t j = i + 1; j < sounds.size(); ++j)
            EXPECT_LT(correlation(sounds[i], sounds[j]), 0.9)
                << WantedEvents()[i].path << " and " << WantedEvents()[j].path;

    // The two settings lie far apart in the parameter's values, so the sounds must differ clearly
    // in shape; a mere change of volume would still correlate fully and fail.
    struct Case
    {
        const char* path;
        std::map<std::string, float> a, b;
    } cases[] = {
        {"event:/sfx/player/footstep", {{"material", 0}}, {{"material", 1}}},
        {"event:/sfx/player/magnet", {{"blue_red", -1}}, {{"blue_red", 1}}},
        {"event:/sfx/player/magnet", {{"env_blue_red", -1}}, {{"env_blue_red", 1}}},
        {"event:/sfx/environment/collection", {{"collectables", 0}}, {{"collectables", 2}}},
        {"event:/music/level_theme", {{"Checkpoint", 0}}, {{"Checkpoint", 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_LT(correlation(Sound(c.path, frames, c.a), Sound(c.path, frames, c.b)), 0.9);
    }
    // Louder while playing than while paused, quieter far away than near.
    EXPECT_LT(audiotest::Rms(Sound("event:/music/level_theme", frames, {{"paused", 1}}), 0, frames),
              0.5 * audiotest::Rms(Sound("event:/music/level_theme", frames, {{"paused", 0}}), 0, frames));
    // Distance 10 is the farthest value listed for this event, and the gain there must be exactly
    // zero, not just very low.
    EXPECT_EQ(audiotest::Rms(Sound("event:/sfx/environment/collectable_aura", frames, {{"distance", 10}}), 0, frames),
              0.0);
}

// In linear terms -6 dB is a peak of about 0.5 and -14 dB about 0.2. With 2 dB allowed either way,
// effects peak between about 0.40 and 0.63 and music between 0.16 and 0.25, so the two ranges
// never meet.
TEST_F(ShippedBanks, EffectsPeakNearMinusSixAndMusicNearMinusFourteenDecibels)
{
    // With every layer sounding: the magnet's field and pole layers, all music parts.
    const std::map<std::string, std::map<std::string, float>> loudest = {
        {"event:/sfx/player/magnet", {{"blue_red", 1}, {"env_blue_red", 1}}},
        {"event:/music/level_theme", {{"Checkpoint", 3}}},
        {"event:/music/level_theme2", {{"Checkpoint", 3}}},
        {"event:/music/level_theme3", {{"Checkpoint", 3}}},
        {"event:/music/level_finale", {{"Checkpoint", 3}}},
    };
    // Four seconds let slow parts reach their loudest point; silence after a short effect does not
    // change its peak.
    const int frames = 48000 * 4;
    for (const Wanted& w : WantedEvents())
    {
        // Copied into a string so that the comparisons below look at the text and not at pointers.
        const std::string bus = w.bus;
        // Ambience has no target level here.
        if (bus == "bus:/ambience")
            continue;
        SCOPED_TRACE(w.path);
        // Events not in the table play with their default values.
        const auto values = loudest.count(w.path) ? loudest.at(w.path) : std::map<std::string, float>{};
        const std::vector<float> out = Sound(w.path, frames, values);
        float peak = 0;
        // Steps by two to read the left channel of the interleaved output.
        for (size_t i = 0; i < out.size(); i += 2)
            peak = std::max(peak, std::fabs(out[i]));
        // The floor keeps the logarithm finite: a silent event comes out at -120 dB and fails with
        // a readable number.
        const double db = 20.0 * std::log10(std::max(peak, 1e-6f));
        EXPECT_NEAR(db, bus == "bus:/music" ? -14.0 : -6.0, 2.0);
    }
}

TEST_F(ShippedBanks, EveryLoopingSampleJoinsItsEndToItsStartWithoutAClick)
{
    for (const char* name : {"ambience", "music", "sfx"})
    {
        rapidjson::Document doc;
        const std::string bank = std::string("GameData/Sound/banks/") + name + ".bank";
        ASSERT_EQ(ReadJsonFile(bank, doc), JsonFileStatus::Ok);
        for (const rapidjson::Value& e : doc["events"].GetArray())
            for (const rapidjson::Value& layer : e["layers"].GetArray())
            {
                // HasMember comes first because reading a missing member of a const object is an
                // assertion failure in rapidjson. A layer without "loop" plays once and has no
                // join to check.
                if (!layer.HasMember("loop") || !layer["loop"].GetBool())
                    continue;
                // Sound paths in a bank are relative to the folder that holds the banks.
                const std::string path = std::string("GameData/Sound/banks/") + layer["sound"].GetString();
                SCOPED_TRACE(path);
                // Decoded at the file's own rate (the WAV header's), so no resampling smooths the join.
                const std::string bytes = testsupport::ReadText(path);
                // Makes sure that the header bytes read below exist.
                ASSERT_GT(bytes.size(), 44u);
                // Goes through unsigned char because plain char may be signed, which would turn a
                // byte such as 0x80 into -128 and spoil the sum.
                const auto byte = [&bytes](int at) { return int{static_cast<unsigned char>(bytes[at])}; };
                // The rate is stored with its lowest byte first: 48000 is 0x80, 0xBB, 0x00, that
                // is 128 + 187 * 256. Three bytes are enough for rates below 16.7 million.
                const int rate = byte(24) | byte(25) << 8 | byte(26) << 16;
                Pcm pcm;
                std::string error;
                ASSERT_EQ(DecodeSoundFile(path, rate, &pcm, &error), Result::Ok) << error;
                // With one channel, a sample index is also a frame index, which the steps below
                // rely on.
                ASSERT_EQ(pcm.channels, 1);
                // At least two frames are needed for there to be a step inside the loop to compare
                // with.
                ASSERT_GT(pcm.frames, 1);
                // The step from the last frame back to the first is no bigger than the
                // steepest step inside the loop.
                float steepest = 0;
                for (int64_t f = 1; f < pcm.frames; ++f)
                    steepest = std::max(steepest, std::fabs(pcm.samples[f] - pcm.samples[f - 1]));
                // For a 440 Hz sine of amplitude 0.5 at 48000 Hz the steepest step is about 0.029.
                // A loop of whole cycles joins with a step no larger than that, while one cut at a
                // crest would jump by 0.5. The small margin allows for rounding in the samples.
                EXPECT_LE(std::fabs(pcm.samples[0] - pcm.samples[pcm.frames - 1]), steepest * 1.01f + 1e-4f);
            }
    }
}
