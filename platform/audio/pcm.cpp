/*
 * Turns the bytes of a WAV or Ogg Vorbis file into float samples at the mixer's rate.
 * DecodeSoundFile finds and reads the file, then hands its bytes to DecodeSoundBytes, which picks
 * a decoder by type and resamples what comes back. Each decoder first checks the sizes the file
 * declares, before SDL or stb_vorbis acts on them, then limits the rate and length of the sound. A
 * failure comes back as a Result with an English reason in the error string, and leaves the output
 * sound empty.
 */
#include "platform/audio/pcm.h"

#include "platform/fs/datafile.h"
#include "platform/fs/datapath.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

namespace platform::audio
{
namespace
{

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
    // The unsigned parameter matters: std::tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Keeps the first two of many channels; one or two stay as they are.
Pcm FromInterleaved(const float* data, int64_t frames, int channels)
{
    Pcm pcm;
    pcm.channels = channels >= 2 ? 2 : 1;
    pcm.frames = frames;
    pcm.samples.resize(static_cast<size_t>(frames) * pcm.channels);
    // Reading strides over all source channels while writing strides over the kept ones: with six
    // channels, frame 10 starts at data[60] and lands in samples[20] and samples[21].
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < pcm.channels; ++c)
            pcm.samples[f * pcm.channels + c] = data[f * channels + c];
    return pcm;
}

// Rates outside these make no sound anyone hears, and a rate near zero would make the
// resampled sound endless; a longer sound than this is no game sound either.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int64_t kMaxSeconds = 15 * 60;

// What the Vorbis decoder may take while it reads one file; it takes it from this arena
// alone, so whatever way a stream fails, dropping the arena releases everything.
constexpr size_t kVorbisArenaBytes = size_t{4} << 20;

// Returns an empty string when both are acceptable. The rate is tested first, which also rules out
// a division by zero below. The division drops the part second, so at 48000 Hz a sound is refused
// from 901 full seconds, 43248000 frames, onward.
std::string CheckRateAndLength(int rate, int64_t frames)
{
    if (rate < kMinRate || rate > kMaxRate)
        return "its rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinRate) + " to " +
               std::to_string(kMaxRate) + " Hz";
    if (frames / rate > kMaxSeconds)
        return "it lasts longer than " + std::to_string(kMaxSeconds) + " seconds";
    return {};
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 10 01
// 00 00 in hex gives 272.
uint32_t LittleEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The first `count` packets of the file, rebuilt from its pages as the decoder reads
// them (which serial number a page has does not matter to it): a page cut short by the
// end of the file gives what it holds, and the packet it was in ends there.
std::vector<std::string> FirstOggPackets(const std::string& bytes, size_t count)
{
    std::vector<std::string> packets;
    std::string packet;
    size_t at = 0;
    // Here `at` is never past the end, so the subtraction cannot wrap. A page header takes 27
    // bytes, the last of which counts the entries of the segment table after it.
    while (packets.size() < count && bytes.size() - at >= 27 && bytes.compare(at, 4, "OggS") == 0)
    {
        const auto* page = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const size_t segments = std::min<size_t>(page[26], bytes.size() - at - 27);
        size_t body = at + 27 + segments;
        for (size_t i = 0; i < segments && packets.size() < count; ++i)
        {
            // A cut page can declare segments beyond the file, which puts `body` past the end.
            // Clamping keeps the append in range and lets it add nothing.
            const size_t from = std::min(body, bytes.size());
            packet.append(bytes, from, std::min<size_t>(page[27 + i], bytes.size() - from));
            body += page[27 + i];
            // A segment of 255 bytes means the packet goes on; a shorter one ends it. A packet of
            // 600 bytes is stored as 255, 255, 90, and one of 510 as 255, 255, 0. An unfinished
            // packet stays in `packet` and continues on the next page.
            if (page[27 + i] < 255 || body > bytes.size())
            {
                packets.push_back(std::move(packet));
                packet.clear();
            }
        }
        if (body >= bytes.size())
            break;
        at = body;
    }
    // The file ended in a packet whose last segment was a full 255 bytes; what was gathered still
    // counts.
    if (!packet.empty() && packets.size() < count)
        packets.push_back(std::move(packet));
    return packets;
}

// Empty when the stream's comment header holds what its lengths declare and its comments
// fit in the decoder's arena; else why not. The decoder itself trusts those lengths: a
// length past the packet's end, or a list it cannot allocate, makes it write outside
// its buffers or read through a null list while it gives up.
std::string CheckVorbisComments(const std::string& bytes)
{
    const std::vector<std::string> packets = FirstOggPackets(bytes, 2);
    if (packets.size() < 2)
        return {}; // the decoder refuses a stream without one by itself
    const std::string& comments = packets[1];
    // Not a comment header, so there are no lengths to check here, and the verdict is left to the
    // decoder.
    if (comments.size() < 7 || comments.compare(0, 7, "\x03vorbis") != 0)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(comments.data());
    const size_t size = comments.size();
    size_t at = 7;
    // Reads the next four-byte length and steps over it, or returns false when fewer than four
    // bytes are left. `at` never passes `size`, so `size - at` cannot wrap; each caller keeps this
    // true by checking a length before adding it.
    const auto length = [&](uint64_t& out)
    {
        if (size - at < 4)
            return false;
        out = LittleEndian32(p + at);
        at += 4;
        return true;
    };
    uint64_t vendor = 0, count = 0;
    if (!length(vendor) || vendor > size - at)
        return "its comment header's vendor text overruns the header";
    at += vendor;
    // Every comment needs at least its own four-byte length, so this bounds the count before it is
    // used in a product or a loop.
    if (!length(count) || count > (size - at) / 4)
        return "its comment header lists more comments than it holds";
    // Estimates the decoder's memory: the vendor text, a pointer for each comment, and each text
    // with some extra. With 8-byte pointers, 10000 comments of 100 bytes need about 1170000 bytes
    // and pass; 20000 need about 2340000 and exceed half the arena, 2097152. The other half is
    // left for the rest of the decoder's work.
    uint64_t need = vendor + 1 + count * sizeof(char*);
    for (uint64_t i = 0; i < count; ++i)
    {
        uint64_t text = 0;
        if (!length(text) || text > size - at)
            return "a comment overruns the comment header";
        at += text;
        need += text + 1 + 8;
    }
    if (need > kVorbisArenaBytes / 2)
        return "its comments are too large";
    return {};
}

} // namespace

std::string CheckWavLayout(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return "not a RIFF WAVE file";
    bool format = false;
    size_t at = 12;
    // `at` stays within `size` at this test, so the subtraction cannot wrap; fewer than 8 bytes
    // cannot hold a chunk header.
    while (size - at >= 8)
    {
        const std::string id(reinterpret_cast<const char*>(bytes + at), 4);
        const uint32_t length = LittleEndian32(bytes + at + 4);
        const size_t body = at + 8;
        if (length > size - body)
            return "its \"" + id + "\" chunk declares " + std::to_string(length) + " bytes, but only " +
                   std::to_string(size - body) + " follow";
        if (id == "fmt ")
        {
            if (length < 16)
                return "its format chunk is too short";
            format = true;
        }
        else if (id == "data")
        {
            if (!format)
                return "its data chunk comes before its format chunk";
            if (length == 0)
                return "its data chunk is empty";
            // Stops at the first data chunk; whatever follows it is not checked.
            return {};
        }
        // RIFF pads chunks to an even length: from a body at 20, a 16-byte chunk leads to 36 and a
        // 17-byte one to 38. If the file ends without the pad byte, `at` lands one past the end,
        // hence the test below.
        at = body + length + (length & 1);
        if (at > size)
            break;
    }
    return "it has no data chunk";
}

namespace
{

Result DecodeWav(const std::string& bytes, Pcm* out, int* rate, std::string* error)
{
    // SDL trusts the declared sizes and allocates them before it reads.
    if (std::string layout = CheckWavLayout(bytes.data(), bytes.size()); !layout.empty())
    {
        *error = "not a WAV file that can be read: " + layout;
        return Result::BadFormat;
    }
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!file)
    {
        *error = std::string("cannot read the WAV file: ") + SDL_GetError();
        return Result::BadFormat;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `file` whether or not loading succeeds, so no path here closes it.
    if (!SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length))
    {
        *error = std::string("not a WAV file SDL can read: ") + SDL_GetError();
        return Result::BadFormat;
    }
    // Bytes per frame in the file's own format: 16-bit stereo gives 16 / 8 * 2 = 4. The first test
    // below rejects zero before it is used as a divisor.
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    std::string problem;
    if (spec.channels < 1 || spec.freq <= 0 || frameBytes <= 0)
        problem = "the WAV file names no channels or no rate";
    else if (length == 0 || !buffer)
        problem = "the WAV file holds no samples";
    else
        problem = CheckRateAndLength(spec.freq, length / frameBytes);
    if (!problem.empty())
    {
        SDL_FreeWAV(buffer);
        *error = problem;
        return Result::BadFormat;
    }

