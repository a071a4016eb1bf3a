#pragma once
// The "ct_animationSfx" object of entity files:
//   {"framesList": [10, 19], "soundEffectName": "event:/sfx/player/footstep"}
#include "engine/objectparser.h"

class animationSfxParser : public objectParser
{
public:
    // "framesList" elements in order; absent or no array: an empty list. An element that
    // is no integer fitting 32 bits is skipped, and a "soundEffectName" that is no string
    // or a value that is no object takes the default, each noted in the sound log.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // "framesList" (an empty list as []) then "soundEffectName", always both.
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
