/*
 * Checks how a system chooses its output, which settings are open before and after initialize, and
 * what the sample rate and channel count do to the sound. The device and silent outputs mix by
 * themselves in real time, while a Manual system mixes when it is asked to render. SDL_AUDIODRIVER
 * decides whether opening a device works. Real-time mixing is shown by polling a released one-shot
 * until it is freed, and the manual tests measure rendered buffers.
 */
#include "platform/audio/studio.h"

#include "engine/trace.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace platform::audio;
using audiotest::BankText;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

// Sets SDL's audio driver for one test and puts the old value back.
class ScopedAudioDriver
{
public:
    // Must outlive the systems whose choice of driver it controls.
    explicit ScopedAudioDriver(const char* driver)
    {
        // The text is copied because the pointer from getenv may become invalid once setenv
        // changes the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver()
    {
        // An empty string counts as unset, so the variable is removed.
        if (previous.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }

private:
    std::string previous;
};

// Format and output have to be set between create and initialize, since both are refused
// afterwards. A test that wants initialize to fail passes the result it expects and still gets the
// system back, to set it up again.
std::unique_ptr<System> Create(OutputType output, Result expected = Result::Ok)
{
    std::unique_ptr<System> system;
    EXPECT_EQ(System::create(&system), Result::Ok);
    CoreSystem* core = nullptr;
    system->getLowLevelSystem(&core);
    EXPECT_EQ(core->setSoftwareFormat(0, SpeakerMode::Stereo, 0), Result::Ok);
    EXPECT_EQ(core->setOutput(output), Result::Ok);
    EXPECT_EQ(system->initialize(1024, 0, 0, nullptr), expected);
    return system;
}

void WriteBank()
{
    audiotest::WriteSineWav("t440.wav", 440, 0.05);
    WriteText("test.bank", BankText(R"("events": [{"path": "event:/blip", "layers": [{"sound": "t440.wav"}]}])"));
}

// A released one-shot is freed only once the output has mixed it to its end, so this
// shows that the output's own thread mixes in real time.
bool OneShotEndsInRealTime(System& system)
{
    EventInstance i = audiotest::Instance(system, "event:/blip");
    i.start();
    i.release();
    // The sound lasts 0.05 s, so five seconds leaves room for a slow machine and still ends the
    // wait if nothing is mixed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // The mixing goes on elsewhere, but a finished instance is freed by update, so it has to
        // be called on every pass.
        system.update();
        if (!i.isValid())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

TEST(Output, TheSdlDeviceMixesOnItsOwnThread)
{
    ScopedWorkingDir dir;
    WriteBank();
    // SDL's dummy driver opens without any hardware, so this works on machines that have no sound
    // card.
    ScopedAudioDriver driver("dummy");
    // Autodetect has to settle on the device when one can be opened, the same as asking for it
    // directly.
    for (OutputType type : {OutputType::Autodetect, OutputType::Device})
    {
        auto system = Create(type);
        EXPECT_EQ(system->getOutputInUse(), OutputType::Device);
        audiotest::LoadBank(*system, "test.bank");
        EXPECT_TRUE(OneShotEndsInRealTime(*system));
        EXPECT_GT(system->getMixedFrameCount(), 0);
        float buffer[64];
        EXPECT_EQ(system->render(buffer, 32), Result::WrongState); // the device owns the mixer
        EXPECT_EQ(system->release(), Result::Ok);
    }
}

TEST(Output, WithoutASoundDeviceTheGamePlaysSilentlyAndKeepsTime)
{
    ScopedWorkingDir dir;
    WriteBank();
    // SDL has no driver of this name, so opening the device fails.
    ScopedAudioDriver driver("no-such-driver");
    std::vector<std::string> reports;
    SetThreadTraceDiverter([&](int level, const std::string& message, const std::string& category) {
        EXPECT_EQ(level, 1);
        EXPECT_EQ(category, "sound");
        reports.push_back(message);
    });

    {
        auto system = Create(OutputType::Autodetect);
        EXPECT_EQ(system->getOutputInUse(), OutputType::NoSound);
        // Falling back to the silent output is reported once, and initialize still succeeds.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("No sound device"), std::string::npos) << reports[0];
        audiotest::LoadBank(*system, "test.bank");
        EXPECT_TRUE(OneShotEndsInRealTime(*system));
    }
    {
        // Asking for the device itself fails, and the system can then be set up otherwise.
        auto system = Create(OutputType::Device, Result::OutputFailed);
        // No output was taken into use, and the system then reports Autodetect, even though Device
        // was asked for.
        EXPECT_EQ(system->getOutputInUse(), OutputType::Autodetect);
        Bank bank;
        // Banks can be loaded only after a successful initialize.
        EXPECT_EQ(system->loadBankFile("test.bank", 0, &bank), Result::WrongState);
        CoreSystem* core = nullptr;
        system->getLowLevelSystem(&core);
        EXPECT_EQ(core->setOutput(OutputType::NoSound), Result::Ok);
        EXPECT_EQ(system->initialize(1024, 0, 0, nullptr), Result::Ok);
        EXPECT_EQ(system->getOutputInUse(), OutputType::NoSound);
        audiotest::LoadBank(*system, "test.bank");
        EXPECT_TRUE(OneShotEndsInRealTime(*system));
    }
    // The diverter refers to reports, so it is removed while that vector still exists.
    SetThreadTraceDiverter(nullptr);
}

TEST(Output, FormatAndOutputAreSetBeforeInitializeOnly)
{
    std::unique_ptr<System> system;
    ASSERT_EQ(System::create(&system), Result::Ok);
    EXPECT_EQ(System::create(nullptr), Result::InvalidParam);
    CoreSystem* core = nullptr;
    ASSERT_EQ(system->getLowLevelSystem(&core), Result::Ok);
    EXPECT_EQ(system->getLowLevelSystem(nullptr), Result::InvalidParam);

    struct Case
    {
        int rate;
        SpeakerMode mode;
        int raw;
        Result expected;
    } cases[] = {
        {0, SpeakerMode::Stereo, 0, Result::Ok},       {44100, SpeakerMode::Default, 0, Result::Ok},
        {7999, SpeakerMode::Stereo, 0, Result::InvalidParam}, {192001, SpeakerMode::Stereo, 0, Result::InvalidParam},
        {-48000, SpeakerMode::Stereo, 0, Result::InvalidParam}, {48000, SpeakerMode::Stereo, 2, Result::InvalidParam},
        {48000, static_cast<SpeakerMode>(2), 0, Result::InvalidParam}, {22050, SpeakerMode::Stereo, 0, Result::Ok},
    };
    // The rows run in order on one core, so the last one, 22050 Hz, is the format that initialize
    // finds.
    for (const Case& c : cases)
        EXPECT_EQ(core->setSoftwareFormat(c.rate, c.mode, c.raw), c.expected) << c.rate;
    EXPECT_EQ(core->setOutput(static_cast<OutputType>(17)), Result::InvalidParam);
    EXPECT_EQ(core->setOutput(OutputType::Manual), Result::Ok);

    // A refused initialize does not use up the attempt: the next call with a valid first argument
    // succeeds.
    EXPECT_EQ(system->initialize(0, 0, 0, nullptr), Result::InvalidParam);
    EXPECT_EQ(system->initialize(16, 0, 0, nullptr), Result::Ok);
    EXPECT_EQ(system->getSampleRate(), 22050); // the last accepted format
    EXPECT_EQ(system->getOutputInUse(), OutputType::Manual);
    // From here on the setup is fixed. The sample rate is read again at the end to show that the
    // refused changes had no effect.
    EXPECT_EQ(system->initialize(16, 0, 0, nullptr), Result::WrongState);
    EXPECT_EQ(core->setSoftwareFormat(48000, SpeakerMode::Stereo, 0), Result::WrongState);
    EXPECT_EQ(core->setOutput(OutputType::NoSound), Result::WrongState);
    EXPECT_EQ(system->getSampleRate(), 22050);
}

TEST(Output, SoundsAreDecodedAtTheSystemRate)
{
    ScopedWorkingDir dir;
    audiotest::WriteSineWav("t440.wav", 440, 0.1, 48000);
    WriteText("test.bank", BankText(R"("events": [{"path": "event:/tone", "layers": [{"sound": "t440.wav"}]}])"));
    std::unique_ptr<System> system;
    System::create(&system);
    CoreSystem* core = nullptr;
    system->getLowLevelSystem(&core);
    // Half the rate of the file, so its 0.1 s must come out as 2400 frames instead of 4800.
    core->setSoftwareFormat(24000, SpeakerMode::Stereo, 0);
    core->setOutput(OutputType::Manual);
    ASSERT_EQ(system->initialize(8, 0, 0, nullptr), Result::Ok);
    audiotest::LoadBank(*system, "test.bank");
    EventInstance i = audiotest::Instance(*system, "event:/tone");
    i.start();
    // The 100 extra frames catch a sound that runs on past its end.
    const std::vector<float> out = audiotest::Render(*system, 2400 + 100);
    // The last argument is the buffer's sample rate, which differs here from that of the other
    // tests.
    EXPECT_NEAR(audiotest::ToneAmplitude(out, 440, 0, 2400, 24000), 0.5, 0.01);
    EXPECT_TRUE(audiotest::AllZero(out, 2400, 2500));
}

TEST(Output, OnlyAsManyInstancesAsChannelsAreHeardAndTheRestKeepTime)
{
    ScopedWorkingDir dir;
    audiotest::WriteSineWav("t440.wav", 440, 0.1);
    audiotest::WriteSineWav("t660.wav", 660, 0.1);
    WriteText("test.bank", BankText(R"("events": [
        {"path": "event:/a", "layers": [{"sound": "t440.wav", "loop": true}]},
        {"path": "event:/b", "layers": [{"sound": "t660.wav", "loop": true}]}])"));
    // With a single channel, the two instances started below compete for it.
    auto system = audiotest::ManualSystem(1);
    audiotest::LoadBank(*system, "test.bank");
    EventInstance a = audiotest::Instance(*system, "event:/a");
    EventInstance b = audiotest::Instance(*system, "event:/b");
    // Started first, so this instance gets the channel and the second one is not heard.
    a.start();
    b.start();
    std::vector<float> out = audiotest::Render(*system, 4800);
    EXPECT_NEAR(audiotest::ToneAmplitude(out, 440, 0, 4800), 0.5, 2e-3);
    EXPECT_LT(audiotest::ToneAmplitude(out, 660, 0, 4800), 1e-4);
    int64_t position = 0;
    b.getTimelinePosition(&position);
    // The unheard instance still advances by all 4800 rendered frames.
    EXPECT_EQ(position, 4800);

    // This frees the channel, and the waiting instance is heard in the next buffer without being
    // started again.
    a.stop(StopMode::Immediate);
    out = audiotest::Render(*system, 4800);
    EXPECT_NEAR(audiotest::ToneAmplitude(out, 660, 0, 4800), 0.5, 2e-3);
}