    // Only the sample format changes here, which SDL does exactly; the rate is ours.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0)
    {
        SDL_FreeWAV(buffer);
        *error = std::string("unsupported WAV sample format: ") + SDL_GetError();
        return Result::BadFormat;
    }
    // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
    // input; 16-bit samples, for example, double in size as floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    int converted = static_cast<int>(length);
    // Samples that are already native floats need no conversion, and `converted` keeps the
    // original length.
    if (cvt.needed)
    {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0)
        {
            *error = std::string("WAV conversion failed: ") + SDL_GetError();
            return Result::BadFormat;
        }
        converted = cvt.len_cvt;
    }
    // Floats take 4 bytes: 4000 bytes of 16-bit stereo become 8000, and 8000 / 8 gives 1000
    // frames.
    const int64_t frames = converted / static_cast<int>(sizeof(float) * spec.channels);
    *out = FromInterleaved(reinterpret_cast<const float*>(work.data()), frames, spec.channels);
    *rate = spec.freq;
    return Result::Ok;
}

Result DecodeOgg(const std::string& bytes, Pcm* out, int* rate, std::string* error)
{
    // stb_vorbis takes the size as an int, so larger files must stop before the casts below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
    {
        *error = "empty or oversized Ogg file";
        return Result::BadFormat;
    }
    if (std::string comments = CheckVorbisComments(bytes); !comments.empty())
    {
        *error = "not an Ogg Vorbis stream that can be read: " + comments;
        return Result::BadFormat;
    }
    // Left uninitialized: the decoder writes what it reads.
    const std::unique_ptr<char[]> arena(new char[kVorbisArenaBytes]);
    const stb_vorbis_alloc alloc{arena.get(), static_cast<int>(kVorbisArenaBytes)};
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &vorbisError, &alloc);
    if (!vorbis)
    {
        *error = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(vorbisError) + ")";
        return Result::BadFormat;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    // The upper limit is tested while the rate is still unsigned, so the cast to int below cannot
    // overflow. The lower limit is applied in the decoding loop.
    if (info.channels < 1 || info.sample_rate == 0 || info.sample_rate > static_cast<unsigned>(kMaxRate))
    {
        stb_vorbis_close(vorbis);
        *error = "the Ogg stream names no channels or no usable rate";
        return Result::BadFormat;
    }
    const int channels = std::min(info.channels, 2);
    const int sampleRate = static_cast<int>(info.sample_rate);
    std::vector<float> decoded;
    float chunk[4096];
    // The chunk holds 2048 stereo or 4096 mono frames.
    const int chunkFrames = static_cast<int>(std::size(chunk)) / channels;
    std::string problem;
    for (;;)
    {
        // Takes its room in floats but returns frames per channel, hence `got * channels` below.
        // Zero means the stream has ended.
        const int got =
            stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk, chunkFrames * channels);
        if (got <= 0)
            break;
        decoded.insert(decoded.end(), chunk, chunk + got * channels);
        // Checked as it grows: a small crafted stream can ask for hours of samples.
        if (problem = CheckRateAndLength(sampleRate, static_cast<int64_t>(decoded.size()) / channels);
            !problem.empty())
            break;
    }
    stb_vorbis_close(vorbis);
    if (problem.empty() && decoded.empty())
        problem = "the Ogg stream holds no samples";
    if (!problem.empty())
    {
        *error = problem;
        return Result::BadFormat;
    }
    *out = FromInterleaved(decoded.data(), static_cast<int64_t>(decoded.size()) / channels, channels);
    *rate = sampleRate;
    return Result::Ok;
}

} // namespace

