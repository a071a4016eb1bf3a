#include "engine/component/transform/transformparser.h"

#include "engine/componentkeys.h"
#include "engine/jsonread.h"

std::shared_ptr<vector4> ReadVector4(const rapidjson::Value& object)
{
    return std::make_shared<vector4>(jsonread::Vector4(object));
}

transform ReadTransform(const rapidjson::Value& object)
{
    transform t;
    if (const rapidjson::Value* pos = jsonread::Object(object, "pos"))
        t.position = *ReadVector4(*pos);
    jsonread::Float(object, "rot", t.rotation);
    if (const rapidjson::Value* scl = jsonread::Object(object, "scl"))
        t.scale = *ReadVector4(*scl);
    jsonread::Int(object, "coordSystem", t.coordSystem);
    return t;
}

void WriteTransform(const transform& t, rapidjson::Document& document, rapidjson::Value& object)
{
    auto& alloc = document.GetAllocator();
    rapidjson::Value pos = jsonwrite::Vector4(t.position, alloc, 3);
    jsonwrite::AddValue(object, "pos", pos, alloc);
    rapidjson::Value scl = jsonwrite::Vector4(t.scale, alloc, 2);
    jsonwrite::AddValue(object, "scl", scl, alloc);
    jsonwrite::AddFloat(object, "rot", t.rotation, alloc);
    jsonwrite::AddInt(object, "coordSystem", t.coordSystem, alloc);
}

std::shared_ptr<component> transformParser::Parse(const rapidjson::Value& value)
{
    return std::make_shared<transform>(ReadTransform(value));
}

void transformParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* t = dynamic_cast<const transform*>(c.get());
    if (!t || !document.IsObject())
        return;
    rapidjson::Value object(rapidjson::kObjectType);
    WriteTransform(*t, document, object);
    jsonwrite::AddValue(document, ct::transform, object, document.GetAllocator());
}
