#pragma once
// A component kept as its JSON value, for keys whose own class is not built yet: it is
// cloned and written back unchanged, so level files load and save with nothing lost.
#include "engine/allocator.h"
#include "engine/component.h"
#include "engine/json.h"
#include "engine/objectparser.h"

#include <string>

class opaqueJsonComponent : public component
{
public:
    opaqueJsonComponent() { value.SetObject(); }
    explicit opaqueJsonComponent(const rapidjson::Value& v) { value.CopyFrom(v, value.GetAllocator()); }

    std::shared_ptr<component> Clone() const override { return std::make_shared<opaqueJsonComponent>(value); }

    rapidjson::Document value;
};

class opaqueJsonParser : public objectParser
{
public:
    explicit opaqueJsonParser(std::string key) : key(std::move(key)) {}

    std::shared_ptr<component> Parse(const rapidjson::Value& v) override;
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;

private:
    std::string key;
};

// Creates an opaque component holding an empty object.
class opaqueJsonAllocator : public allocatorBase
{
public:
    std::shared_ptr<component> Create() override { return std::make_shared<opaqueJsonComponent>(); }
};
