#pragma once
// The "ct_parent" object: {"parent": name, "offset": {x, y, z, w}, "relativeToParent": b}.
#include "engine/objectparser.h"

class parentParser : public objectParser
{
public:
    // Absent members take their defaults (no parent name, a zero offset, not following).
    // A member of the wrong type, or an "offset" that is not four numbers, is reported
    // and takes its default too.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Writes the resolved parent's current name; an unresolved link keeps the name it
    // was read with, so saving never loses it, and only a link with no name is "none".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
