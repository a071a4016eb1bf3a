#pragma once
// The "ct_cameraWeight" object: {"xLock": b, "yLock": b, "ofset": {"x", "y"}}. The
// member's spelling "ofset" is the one every level file carries.
#include "engine/objectparser.h"

class cameraWeightParser : public objectParser
{
public:
    // Every member is optional: both locks default to true and the offset to zero; an
    // offset lane that is absent or no number is 0. A member of the wrong type is
    // reported and takes its default.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Both locks, then the offset's x and y only.
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
