#include "platform/audio/pcm.h"

#include "platform/fs/datapath.h"

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::audio
{
namespace
{

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = path.substr(dot + 1);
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
    for (int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < pcm.channels; ++c)
            pcm.samples[f * pcm.channels + c] = data[f * channels + c];
    return pcm;
}

Result DecodeWav(const std::string& path, Pcm* out, int* rate, std::string* error)
{
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file)
    {
        *error = "cannot open the file";
        return Result::FileNotFound;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(file, 1, &spec, &buffer, &length))
    {
        *error = std::string("not a WAV file SDL can read: ") + SDL_GetError();
        return Result::BadFormat;
    }
    if (spec.channels < 1 || spec.freq <= 0)
    {
        SDL_FreeWAV(buffer);
        *error = "the WAV file names no channels or no rate";
        return Result::BadFormat;
    }

    // Only the sample format changes here, which SDL does exactly; the rate is ours.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0)
    {
        SDL_FreeWAV(buffer);
        *error = std::string("unsupported WAV sample format: ") + SDL_GetError();
        return Result::BadFormat;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    int converted = static_cast<int>(length);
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
    const int64_t frames = converted / static_cast<int>(sizeof(float) * spec.channels);
    *out = FromInterleaved(reinterpret_cast<const float*>(work.data()), frames, spec.channels);
    *rate = spec.freq;
    return Result::Ok;
}

Result DecodeOgg(const std::string& path, Pcm* out, int* rate, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        *error = "cannot open the file";
        return Result::FileNotFound;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
    {
        *error = "empty or oversized Ogg file";
        return Result::BadFormat;
    }
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr);
    if (!vorbis)
    {
        *error = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(vorbisError) + ")";
        return Result::BadFormat;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.sample_rate == 0)
    {
        stb_vorbis_close(vorbis);
        *error = "the Ogg stream names no channels or no rate";
        return Result::BadFormat;
    }
    const int channels = std::min(info.channels, 2);
    std::vector<float> decoded;
    float chunk[4096];
    const int chunkFrames = static_cast<int>(std::size(chunk)) / channels;
    for (;;)
    {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk, chunkFrames * channels);
        if (got <= 0)
            break;
        decoded.insert(decoded.end(), chunk, chunk + got * channels);
    }
    stb_vorbis_close(vorbis);
    if (decoded.empty())
    {
        *error = "the Ogg stream holds no samples";
        return Result::BadFormat;
    }
    *out = FromInterleaved(decoded.data(), static_cast<int64_t>(decoded.size()) / channels, channels);
    *rate = static_cast<int>(info.sample_rate);
    return Result::Ok;
}

} // namespace

Pcm Resample(const Pcm& in, int sourceRate, int targetRate)
{
    if (sourceRate == targetRate || in.frames == 0 || sourceRate <= 0 || targetRate <= 0)
        return in;
    const int64_t src = sourceRate;
    const int64_t dst = targetRate;
    Pcm out;
    out.channels = in.channels;
    out.frames = (in.frames * dst + src / 2) / src;
    out.samples.resize(static_cast<size_t>(out.frames) * out.channels);
    const int ch = in.channels;
    for (int64_t i = 0; i < out.frames; ++i)
    {
        // Exact rational position: whole source frame plus a fraction of dst.
        const int64_t num = i * src;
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

Result DecodeSoundFile(const std::string& path, int targetRate, Pcm* out, std::string* error)
{
    std::string ignored;
    if (!error)
        error = &ignored;
    *out = Pcm{};
    const std::string resolved = platform::ResolveDataPath(path);
    const std::string ext = LowerExtension(resolved);
    Pcm decoded;
    int rate = 0;
    Result result;
    if (ext == "wav")
        result = DecodeWav(resolved, &decoded, &rate, error);
    else if (ext == "ogg")
        result = DecodeOgg(resolved, &decoded, &rate, error);
    else
    {
        *error = "unknown sound file type \"" + ext + "\" (expected .wav or .ogg)";
        return Result::BadFormat;
    }
    if (result != Result::Ok)
        return result;
    *out = Resample(decoded, rate, targetRate);
    return Result::Ok;
}

} // namespace platform::audio
