/*
 * Decodes sound files to a requested rate and checks length, pitch, level and channel count, then
 * checks that unusable files give an error result, an empty Pcm and a message. WAV inputs are
 * written on the spot, while the Ogg samples come from AUDIO_TEST_DATA. Decoded audio passes
 * through AsStereo so that ToneAmplitude can measure it. Resample is also tested alone, with a
 * ramp whose values reveal which source position each output frame came from.
 */
#include "platform/audio/pcm.h"

#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::audio;
using audiotest::SampleFormat;
using testsupport::ScopedWorkingDir;
using testsupport::WriteText;

namespace
{

// The decoded left channel as a stereo buffer, so the measurements apply.
std::vector<float> AsStereo(const Pcm& pcm, int channel = 0)
{
    // Samples are interleaved: channel 1 of frame 3 in a stereo sound is at 3 * 2 + 1 = 7. A
    // channel past the last one is clamped, so asking for channel 1 of a mono sound reads channel
    // 0.
    std::vector<float> out(2 * static_cast<size_t>(pcm.frames));
    for (int64_t f = 0; f < pcm.frames; ++f)
        out[2 * f] = out[2 * f + 1] = pcm.samples[f * pcm.channels + std::min(channel, pcm.channels - 1)];
    return out;
}

} // namespace

TEST(DecodeSoundFile, WavKeepsLengthAndPitchAtEveryRateFormatAndChannelCount)
{
    ScopedWorkingDir dir;
    struct Case
    {
        int rate;
        int channels;
        SampleFormat format;
        double frequency;
        double seconds;
    } cases[] = {
        {48000, 1, SampleFormat::S16, 440, 0.5},  {44100, 1, SampleFormat::S16, 440, 0.5},
        {22050, 1, SampleFormat::U8, 330, 0.3},   {22050, 2, SampleFormat::S16, 550, 0.25},
        {11025, 1, SampleFormat::S16, 220, 0.4},  {96000, 2, SampleFormat::F32, 880, 0.2},
        {16000, 1, SampleFormat::F32, 660, 0.37},
    };
    for (const Case& c : cases)
    {
        // Rate, channels and format together give each case its own file name.
        const std::string name = "tone_" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + "_" +
                                 std::to_string(static_cast<int>(c.format)) + ".wav";
        SCOPED_TRACE(name);
        audiotest::WriteSineWav(name, c.frequency, c.seconds, c.rate, c.channels, c.format);
        const int64_t sourceFrames = std::llround(c.seconds * c.rate);

        Pcm pcm;
        std::string error;
        ASSERT_EQ(DecodeSoundFile(name, 48000, &pcm, &error), Result::Ok) << error;
        EXPECT_EQ(pcm.channels, c.channels);
        // Adding half the divisor rounds to the nearest frame. For 0.25 s at 22050 Hz, 5512.5
        // becomes 5513 source frames, and 5513 * 48000 / 22050 = 12001.09 gives 12001.
        EXPECT_EQ(pcm.frames, (sourceFrames * 48000 + c.rate / 2) / c.rate);
        ASSERT_EQ(pcm.samples.size(), static_cast<size_t>(pcm.frames * pcm.channels));

        // The tone is where it was written, at its amplitude, and nowhere near.
        const std::vector<float> stereo = AsStereo(pcm, c.channels - 1);
        // Drops the frames after the last full block of 480, so a sound of 12001 frames is
        // measured over 12000.
        const int64_t to = pcm.frames - pcm.frames % 480;
        // Eight-bit samples have steps of about 1/128 of full scale, so they get twice the
        // tolerance.
        const double tolerance = c.format == SampleFormat::U8 ? 0.02 : 0.01;
        EXPECT_NEAR(audiotest::ToneAmplitude(stereo, c.frequency, 0, to), 0.5, tolerance);
        EXPECT_LT(audiotest::ToneAmplitude(stereo, c.frequency * 1.25, 0, to), 0.02);
    }
}

