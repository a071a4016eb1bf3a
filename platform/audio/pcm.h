#pragma once
// Decoded sound: float samples at the mixer's rate, one or two channels, ready to mix.
// WAV files are read by SDL, Ogg Vorbis files by stb_vorbis; every file is resampled
// once, when its bank loads, so the mixer only copies and scales.
#include "platform/audio/studio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::audio
{

struct Pcm
{
    int channels = 1; // 1 or 2; mono plays on both channels at the same gain
    int64_t frames = 0;
    std::vector<float> samples; // frames * channels, interleaved
};

// Decodes a .wav or .ogg file (the extension picks the decoder, case-insensitively) to
// float at `targetRate`. Files with more than two channels keep their first two.
// FileNotFound when the file cannot be opened or is refused by the data-file opener,
// BadFormat when it cannot be decoded: a WAV whose chunks do not fit the file or whose
// data chunk is empty, a rate outside 1 to 384 kHz, a sound longer than a quarter of an
// hour (`error` then says why).
Result DecodeSoundFile(const std::string& path, int targetRate, Pcm* out, std::string* error);

// The same on a file's bytes; `type` is "wav" or "ogg".
Result DecodeSoundBytes(const std::string& bytes, const std::string& type, int targetRate, Pcm* out,
                        std::string* error);

// Empty when the RIFF chunks of a WAV file, up to its data chunk, fit in `size` bytes
// and the data chunk holds something; else why not.
std::string CheckWavLayout(const void* bytes, size_t size);

// Linear resampling with an exact length: round(frames * targetRate / sourceRate)
// frames, so that loops keep their length and tones their pitch.
Pcm Resample(const Pcm& in, int sourceRate, int targetRate);

} // namespace platform::audio
