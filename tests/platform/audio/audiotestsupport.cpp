/*
 * Writes sine-wave WAV files, sets up a sound system that renders on request, and measures what it
 * rendered. A test typically writes its sounds and bank text, loads the bank, starts an instance,
 * pulls frames through Render and hands that buffer to a measurement. Buffers are interleaved
 * stereo, so sample f of a channel sits at 2 * f + channel. Failed engine calls are recorded with
 * EXPECT_EQ because the fatal ASSERT_ forms cannot be used in functions that return a value.
 */
#include "tests/platform/audio/audiotestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace audiotest
{

using namespace platform::audio;

namespace
{

// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::ofstream& out, uint16_t v)
{
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace

void WriteSineWav(const std::filesystem::path& path, double frequency, double seconds, int rate, int channels,
                  SampleFormat format, double amplitude)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    const int64_t frames = std::llround(seconds * rate);
    const int bytes = format == SampleFormat::U8 ? 1 : format == SampleFormat::S16 ? 2 : 4;
    const uint32_t dataSize = static_cast<uint32_t>(frames * channels * bytes);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    Put32(out, 36 + dataSize);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    // WAV format tag 3 is IEEE float, 1 is integer PCM.
    Put16(out, format == SampleFormat::F32 ? 3 : 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * bytes));
    Put16(out, static_cast<uint16_t>(channels * bytes));
    Put16(out, static_cast<uint16_t>(bytes * 8));
    out.write("data", 4);
    Put32(out, dataSize);
    for (int64_t f = 0; f < frames; ++f)
    {
        const double v = amplitude * std::sin(2.0 * M_PI * frequency * static_cast<double>(f) / rate);
        for (int c = 0; c < channels; ++c)
        {
            // 8-bit WAV samples are unsigned with silence at 128, so a peak of 0.5 becomes
            // lround(191.5) = 192. The 16-bit ones are signed around 0.
            if (format == SampleFormat::U8)
                out.put(static_cast<char>(std::lround(128.0 + v * 127.0)));
            else if (format == SampleFormat::S16)
                Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
            else
            {
                const float fv = static_cast<float>(v);
                uint32_t bits;
                // Copies the float's bit pattern, so that Put32 can write it as an integer in
                // little-endian order.
                std::memcpy(&bits, &fv, 4);
                Put32(out, bits);
            }
        }
    }
}

std::unique_ptr<System> ManualSystem(int maxChannels)
{
    std::unique_ptr<System> system;
    EXPECT_EQ(System::create(&system), Result::Ok);
    CoreSystem* core = nullptr;
    EXPECT_EQ(system->getLowLevelSystem(&core), Result::Ok);
    // The format and the output type are both chosen before initialize, which starts the system
    // with them.
    EXPECT_EQ(core->setSoftwareFormat(0, SpeakerMode::Stereo, 0), Result::Ok);
    EXPECT_EQ(core->setOutput(OutputType::Manual), Result::Ok);
    EXPECT_EQ(system->initialize(maxChannels, 0, 0, nullptr), Result::Ok);
    return system;
}

Bank LoadBank(System& system, const std::string& path)
{
    Bank bank;
    EXPECT_EQ(system.loadBankFile(path, 0, &bank), Result::Ok) << path;
    return bank;
}

EventInstance Instance(System& system, const std::string& path)
{
    EventDescription description;
    EXPECT_EQ(system.getEvent(path, &description), Result::Ok) << path;
    EventInstance instance;
    EXPECT_EQ(description.createInstance(&instance), Result::Ok) << path;
    return instance;
}

std::vector<float> Render(System& system, int frames)
{
    // The 123 filler is far outside normal sample levels, so frames that render fails to write
    // show up in the measurements instead of passing for silence.
    std::vector<float> out(2 * static_cast<size_t>(frames), 123.0f);
    EXPECT_EQ(system.render(out.data(), frames), Result::Ok);
    return out;
}

double Rms(const std::vector<float>& stereo, int64_t from, int64_t to, int channel)
{
    double sum = 0;
    for (int64_t f = from; f < to; ++f)
        sum += static_cast<double>(stereo[2 * f + channel]) * stereo[2 * f + channel];
    // An empty range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double ToneAmplitude(const std::vector<float>& stereo, double frequency, int64_t from, int64_t to, int rate,
                     int channel)
{
    // Goertzel's single-bin filter.
    const double w = 2.0 * M_PI * frequency / rate;
    // The range must not be empty. The result is exact when it holds whole cycles of the tone:
    // 4800 frames at 48 kHz hold 44 cycles of 440 Hz and 66 of 660 Hz, so neither leaks into the
    // other's reading.
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (int64_t f = from; f < to; ++f)
    {
        const double s0 = stereo[2 * f + channel] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Rounding can push a power near zero below it, hence the clamp before the root. A sine of
    // peak a over N frames has magnitude a * N / 2, which the factor 2 / N turns back into a.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(to - from);
}

bool AllZero(const std::vector<float>& stereo, int64_t from, int64_t to)
{
    // Frames are doubled into sample indices, so both channels are covered.
    for (int64_t i = 2 * from; i < 2 * to; ++i)
        if (stereo[i] != 0.0f)
            return false;
    return true;
}

} // namespace audiotest

namespace audiotest
{

std::string BankText(const std::string& members)
{
    std::string text = R"({"format": "polvane-sound-bank", "version": 1)";
    // The comma is added only when members follow, which keeps the text valid JSON for an empty
    // bank.
    if (!members.empty())
        text += ", " + members;
    return text + "}";
}

std::string OneEventBank(const std::string& event)
{
    return BankText(R"("events": [)" + event + "]");
}

} // namespace audiotest