TEST(DecodeSoundFile, OggVorbisDecodesToItsToneAndLength)
{
    // Made by tools/soundbanks/generate.py: a 440 Hz sine of peak 0.5 lasting 0.5 s, at
    // 22050 Hz in mono and at 44100 Hz in stereo.
    struct Case
    {
        const char* file;
        int channels;
    } cases[] = {
        {AUDIO_TEST_DATA "/tone440_mono_22050.ogg", 1},
        {AUDIO_TEST_DATA "/tone440_stereo_44100.ogg", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Pcm pcm;
        std::string error;
        ASSERT_EQ(DecodeSoundFile(c.file, 48000, &pcm, &error), Result::Ok) << error;
        EXPECT_EQ(pcm.channels, c.channels);
        // Half a second at the requested 48000 Hz, whatever rate the file itself has.
        EXPECT_EQ(pcm.frames, 24000);
        const std::vector<float> stereo = AsStereo(pcm, c.channels - 1);
        // Leaves out 2400 frames at each end. The 19200 in between are 0.4 s, which holds 176
        // cycles of 440 Hz and 220 of 550 Hz. The tolerance is wider than for WAV because Vorbis
        // is lossy.
        EXPECT_NEAR(audiotest::ToneAmplitude(stereo, 440, 2400, 21600), 0.5, 0.05);
        EXPECT_LT(audiotest::ToneAmplitude(stereo, 550, 2400, 21600), 0.03);
    }
}

TEST(DecodeSoundFile, BrokenAndMissingFilesFailWithoutCrashing)
{
    ScopedWorkingDir dir;
    audiotest::WriteSineWav("good.wav", 440, 0.1);
    const std::string wav = testsupport::ReadText("good.wav");
    const std::string ogg =
        testsupport::ReadText(std::filesystem::path(AUDIO_TEST_DATA) / "tone440_mono_22050.ogg");
    // If the sample could not be read, header_only.ogg would become just a second empty file and
    // prove nothing.
    ASSERT_FALSE(ogg.empty());
    WriteText("header_only.wav", wav.substr(0, 20));
    WriteText("noise.wav", std::string(300, '\x5a'));
    WriteText("empty.ogg", "");
    WriteText("noise.ogg", std::string(4000, '\x33'));
    WriteText("header_only.ogg", ogg.substr(0, 60));
    // Valid WAV bytes under another extension: good content does not make up for a name that is
    // not accepted.
    WriteText("sound.mp3", wav);

    struct Case
    {
        const char* file;
        Result expected;
    } cases[] = {
        {"missing.wav", Result::FileNotFound},  {"missing.ogg", Result::FileNotFound},
        {"header_only.wav", Result::BadFormat}, {"noise.wav", Result::BadFormat},
        {"empty.ogg", Result::BadFormat},       {"noise.ogg", Result::BadFormat},
        {"header_only.ogg", Result::BadFormat}, {"sound.mp3", Result::BadFormat},
    };
    for (const Case& c : cases)
    {
        Pcm pcm;
        // A stale value that a failed decode must reset to 0.
        pcm.frames = 7;
        std::string error;
        EXPECT_EQ(DecodeSoundFile(c.file, 48000, &pcm, &error), c.expected) << c.file;
        EXPECT_EQ(pcm.frames, 0) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
    }
}

// A canonical 44-byte header: PCM, mono, 44100 Hz, 16 bits, and a data chunk of `dataSize`.
std::string WavHeader(uint32_t dataSize)
{
    // The length is given because the literal contains zero bytes, at which a plain C string would
    // end. These 40 bytes and the 4 appended below make up the 44.
    std::string h("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data",
                  40);
    // RIFF stores numbers low byte first, so 100 is appended as the bytes 100, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        h.push_back(static_cast<char>(dataSize >> (8 * i)));
    return h;
}

// Headers are checked against the file before SDL sees them (it would allocate what a
// header declares); a folder or a device is refused unread.
TEST(DecodeSoundFile, HeadersThatDoNotFitTheFileAndNonFilesAreRefused)
{
    ScopedWorkingDir dir;
    WriteText("empty_data.wav", WavHeader(0));
    // 0xffff0000 is 4294901760, almost 4 GiB, with two bytes behind it. The expected message names
    // both numbers.
    WriteText("four_gib.wav", WavHeader(0xffff0000u) + "\1\2");
    WriteText("short_data.wav", WavHeader(100) + std::string(50, '\1'));
    std::filesystem::create_directories("folder.ogg");
    // /dev/zero never ends, so reading it to the end would hang the test.
    std::filesystem::create_symlink("/dev/zero", "zero.ogg");
    std::filesystem::create_symlink("/dev/zero", "zero.wav");
    struct Case
    {
        const char* file;
        Result expected;
        // A part of the expected message, searched for anywhere in the text.
        const char* error;
    } cases[] = {
        {"empty_data.wav", Result::BadFormat, "data chunk is empty"},
        {"four_gib.wav", Result::BadFormat, "declares 4294901760 bytes, but only 2 follow"},
        {"short_data.wav", Result::BadFormat, "declares 100 bytes, but only 50 follow"},
        {"folder.ogg", Result::FileNotFound, "folder"},
        {"zero.ogg", Result::FileNotFound, "device"},
        {"zero.wav", Result::FileNotFound, "device"},
    };
    for (const Case& c : cases)
    {
        Pcm pcm;
        std::string error;
        EXPECT_EQ(DecodeSoundFile(c.file, 48000, &pcm, &error), c.expected) << c.file;
        EXPECT_EQ(pcm.frames, 0) << c.file;
        EXPECT_TRUE(pcm.samples.empty()) << c.file;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    }
    // The same header with its two bytes of data is a sound.
    WriteText("two_bytes.wav", WavHeader(2) + "\1\2");
    Pcm pcm;
    // Two bytes are one 16-bit mono frame, and asking for the file's own rate keeps it at one.
    // This call also shows that the error output may be null.
    EXPECT_EQ(DecodeSoundFile("two_bytes.wav", 44100, &pcm, nullptr), Result::Ok);
    EXPECT_EQ(pcm.frames, 1);
}

TEST(DecodeSoundFile, TruncatedOggKeepsWhatDecodes)
{
    // A stream cut inside its audio still gives the frames before the cut, never more.
    ScopedWorkingDir dir;
    const std::string ogg =
        testsupport::ReadText(std::filesystem::path(AUDIO_TEST_DATA) / "tone440_mono_22050.ogg");
    WriteText("cut.ogg", ogg.substr(0, ogg.size() * 2 / 3));
    Pcm pcm;
    std::string error;
    const Result r = DecodeSoundFile("cut.ogg", 48000, &pcm, &error);
    // Both outcomes are accepted, a shortened sound or a refusal. A success must have at least one
    // frame and at most the 24000 of the whole sound.
    if (r == Result::Ok)
    {
        EXPECT_GT(pcm.frames, 0);
        EXPECT_LE(pcm.frames, 24000);
    }
    else
        EXPECT_EQ(r, Result::BadFormat);
}

TEST(Resample, LengthIsTheRoundedRatioAndEndsStayInside)
{
    struct Case
    {
        int64_t frames;
        int from, to;
        // The ratio is rounded to the nearest frame: 7 frames from 11025 Hz give 30.48, so 30, and
        // 10 from 44100 Hz give 10.88, so 11. One frame from 96000 Hz gives 0.5 and is expected to
        // remain one frame, not vanish.
        int64_t expected;
    } cases[] = {
        {2205, 22050, 48000, 4800}, {22050, 22050, 48000, 48000}, {1, 44100, 48000, 1},
        {3, 44100, 48000, 3},       {441, 44100, 48000, 480},     {1000, 96000, 48000, 500},
        {7, 11025, 48000, 30},      {999, 48000, 48000, 999},     {10, 44100, 48000, 11},
        {1, 96000, 48000, 1},       {5, 22050, 48000, 11},
    };
    for (const Case& c : cases)
    {
        Pcm in;
        in.channels = 2;
        in.frames = c.frames;
        for (int64_t f = 0; f < c.frames; ++f)
        {
            // The left channel holds the frame number and the right its negative, so mixed-up
            // channels show as well as wrong positions.
            in.samples.push_back(static_cast<float>(f));
            in.samples.push_back(-static_cast<float>(f));
        }
        const Pcm out = Resample(in, c.from, c.to);
        EXPECT_EQ(out.frames, c.expected) << c.frames << " at " << c.from;
        ASSERT_EQ(out.samples.size(), static_cast<size_t>(out.frames * 2));
        // A ramp stays a ramp: first frame exact, never past the last source frame.
        EXPECT_EQ(out.samples[0], 0.0f);
        for (int64_t f = 0; f < out.frames; ++f)
        {
            // With 10 frames from 44100 Hz, output frame 10 falls at source position 9.1875, past
            // the last frame, 9. Its value must still not exceed 9.
            EXPECT_LE(out.samples[2 * f], static_cast<float>(c.frames - 1));
            EXPECT_EQ(out.samples[2 * f + 1], -out.samples[2 * f]);
        }
    }
}
