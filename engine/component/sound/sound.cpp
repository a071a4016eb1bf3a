/*
 * Keeps an entity's table of sound events and edits its records. Apart from handing parameter
 * values to FMOD, the code here only stores state for the sound system to act on later. Most
 * operations go through FindEvent, so an unknown path turns up as a null record and leaves the
 * table alone.
 */
#include "engine/component/sound/sound.h"

float soundEvent::GetParameterMaximum(std::string name) const
{
    auto it = parameters.find(name);
    return it == parameters.end() ? 0.0f : it->second.maximum;
}

void sound::AddEvent(std::string path, bool playing)
{
    if (events.count(path))
        return;
    soundEvent record;
    record.eventName = path;
    record.playing = playing;
    record.autoPlay = playing;
    // eventName took its copy above, so the path can be moved into the key here.
    events.emplace(std::move(path), std::move(record));
}

void sound::SetPlaying(std::string path, bool playing)
{
    if (soundEvent* record = FindEvent(std::move(path)))
        record->playing = playing;
}

bool sound::IsPlaying(std::string path) const
{
    const soundEvent* record = FindEvent(std::move(path));
    return record && record->playing;
}

void sound::SetStarted(std::string path, bool started)
{
    if (soundEvent* record = FindEvent(std::move(path)))
        record->started = started;
}

void sound::SetEventInstance(std::string path, soundEventInstance instance, bool playing)
{
    if (soundEvent* record = FindEvent(std::move(path)))
    {
        record->instance = instance;
        record->playing = playing;
        // The old flag described the former instance; left set, it would make the new one count as
        // started already.
        record->started = false;
    }
}

soundEventInstance sound::GetEventInstance(std::string path) const
{
    const soundEvent* record = FindEvent(std::move(path));
    return record ? record->instance : soundEventInstance{};
}

void sound::SetVolume(std::string path, float volume)
{
    if (soundEvent* record = FindEvent(std::move(path)))
        record->volume = volume;
}

void sound::AddParameter(std::string path, std::string name, soundParameterDescription description)
{
    if (soundEvent* record = FindEvent(std::move(path)))
        record->parameters.emplace(std::move(name), std::move(description));
}

void sound::SetParameter(std::string path, std::string name, float value)
{
    soundEvent* record = FindEvent(std::move(path));
    if (!record)
        return;
    // A name that is not found keeps the range [0, 0]. With a stored range of 0 to 10, 10 passes
    // and 10.5 is dropped, not clamped.
    float minimum = 0.0f;
    float maximum = 0.0f;
    if (auto it = record->parameters.find(name); it != record->parameters.end())
    {
        minimum = it->second.minimum;
        maximum = it->second.maximum;
    }
    // Written so that NaN fails: every comparison with it is false.
    if (!(minimum <= value && value <= maximum))
        return;
    if (!record->instance.isValid())
        return;
    CheckFmodResult(record->instance.setParameterValue(name, value));
}

soundEvent* sound::FindEvent(std::string path)
{
    auto it = events.find(path);
    return it == events.end() ? nullptr : &it->second;
}

const soundEvent* sound::FindEvent(std::string path) const
{
    auto it = events.find(path);
    return it == events.end() ? nullptr : &it->second;
}

std::shared_ptr<component> sound::Clone() const
{
    // Copying the map gives the clone its own flags and volumes, while its handles go on naming
    // the same FMOD instances.
    return std::make_shared<sound>(*this);
}
