/*
 * Drives the mixer either from SDL's audio callback or from a worker thread that keeps real time
 * and throws the samples away. Both take the core's mutex around a render call and mix only while
 * the core is open. Each output shares ownership of the core, and its destructor waits for its
 * audio thread to finish before that share is dropped. A thread that holds the core's mutex must
 * therefore not destroy an output: the audio thread may be waiting for that same mutex.
 */
#include "platform/audio/output.h"

#include "platform/audio/core.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <thread>

namespace platform::audio::detail
{
namespace
{

class DeviceOutput : public Output
{
public:
    DeviceOutput(std::shared_ptr<Core> core, SDL_AudioDeviceID device) : core(std::move(core)), device(device) {}
    ~DeviceOutput() override
    {
        // Closing waits for a callback in progress, so the core outlives every block.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void SDLCALL Callback(void* userdata, Uint8* stream, int length)
    {
        Core* core = static_cast<Core*>(userdata);
        std::lock_guard guard(core->mutex);
        // SDL gives the length in bytes and a stereo float frame takes 8, so 4096 bytes are 512
        // frames.
        const int frames = length / static_cast<int>(2 * sizeof(float));
        if (core->open)
            core->RenderLocked(reinterpret_cast<float*>(stream), frames);
        else
            std::memset(stream, 0, static_cast<size_t>(length));
    }

private:
    std::shared_ptr<Core> core;
    SDL_AudioDeviceID device;
};

class SilentOutput : public Output
{
public:
    SilentOutput(std::shared_ptr<Core> core, int sampleRate) : core(std::move(core)), sampleRate(sampleRate)
    {
        // Started in the body, when every member exists, because Run uses the lock and the flag at
        // once.
        worker = std::thread([this] { Run(); });
    }
    ~SilentOutput() override
    {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        worker.join();
    }

private:
    void Run()
    {
        using clock = std::chrono::steady_clock;
        const clock::time_point begin = clock::now();
        int64_t rendered = 0;
        std::vector<float> scratch(2 * 1024);
        std::unique_lock guard(lock);
        while (!stopping)
        {
            wake.wait_for(guard, std::chrono::milliseconds(5));
            if (stopping)
                break;
            // Not held while mixing, so the destructor can set the flag without waiting for the
            // blocks.
            guard.unlock();
            const double elapsed = std::chrono::duration<double>(clock::now() - begin).count();
            // Counted from the total elapsed time, so late wake-ups do not add up: 1.5 s in at
            // 48000 Hz, with 71760 frames rendered, 240 are due.
            int64_t due = static_cast<int64_t>(elapsed * sampleRate) - rendered;
            if (due > sampleRate) // after a long stall, do not race to catch up
            {
                // The excess counts as rendered without being mixed: of 144000 frames due at 48000
                // Hz, 96000 are skipped and 48000 mixed.
                rendered += due - sampleRate;
                due = sampleRate;
            }
            while (due > 0)
            {
                const int n = static_cast<int>(std::min<int64_t>(due, 1024));
                {
                    std::lock_guard coreGuard(core->mutex);
                    if (core->open)
                        core->RenderLocked(scratch.data(), n);
                }
                // Advances even while the core is closed, so no backlog waits for it to open.
                rendered += n;
                due -= n;
            }
            guard.lock();
        }
    }

    std::shared_ptr<Core> core;
    int sampleRate;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread worker;
};

} // namespace

std::unique_ptr<Output> OpenDeviceOutput(const std::shared_ptr<Core>& core, int sampleRate, std::string* error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        *error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &DeviceOutput::Callback;
    want.userdata = core.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our float stereo to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        *error = std::string("no sound device could be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto output = std::make_unique<DeviceOutput>(core, device);
    // SDL opens a device paused; callbacks start only here, when the output already owns its share
    // of the core.
    SDL_PauseAudioDevice(device, 0);
    return output;
}

std::unique_ptr<Output> OpenSilentOutput(const std::shared_ptr<Core>& core, int sampleRate)
{
    return std::make_unique<SilentOutput>(core, sampleRate);
}

} // namespace platform::audio::detail
