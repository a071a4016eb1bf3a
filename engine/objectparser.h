#pragma once
// Reads a component from its JSON object and writes it back under its key.
#include "engine/component.h"
#include "engine/json.h"

#include <memory>

class objectParser
{
public:
    virtual ~objectParser() = default;

    // A new component read from the member's value; absent or mistyped members take
    // their defaults, and a value that is no object gives the default component.
    virtual std::shared_ptr<component> Parse(const rapidjson::Value& value) = 0;

    // Adds the component's object to the document's root under the component's key.
    virtual void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) = 0;
};
