#pragma once
// The "ct_button" object: {"functorID": name, "isSelected": b}.
#include "engine/objectparser.h"

class buttonParser : public objectParser
{
public:
    // Absent members take their defaults ("debugFunctor", not selected). A member of the
    // wrong type, or a value that is no object, is reported and takes its default too.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Both members, always, in that order.
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