// Output frame i lies at source position i * sourceRate / targetRate, and is blended from the two
// source frames around it. Equal rates, an empty sound or a rate that is not positive return the
// input unchanged.
Pcm Resample(const Pcm& in, int sourceRate, int targetRate)
{
    if (sourceRate == targetRate || in.frames == 0 || sourceRate <= 0 || targetRate <= 0)
        return in;
    const int64_t src = sourceRate;
    const int64_t dst = targetRate;
    Pcm out;
    out.channels = in.channels;
    // Adding half the divisor rounds to the nearest frame: 441 frames from 44100 to 48000 Hz give
    // 480. A tiny sound can round to none, which the mixer skips.
    out.frames = (in.frames * dst + src / 2) / src;
    out.samples.resize(static_cast<size_t>(out.frames) * out.channels);
    const int ch = in.channels;
    for (int64_t i = 0; i < out.frames; ++i)
    {
        // Exact rational position: whole source frame plus a fraction of dst.
        const int64_t num = i * src;
        // Near the end both neighbours are clamped to the last frame, which is then held. In the
        // 441-frame example, output frame 479 has a = 440, and b would be 441, so it becomes 440
        // too.
        const int64_t a = std::min(num / dst, in.frames - 1);
        const int64_t b = std::min(a + 1, in.frames - 1);
        const double t = static_cast<double>(num % dst) / static_cast<double>(dst);
        for (int c = 0; c < ch; ++c)
        {
            const double sa = in.samples[a * ch + c];
            const double sb = in.samples[b * ch + c];
            out.samples[i * ch + c] = static_cast<float>(sa + (sb - sa) * t);
        }
    }
    return out;
}

