#pragma once
// The "ct_animationParticles" object: {"framesList": [n, ...], "emitterName": "<name>"}.
#include "engine/objectparser.h"

class animationParticlesParser : public objectParser
{
public:
    // A "framesList" that is not an array is ignored, as are its elements that are not
    // 32-bit integers (reported); a mistyped "emitterName" is reported and stays "".
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // "framesList" then "emitterName", both always written.
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
