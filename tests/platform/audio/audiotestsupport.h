#pragma once
// Helpers for the sound engine's tests: fixture sound files, a system that renders on
// demand, and measurements of rendered buffers (RMS, the amplitude of one frequency,
// exact silence).
#include "platform/audio/studio.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace audiotest
{

enum class SampleFormat
{
    U8,
    S16,
    F32
};

// A sine of `frequency` Hz and peak `amplitude`, `seconds` long, in every channel.
void WriteSineWav(const std::filesystem::path& path, double frequency, double seconds, int rate = 48000,
                  int channels = 1, SampleFormat format = SampleFormat::S16, double amplitude = 0.5);

// A system on the manual output at 48 kHz, initialized; fails the test if it cannot be.
std::unique_ptr<platform::audio::System> ManualSystem(int maxChannels = 1024);

// Loads a bank and expects success.
platform::audio::Bank LoadBank(platform::audio::System& system, const std::string& path);

// An instance of the event at `path`; fails the test when the event is missing.
platform::audio::EventInstance Instance(platform::audio::System& system, const std::string& path);

// `frames` stereo frames rendered by the system.
std::vector<float> Render(platform::audio::System& system, int frames);

// Measurements over frames [from, to) of one channel (0 left, 1 right) of a stereo buffer.
double Rms(const std::vector<float>& stereo, int64_t from, int64_t to, int channel = 0);
// The amplitude of the component at `frequency` (a sine of peak a gives about a).
double ToneAmplitude(const std::vector<float>& stereo, double frequency, int64_t from, int64_t to,
                     int rate = 48000, int channel = 0);
bool AllZero(const std::vector<float>& stereo, int64_t from, int64_t to);

// The RMS of a sine of peak `amplitude`.
constexpr double SineRms(double amplitude)
{
    return amplitude * 0.70710678118654752;
}

} // namespace audiotest

namespace audiotest
{

// A bank file's text: format and version, then `members` (JSON members without braces).
std::string BankText(const std::string& members);

// A one-event bank: `event` is the event's JSON object.
std::string OneEventBank(const std::string& event);

} // namespace audiotest
