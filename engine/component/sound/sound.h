#pragma once
// "ct_sound": the sound events an entity can play, each under its event path. Game code,
// the frame-triggered effects and the editor only change what is wanted (the playing
// flag), the volume or a parameter; the sound system gives every event its instance when
// the entity's space is set up and, on each of its steps, starts or stops the instance to
// match the wanted flag.
#include "engine/audio/soundtypes.h"
#include "engine/component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class soundEvent
{
public:
    // The path the record is stored under.
    std::string eventName = "event:/sfx/player/jump";
    // The number of parameters of the event, known once the instance exists.
    int32_t parameterCount = 0;
    // Made by the sound system; shared by clones; never released here.
    soundEventInstance instance;
    // The event's parameter descriptions by name; only the range is read.
    std::map<std::string, soundParameterDescription> parameters;
    // The sound system started the instance and has not stopped it since. An event that
    // ended by itself stays started, so it plays again only after it was unwanted for a step.
    bool started = false;
    // Wanted: the sound system starts the instance while set and stops it once cleared.
    bool playing = false;
    // Wanted at set-up; what files store as "isPlaying".
    bool autoPlay = false;
    // Applied each time the instance starts.
    float volume = 1.0f;

    // The stored maximum of the named parameter; 0 when the event has no such parameter.
    float GetParameterMaximum(std::string name) const;
};

class sound : public component
{
public:
    // Ordered by the bytes of the path.
    std::map<std::string, soundEvent> events;

    // Every operation below first looks the path up; for a path the component lacks it
    // changes nothing and a getter answers its default.

    // A new record: eventName = path, playing = autoPlay = `playing`, volume 1, no
    // instance. A path already present keeps its record as it is.
    void AddEvent(std::string path, bool playing);
    // The wanted state; the sound system acts on it at its next step.
    void SetPlaying(std::string path, bool playing);
    // The wanted state (not whether anything sounds); false for an absent path.
    bool IsPlaying(std::string path) const;
    void SetStarted(std::string path, bool started);
    // Stores the instance, sets the wanted state and clears started.
    void SetEventInstance(std::string path, soundEventInstance instance, bool playing);
    // The instance, or none.
    soundEventInstance GetEventInstance(std::string path) const;
    // Stored only: a running instance keeps its volume until it starts again.
    void SetVolume(std::string path, float volume);
    // Stores the description under `name`; a name already present keeps its description.
    void AddParameter(std::string path, std::string name, soundParameterDescription description);
    // Hands the value to the instance only when it lies within the parameter's stored
    // range, both ends included (a name the event lacks counts as the range [0, 0], and
    // NaN never passes), and only when the event has an instance.
    void SetParameter(std::string path, std::string name, float value);
    // The record of the path, or null.
    soundEvent* FindEvent(std::string path);
    const soundEvent* FindEvent(std::string path) const;

    // A deep copy of every record, instance handle, flags and descriptions included: the
    // copy plays the same instance.
    std::shared_ptr<component> Clone() const override;
};
