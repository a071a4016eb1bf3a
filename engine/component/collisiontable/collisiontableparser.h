#pragma once
// The "ct_collision_table" object: {"name", "level"}. The responses are never stored:
// they are looked up by name in the registry of collision tables at every read.
#include "engine/objectparser.h"

class collisionTableParser : public objectParser
{
public:
    // "name" takes that table's responses from the registry of collision tables (a name
    // it does not know gives none); "level" is read whatever the name.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Writes "name", and "level" only for the table "level trigger".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