// The type must be lower case and without a dot. `error` may be null, and `out` is emptied first
// and filled only on success. The decoders allocate freely, since running out of memory is caught
// here and reported as BadFormat.
Result DecodeSoundBytes(const std::string& bytes, const std::string& type, int targetRate, Pcm* out,
                        std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    *out = Pcm{};
    Pcm decoded;
    int rate = 0;
    try
    {
        Result result;
        if (type == "wav")
            result = DecodeWav(bytes, &decoded, &rate, error);
        else if (type == "ogg")
            result = DecodeOgg(bytes, &decoded, &rate, error);
        else
        {
            *error = "unknown sound file type \"" + type + "\" (expected .wav or .ogg)";
            return Result::BadFormat;
        }
        if (result != Result::Ok)
            return result;
        // Zero frames always pass the length test, so only the target rate is judged.
        if (std::string problem = CheckRateAndLength(targetRate, 0); !problem.empty())
        {
            *error = "the mixer's " + problem;
            return Result::InvalidParam;
        }
        *out = Resample(decoded, rate, targetRate);
    }
    catch (const std::bad_alloc&)
    {
        *out = Pcm{};
        *error = "not enough memory to decode it";
        return Result::BadFormat;
    }
    return Result::Ok;
}

Result DecodeSoundFile(const std::string& path, int targetRate, Pcm* out, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    *out = Pcm{};
    const std::string resolved = platform::ResolveDataPath(path);
    // Taken from the resolved path, and checked before reading so that an unknown type costs no
    // file access.
    const std::string ext = LowerExtension(resolved);
    if (ext != "wav" && ext != "ogg")
    {
        *error = "unknown sound file type \"" + ext + "\" (expected .wav or .ogg)";
        return Result::BadFormat;
    }
    std::string bytes;
    switch (ReadDataFile(resolved, kSoundDataFile, bytes, error))
    {
    case DataFileStatus::Missing:
        *error = "cannot open the file";
        return Result::FileNotFound;
    // Unlike a missing file, this keeps whatever the reader left in `error`.
    case DataFileStatus::Refused:
        return Result::FileNotFound;
    case DataFileStatus::Ok:
        break;
    }
    return DecodeSoundBytes(bytes, ext, targetRate, out, error);
}

} // namespace platform::audio
