// The mixer: sums every playing instance into a stereo float buffer, block by block.
// Gains are worked out once per block; a gain that changed since the last block ramps
// linearly across this one, so parameter and volume changes never click, and a constant
// gain multiplies every sample by the same float, so equal inputs give equal outputs.
#include "platform/audio/core.h"

#include <algorithm>

namespace platform::audio::detail
{
namespace
{

void MixLayer(const LayerDef& layer, int64_t timeline, int frames, float g0, float g1, float* out)
{
    const Pcm& pcm = *layer.pcm;
    const int64_t length = pcm.frames;
    const float step = (g1 - g0) / static_cast<float>(frames);
    const bool ramp = g0 != g1;
    for (int i = 0; i < frames; ++i)
    {
        int64_t p = timeline + i - layer.startFrame;
        if (p < 0)
            continue;
        if (layer.loop)
            p %= length;
        else if (p >= length)
            break;
        const float g = ramp ? g0 + step * static_cast<float>(i + 1) : g0;
        if (pcm.channels == 1)
        {
            const float s = pcm.samples[p] * g;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        else
        {
            out[2 * i] += pcm.samples[2 * p] * g;
            out[2 * i + 1] += pcm.samples[2 * p + 1] * g;
        }
    }
}

float CurvesGain(const std::vector<GainCurve>& curves, const std::vector<float>& values)
{
    float g = 1.0f;
    for (const GainCurve& c : curves)
        g *= EvaluateCurve(c, values[c.parameter]);
    return g;
}

bool ConditionsHold(const std::vector<LayerCondition>& when, const std::vector<float>& values)
{
    for (const LayerCondition& c : when)
    {
        const float v = values[c.parameter];
        if (!(c.low <= v && v <= c.high))
            return false;
    }
    return true;
}

// Mixes `frames` frames of one instance from its timeline; the instance's state is
// advanced by the caller.
void MixInstance(InstanceState& inst, const EventDef& event, float busGain, float* out, int frames)
{
    float base = inst.volume * event.volume * busGain * CurvesGain(event.gains, inst.values);
    if (inst.state == PlaybackState::Stopping)
    {
        const double left = static_cast<double>(event.fadeFrames - (inst.fadePosition + frames));
        base *= static_cast<float>(std::max(0.0, left / static_cast<double>(event.fadeFrames)));
    }
    for (size_t k = 0; k < event.layers.size(); ++k)
    {
        const LayerDef& layer = event.layers[k];
        float target = 0.0f;
        if (ConditionsHold(layer.when, inst.values))
            target = base * layer.volume * CurvesGain(layer.gains, inst.values);
        const float g0 = inst.fresh ? target : inst.lastGain[k];
        inst.lastGain[k] = target;
        if ((g0 == 0.0f && target == 0.0f) || !layer.pcm || layer.pcm->frames == 0)
            continue;
        MixLayer(layer, inst.timeline, frames, g0, target, out);
    }
    inst.fresh = false;
}

} // namespace

void Core::RenderLocked(float* out, int frames)
{
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    busGain.resize(buses.size());
    busPaused.resize(buses.size());

    for (int done = 0; done < frames;)
    {
        const int block = std::min(kMaxBlockFrames, frames - done);
        float* blockOut = out + 2 * static_cast<size_t>(done);

        // Parents come before children, so one pass gives the whole chain.
        for (size_t b = 0; b < buses.size(); ++b)
        {
            const BusDef& bus = buses[b];
            busGain[b] = bus.bankVolume * bus.volume;
            busPaused[b] = bus.paused;
            if (bus.parent >= 0)
            {
                busGain[b] *= busGain[bus.parent];
                busPaused[b] = busPaused[b] || busPaused[bus.parent];
            }
        }

        int voices = 0;
        for (uint32_t slot : active)
        {
            InstanceState& inst = slots[slot];
            const EventDef& event = events[inst.event];
            if (busPaused[event.bus] || inst.state == PlaybackState::Stopped)
                continue; // a paused bus holds time still
            const bool audible = voices < maxVoices;
            if (audible)
                ++voices;
            else
                inst.fresh = true;
            for (int offset = 0; offset < block && inst.state != PlaybackState::Stopped;)
            {
                int n = block - offset;
                if (inst.state == PlaybackState::Stopping)
                    n = static_cast<int>(std::min<int64_t>(n, event.fadeFrames - inst.fadePosition));
                if (audible)
                    MixInstance(inst, event, busGain[event.bus], blockOut + 2 * offset, n);
                inst.timeline += n;
                offset += n;
                if (inst.state == PlaybackState::Stopping)
                {
                    inst.fadePosition += n;
                    if (inst.fadePosition >= event.fadeFrames)
                        inst.state = PlaybackState::Stopped;
                }
                if (!event.endless && inst.timeline >= event.length)
                    inst.state = PlaybackState::Stopped;
            }
        }

        // Stopped instances leave the mixing list; they stay alive until freed.
        auto stopped = std::remove_if(active.begin(), active.end(), [this](uint32_t slot) {
            InstanceState& inst = slots[slot];
            if (inst.state != PlaybackState::Stopped)
                return false;
            inst.active = false;
            return true;
        });
        active.erase(stopped, active.end());
        done += block;
    }
    mixedFrames += frames;
}

} // namespace platform::audio::detail
