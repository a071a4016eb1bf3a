/*
 * Tests how sound banks are loaded and what can be heard from them afterwards. The tests write
 * tone files and JSON bank text into a temporary working directory, load them into a manually
 * rendered system, and look up events and buses by path. Where routing or volume matters, they
 * render an event and measure the level of its tone, so a wrong sound, bus or volume shows up as a
 * wrong number. Load problems are judged by the result code together with the reports caught from
 * the trace.
 */
#include "platform/audio/studio.h"

#include "engine/trace.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using namespace platform::audio;
using audiotest::BankText;
using audiotest::OneEventBank;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

// Reports that Trace would log, caught on this thread.
struct CaughtReports
{
    // Kept in the order they were reported; tests index into this list.
    std::vector<std::string> messages;
    CaughtReports()
    {
        // The lambda holds this object's address, so the object must stay in place while the
        // diverter is set.
        SetThreadTraceDiverter([this](int level, const std::string& message, const std::string& category) {
            EXPECT_EQ(level, 1) << message; // the sound engine never shows a box
            EXPECT_EQ(category, "sound");
            messages.push_back(message);
        });
    }
    // Clears the diverter instead of restoring an earlier one, so only one CaughtReports should be
    // alive at a time on a thread.
    ~CaughtReports() { SetThreadTraceDiverter(nullptr); }
};

// The sound is named without a folder although the file is written to banks/, so it is resolved
// from the bank's own folder.
const char* kTone440 = R"({"path": "event:/a/tone440", "bus": "bus:/sfx", "layers": [{"sound": "t440.wav", "loop": true}]})";

void WriteTones()
{
    // 0.1 s is 4800 frames and a whole number of cycles for both tones (44 and 66), so a loop
    // joins without a click and one 4800-frame render covers a file exactly. The peak is
    // WriteSineWav's default of 0.5, the level that the tests below start from.
    audiotest::WriteSineWav("banks/t440.wav", 440, 0.1);
    audiotest::WriteSineWav("banks/t660.wav", 660, 0.1);
}

// Plays the event alone from its start and returns the level of one frequency in the left channel.
// Each call makes a fresh instance, so it hears the buses as they are at that moment. A file at
// peak 0.5 on buses at full volume reads about 0.5.
double Amplitude(System& system, const std::string& path, double frequency)
{
    EventInstance i = audiotest::Instance(system, path);
    EXPECT_EQ(i.start(), Result::Ok);
    const std::vector<float> out = audiotest::Render(system, 4800);
    EXPECT_EQ(i.stop(StopMode::Immediate), Result::Ok);
    // These frames are thrown away: they keep any remainder of the stopped event out of the next
    // measurement.
    audiotest::Render(system, 256);
    return audiotest::ToneAmplitude(out, frequency, 0, 4800);
}

} // namespace

TEST(Banks, TheFiveBanksLoadAndObjectsAreFoundByPath)
{
    // Comes first because the fixtures and the bank loads below all use relative paths.
    ScopedWorkingDir dir;
    WriteTones();
    // One bus leaves out its parent and volume while the other spells them out; both forms must
    // load.
    WriteText("banks/Master Bank.bank",
              BankText(R"("buses": [{"path": "bus:/sfx"}, {"path": "bus:/music", "parent": "bus:/", "volume": 1.0}])"));
    WriteText("banks/Master Bank.strings.bank",
              BankText(R"("strings": [{"guid": "{0123abcd-0000-1111-2222-333344445555}", "path": "bus:/sfx"}])"));
    // A bank with only its format and version is valid, so this load must succeed without a
    // report.
    WriteText("banks/ambience.bank", BankText(""));
    WriteText("banks/music.bank", OneEventBank(R"({"path": "event:/music/x", "bus": "bus:/music",
        "layers": [{"sound": "t660.wav"}]})"));
    WriteText("banks/sfx.bank", OneEventBank(kTone440));

    auto system = audiotest::ManualSystem();
    CaughtReports reports;
    for (const char* name : {"Master Bank", "Master Bank.strings", "ambience", "music", "sfx"})
        EXPECT_TRUE(audiotest::LoadBank(*system, std::string("banks/") + name + ".bank").isValid()) << name;
    EXPECT_TRUE(reports.messages.empty());

    struct Case
    {
        const char* path;
        // The expected results of looking the path up as an event and as a bus. The two kinds are
        // separate: a path that names one is NotFound as the other. "bus:/" is found though no
        // bank declares it. The last three rows show that a shortened path, other letter case and
        // an empty path do not match.
        Result event, bus;
    } cases[] = {
        {"event:/a/tone440", Result::Ok, Result::NotFound},
        {"event:/music/x", Result::Ok, Result::NotFound},
        {"bus:/", Result::NotFound, Result::Ok},
        {"bus:/sfx", Result::NotFound, Result::Ok},
        {"bus:/music", Result::NotFound, Result::Ok},
        {"event:/a/tone44", Result::NotFound, Result::NotFound},
        {"event:/A/TONE440", Result::NotFound, Result::NotFound},
        {"", Result::NotFound, Result::NotFound},
    };
    for (const Case& c : cases)
    {
        // Fresh handles for each row, so that a handle left valid by an earlier row cannot hide a
        // failed lookup.
        EventDescription d;
        Bus b;
        EXPECT_EQ(system->getEvent(c.path, &d), c.event) << c.path;
        EXPECT_EQ(d.isValid(), c.event == Result::Ok) << c.path;
        EXPECT_EQ(system->getBus(c.path, &b), c.bus) << c.path;
        EXPECT_EQ(b.isValid(), c.bus == Result::Ok) << c.path;
        std::string back;
        if (c.event == Result::Ok)
        {
            EXPECT_EQ(d.getPath(&back), Result::Ok);
            EXPECT_EQ(back, c.path);
        }
        if (c.bus == Result::Ok)
        {
            EXPECT_EQ(b.getPath(&back), Result::Ok);
            EXPECT_EQ(back, c.path);
        }
    }
    // Finding an object does not prove that it plays, so both events are also heard at the full
    // 0.5 of their files.
    EXPECT_NEAR(Amplitude(*system, "event:/a/tone440", 440), 0.5, 0.01);
    EXPECT_NEAR(Amplitude(*system, "event:/music/x", 660), 0.5, 0.01);
}

