#pragma once
// The "ct_transform" object: {"pos": {x, y, z}, "scl": {x, y}, "rot": r, "coordSystem": n}.
#include "engine/component/transform/transform.h"
#include "engine/objectparser.h"

// A transform filled from the object; absent members keep the defaults, absent vector
// components are 0. Members of the wrong type, and numbers a float cannot hold, are
// reported and keep the defaults. Also reads the model transforms of colliders.
transform ReadTransform(const rapidjson::Value& object);

// A vector from an object with "x", "y", "z", "w"; each absent component is 0.
std::shared_ptr<vector4> ReadVector4(const rapidjson::Value& object);

// Adds "pos", "scl", "rot" and "coordSystem" to `object`, in that order. Position w and
// scale z and w are not stored.
void WriteTransform(const transform& t, rapidjson::Document& document, rapidjson::Value& object);

class transformParser : public objectParser
{
public:
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
