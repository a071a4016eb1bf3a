#pragma once
// The "ct_sound" object of entity files:
//   {"soundsList": [{"isPlaying": false, "eventName": "event:/...", "soundVolume": 1.0}, ...]}
#include "engine/objectparser.h"

class soundParser : public objectParser
{
public:
    // One event per element, in array order: AddEvent(eventName, isPlaying), then
    // SetVolume(eventName, soundVolume). So of two elements with one name the first
    // one's "isPlaying" and the last one's "soundVolume" count. Absent members take
    // their defaults (false, "", 1.0); a "soundsList" that is absent or no array gives
    // no events. A member of the wrong type takes its default and an element that is no
    // object is skipped, each noted in the sound log; the rest of the file still counts.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Every event in path order, each with "isPlaying" (the saved initial state, never
    // the live wanted state), "eventName" and "soundVolume".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