// Runs a table of faulty bank texts through one system that already has two good banks. Each fault
// must reject the whole bank, with one report and nothing registered, and at the end an event from
// the good banks must still play at its normal level.
TEST(Banks, ABrokenBankLoadsNothingAndLeavesTheOthersWorking)
{
    // Each broken bank begins with a good event, which must not appear either.
    const std::string good = R"({"path": "event:/broken/good", "layers": [{"sound": "t660.wav"}]})";
    // Puts the faulty event behind the good one, so a loader that registered events while still
    // reading would leave event:/broken/good behind and be caught.
    auto withEvent = [&](const std::string& bad) { return BankText(R"("events": [)" + good + ", " + bad + "]"); };
    struct Case
    {
        // Most rows differ from a valid bank in a single detail, so that the rejection can be put
        // down to it. Some depend on exact types: a version of "1" is not 1, and a loop of 1 is
        // not true. 1e300 is valid JSON and fits a double, but is beyond the range of a float.
        // "event twice" repeats the good event within one bank, which is an error, whereas a path
        // repeated across two banks is only reported.
        const char* name;
        std::string text;
        Result expected;
    } cases[] = {
        {"not JSON", "{\"format\": \"polvane-sound-bank\", \"version\": 1, \"events\": [", Result::BadFormat},
        {"an array", "[1, 2]", Result::BadFormat},
        {"no format", R"({"version": 1, "events": [)" + good + "]}", Result::BadFormat},
        {"other format", R"({"format": "other", "version": 1, "events": [)" + good + "]}", Result::BadFormat},
        {"other version", R"({"format": "polvane-sound-bank", "version": 2, "events": [)" + good + "]}",
         Result::BadFormat},
        {"version as text", R"({"format": "polvane-sound-bank", "version": "1", "events": [)" + good + "]}",
         Result::BadFormat},
        {"events an object", BankText(R"("events": {"path": "event:/x"})"), Result::BadFormat},
        {"event not an object", withEvent("3"), Result::BadFormat},
        {"event without path", withEvent(R"({"bus": "bus:/"})"), Result::BadFormat},
        {"path not an event", withEvent(R"({"path": "bus:/x"})"), Result::BadFormat},
        {"path a number", withEvent(R"({"path": 5})"), Result::BadFormat},
        {"event twice", withEvent(good), Result::BadFormat},
        {"bus a number", withEvent(R"({"path": "event:/x", "bus": 1})"), Result::BadFormat},
        {"bus not a bus", withEvent(R"({"path": "event:/x", "bus": "event:/y"})"), Result::BadFormat},
        {"volume as text", withEvent(R"({"path": "event:/x", "volume": "loud"})"), Result::BadFormat},
        {"negative volume", withEvent(R"({"path": "event:/x", "volume": -0.5})"), Result::BadFormat},
        {"huge fade", withEvent(R"({"path": "event:/x", "fadeOut": 1e300})"), Result::BadFormat},
        {"negative fade", withEvent(R"({"path": "event:/x", "fadeOut": -1})"), Result::BadFormat},
        {"layers an object", withEvent(R"({"path": "event:/x", "layers": {}})"), Result::BadFormat},
        {"layer without sound", withEvent(R"({"path": "event:/x", "layers": [{"loop": true}]})"), Result::BadFormat},
        {"loop as number", withEvent(R"({"path": "event:/x", "layers": [{"sound": "a.wav", "loop": 1}]})"),
         Result::BadFormat},
        {"negative start", withEvent(R"({"path": "event:/x", "layers": [{"sound": "a.wav", "start": -1}]})"),
         Result::BadFormat},
        {"parameter without max", withEvent(R"({"path": "event:/x", "parameters": [{"name": "p", "min": 0}]})"),
         Result::BadFormat},
        {"min above max", withEvent(R"({"path": "event:/x", "parameters": [{"name": "p", "min": 2, "max": 1}]})"),
         Result::BadFormat},
        {"default outside", withEvent(R"({"path": "event:/x",
            "parameters": [{"name": "p", "min": 0, "max": 1, "default": 2}]})"), Result::BadFormat},
        {"parameter twice", withEvent(R"({"path": "event:/x",
            "parameters": [{"name": "p", "min": 0, "max": 1}, {"name": "p", "min": 0, "max": 2}]})"),
         Result::BadFormat},
        {"empty parameter name", withEvent(R"({"path": "event:/x", "parameters": [{"name": "", "min": 0, "max": 1}]})"),
         Result::BadFormat},
        {"gain of an undeclared parameter", withEvent(R"({"path": "event:/x", "gain": {"distance": [[0, 1]]}})"),
         Result::BadFormat},
        {"when of an undeclared parameter", withEvent(R"({"path": "event:/x",
            "layers": [{"sound": "a.wav", "when": {"material": [0, 1]}}]})"), Result::BadFormat},
        {"when low above high", withEvent(R"({"path": "event:/x", "parameters": [{"name": "m", "min": 0, "max": 1}],
            "layers": [{"sound": "a.wav", "when": {"m": [1, 0]}}]})"), Result::BadFormat},
        {"when with one value", withEvent(R"({"path": "event:/x", "parameters": [{"name": "m", "min": 0, "max": 1}],
            "layers": [{"sound": "a.wav", "when": {"m": [1]}}]})"), Result::BadFormat},
        {"gain points falling", withEvent(R"({"path": "event:/x", "parameters": [{"name": "d", "min": 0, "max": 10}],
            "gain": {"d": [[10, 0], [0, 1]]}})"), Result::BadFormat},
        {"negative gain", withEvent(R"({"path": "event:/x", "parameters": [{"name": "d", "min": 0, "max": 10}],
            "gain": {"d": [[0, -1]]}})"), Result::BadFormat},
        {"gain point of three", withEvent(R"({"path": "event:/x", "parameters": [{"name": "d", "min": 0, "max": 10}],
            "gain": {"d": [[0, 1, 2]]}})"), Result::BadFormat},
        {"empty gain curve", withEvent(R"({"path": "event:/x", "parameters": [{"name": "d", "min": 0, "max": 10}],
            "gain": {"d": []}})"), Result::BadFormat},
        {"master bus declared", BankText(R"("buses": [{"path": "bus:/"}], "events": [)" + good + "]"),
         Result::BadFormat},
        {"bus twice", BankText(R"("buses": [{"path": "bus:/a"}, {"path": "bus:/a"}], "events": [)" + good + "]"),
         Result::BadFormat},
        {"bus parent a number", BankText(R"("buses": [{"path": "bus:/a", "parent": 3}], "events": [)" + good + "]"),
         Result::BadFormat},
        {"bad guid", BankText(R"("strings": [{"guid": "{xyz}", "path": "bus:/a"}], "events": [)" + good + "]"),
         Result::BadFormat},
        {"string without path", BankText(R"("strings": [{"guid": "{0123abcd-0000-1111-2222-333344445555}"}],
            "events": [)" + good + "]"), Result::BadFormat},
    };

    ScopedWorkingDir dir;
    WriteTones();
    WriteText("banks/Master Bank.bank", BankText(R"("buses": [{"path": "bus:/sfx"}])"));
    WriteText("banks/sfx.bank", OneEventBank(kTone440));
    auto system = audiotest::ManualSystem();
    // Loaded before the faulty banks, so the last check can show that the failures did not disturb
    // them.
    audiotest::LoadBank(*system, "banks/Master Bank.bank");
    audiotest::LoadBank(*system, "banks/sfx.bank");

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same file name is rewritten for each row, so the loader must read the file again
        // after a failure rather than remember the earlier attempt.
        WriteText("banks/broken.bank", c.text);
        // Made anew for each row, so the count below covers this load only.
        CaughtReports reports;
        Bank bank;
        EXPECT_EQ(system->loadBankFile("banks/broken.bank", 0, &bank), c.expected);
        EXPECT_FALSE(bank.isValid());
        // Fatal because messages[0] is read next. A single report per bad bank also means that one
        // fault does not set off a string of messages.
        ASSERT_EQ(reports.messages.size(), 1u);
        EXPECT_NE(reports.messages[0].find("banks/broken.bank"), std::string::npos) << reports.messages[0];
        EventDescription d;
        EXPECT_EQ(system->getEvent("event:/broken/good", &d), Result::NotFound);
        Bus b;
        // The rows with bad buses or strings declare or mention bus:/a, so this catches a bus that
        // was registered before the fault was found.
        EXPECT_EQ(system->getBus("bus:/a", &b), Result::NotFound);
    }
    Bank bank;
    // A file that does not exist has its own result code, distinct from one that exists but cannot
    // be parsed.
    EXPECT_EQ(system->loadBankFile("banks/missing.bank", 0, &bank), Result::FileNotFound);
    EXPECT_FALSE(bank.isValid());
    EXPECT_NEAR(Amplitude(*system, "event:/a/tone440", 440), 0.5, 0.01);
}

// A bank whose text is sound still loads when a sound file is not: each bad file gives one report,
// and its layer plays as silence while the rest of the event is heard.
TEST(Banks, AMissingOrBrokenSoundFileSilencesOnlyItsLayer)
{
    ScopedWorkingDir dir;
    WriteTones();
    // Starts like a WAV file but has no usable chunks, so opening it succeeds and decoding it
    // fails.
    WriteText("banks/broken.wav", "RIFF....WAVEjunk");
    WriteText("banks/sfx.bank", BankText(R"("events": [
        {"path": "event:/missing", "layers": [{"sound": "nothere.wav"}, {"sound": "t440.wav"}]},
        {"path": "event:/broken", "layers": [{"sound": "broken.wav", "loop": true}]}])"));
    auto system = audiotest::ManualSystem();
    CaughtReports reports;
    audiotest::LoadBank(*system, "banks/sfx.bank");
    // Three layers are declared and two of them are bad; the reports follow the order of the
    // layers in the bank.
    ASSERT_EQ(reports.messages.size(), 2u);
    EXPECT_NE(reports.messages[0].find("nothere.wav"), std::string::npos) << reports.messages[0];
    EXPECT_NE(reports.messages[1].find("broken.wav"), std::string::npos) << reports.messages[1];

    // The full 0.5 comes from the second layer alone, so the missing first layer neither blocks
    // nor weakens it.
    EXPECT_NEAR(Amplitude(*system, "event:/missing", 440), 0.5, 0.01);
    EventInstance broken = audiotest::Instance(*system, "event:/broken");
    ASSERT_EQ(broken.start(), Result::Ok);
    const std::vector<float> out = audiotest::Render(*system, 4800);
    // Exact zeros are required here, not merely a low level.
    EXPECT_TRUE(audiotest::AllZero(out, 0, 4800));
    PlaybackState state;
    EXPECT_EQ(broken.getPlaybackState(&state), Result::Ok);
    EXPECT_EQ(state, PlaybackState::Playing); // a silent loop is still a loop
}

// Loads two banks that both declare bus:/x and event:/same, with different volumes and tones, so
// that a measurement tells which declaration is in force.
TEST(Banks, TheFirstBankToLoadAPathKeepsIt)
{
    ScopedWorkingDir dir;
    WriteTones();
    WriteText("banks/one.bank", BankText(R"("buses": [{"path": "bus:/x", "volume": 0.5}],
        "events": [{"path": "event:/same", "layers": [{"sound": "t440.wav", "loop": true}]}])"));
    WriteText("banks/two.bank", BankText(R"("buses": [{"path": "bus:/x", "volume": 0.25}],
        "events": [{"path": "event:/same", "layers": [{"sound": "t660.wav", "loop": true}]},
                   {"path": "event:/other", "bus": "bus:/x", "layers": [{"sound": "t660.wav", "loop": true}]}])"));
    auto system = audiotest::ManualSystem();
    audiotest::LoadBank(*system, "banks/one.bank");
    {
        CaughtReports reports;
        audiotest::LoadBank(*system, "banks/two.bank");
        // One report for the bus and one for the event, both already taken by the first bank;
        // event:/other is new and causes none.
        EXPECT_EQ(reports.messages.size(), 2u);
    }
    // The first bank's event plays 440 Hz and the second's 660 Hz, so a strong 440 with almost no
    // 660 shows that the first was neither replaced nor mixed with the other.
    EXPECT_NEAR(Amplitude(*system, "event:/same", 440), 0.5, 0.01);
    EXPECT_LT(Amplitude(*system, "event:/same", 660), 0.01);
    // The second bank's other event is there, on the first bank's bus.
    EXPECT_NEAR(Amplitude(*system, "event:/other", 660), 0.25, 0.01);
}

// Covers two rules of loadBankFile: it needs an initialized system, and loading a file that is
// already loaded succeeds without registering its contents again.
TEST(Banks, LoadingIsRefusedBeforeInitializeAndRepeatsGiveTheSameBank)
{
    ScopedWorkingDir dir;
    WriteTones();
    WriteText("banks/sfx.bank", OneEventBank(kTone440));
    std::unique_ptr<System> early;
    // Created but not initialized, unlike the systems that ManualSystem returns.
    ASSERT_EQ(System::create(&early), Result::Ok);
    Bank bank;
    EXPECT_EQ(early->loadBankFile("banks/sfx.bank", 0, &bank), Result::WrongState);
    EXPECT_FALSE(bank.isValid());

    auto system = audiotest::ManualSystem();
    Bank first = audiotest::LoadBank(*system, "banks/sfx.bank");
    CaughtReports reports;
    Bank again = audiotest::LoadBank(*system, "BANKS/SFX.bank"); // the same file, found case-insensitively
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(again.isValid());
    // A second registration would have reported the event path as taken, as the test above shows
    // for two different banks; silence means that the repeat was recognized as the same file.
    EXPECT_TRUE(reports.messages.empty());
    EXPECT_NEAR(Amplitude(*system, "event:/a/tone440", 440), 0.5, 0.01);
}

TEST(Banks, RoutesFollowBusesWhateverTheLoadOrder)
{
    // Effects loaded before the buses they name play on the master bus until the buses
    // arrive; a parent named later in the list, or a cycle, falls back to the master bus.
    ScopedWorkingDir dir;
    WriteTones();
    // Both events name buses that no loaded bank has declared yet, which must not stop this bank
    // from loading.
    WriteText("banks/sfx.bank", BankText(R"("events": [
        {"path": "event:/early", "bus": "bus:/sfx", "layers": [{"sound": "t440.wav", "loop": true}]},
        {"path": "event:/child", "bus": "bus:/b", "layers": [{"sound": "t660.wav", "loop": true}]}])"));
    WriteText("banks/Master Bank.bank", BankText(R"("buses": [
        {"path": "bus:/sfx", "volume": 0.5},
        {"path": "bus:/a", "parent": "bus:/b"},
        {"path": "bus:/b", "parent": "bus:/a"}])"));
    auto system = audiotest::ManualSystem();
    audiotest::LoadBank(*system, "banks/sfx.bank");
    // Full level, because the master bus does not reduce it; bus:/sfx with its volume of 0.5 is
    // not there yet.
    EXPECT_NEAR(Amplitude(*system, "event:/early", 440), 0.5, 0.01);
    audiotest::LoadBank(*system, "banks/Master Bank.bank");
    // The event's bank is not reloaded, yet the level halves: 0.5 from the file times 0.5 from
    // bus:/sfx is 0.25.
    EXPECT_NEAR(Amplitude(*system, "event:/early", 440), 0.25, 0.01);

    // b's parent is a; a's parent (b, listed later) became the master bus.
    Bus a, b;
    ASSERT_EQ(system->getBus("bus:/a", &a), Result::Ok);
    ASSERT_EQ(system->getBus("bus:/b", &b), Result::Ok);
    // Pausing a bus also silences the buses below it, so pausing a and listening to an event on b
    // reveals whether b really hangs under a.
    EXPECT_EQ(a.setPaused(true), Result::Ok);
    EXPECT_LT(Amplitude(*system, "event:/child", 660), 1e-9);
    EXPECT_EQ(a.setPaused(false), Result::Ok);
    // Back at full level, so the silence came from the pause and not from a broken route through
    // the two buses.
    EXPECT_NEAR(Amplitude(*system, "event:/child", 660), 0.5, 0.01);
}
