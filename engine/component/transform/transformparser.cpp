/*
 * Reads placements from JSON and writes them back. ReadTransform starts from a default transform
 * and replaces what the object holds, and WriteTransform is its counterpart. The parser class
 * wraps the two for components and adds the "ct_transform" key. Input of the wrong type is
 * reported and replaced by a default, so reading a transform still yields a complete placement.
 */
#include "engine/component/transform/transformparser.h"

#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
void Report(const std::string& what)
{
    Trace(0, std::string(ct::transform) + ": " + what, "not_claimed");
}

// The vector member `name` when it is an object: absent components are 0, and one that is
// no number a float can hold keeps `fallback`'s and is reported.
vector4 ReadVectorMember(const rapidjson::Value& object, const char* name, const vector4& fallback)
{
    const rapidjson::Value* member = jsonread::Member(object, name);
    if (!member)
        return fallback;
    if (!member->IsObject())
    {
        Report(std::string("\"") + name + "\" is not an object of numbers; the default is kept");
        return fallback;
    }
    const char* const parts[4] = {"x", "y", "z", "w"};
    const float defaults[4] = {fallback.x, fallback.y, fallback.z, fallback.w};
    // Starting from zeros keeps a missing component apart from a mistyped one. For "scl", whose
    // defaults are 1, {"x": 2} gives (2, 0, 0, 0), while {"x": 2, "y": "a"} gives (2, 1, 0, 0).
    float values[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        if (jsonread::Float(*member, parts[i], values[i]) == jsonread::Found::WrongType)
        {
            Report(std::string("\"") + name + "\" member \"" + parts[i] +
                   "\" is not a number a float can hold; the default is kept");
            values[i] = defaults[i];
        }
    return vector4{values[0], values[1], values[2], values[3]};
}
} // namespace

std::shared_ptr<vector4> ReadVector4(const rapidjson::Value& object)
{
    return std::make_shared<vector4>(jsonread::Vector4(object));
}

transform ReadTransform(const rapidjson::Value& object)
{
    transform t;
    if (!object.IsObject())
    {
        Report("the value is not an object; the default placement is used");
        return t;
    }
    t.position = ReadVectorMember(object, "pos", t.position);
    if (jsonread::Float(object, "rot", t.rotation) == jsonread::Found::WrongType)
        Report("\"rot\" is not a number a float can hold; 0 is used");
    t.scale = ReadVectorMember(object, "scl", t.scale);
    if (jsonread::Int(object, "coordSystem", t.coordSystem) == jsonread::Found::WrongType)
        Report("\"coordSystem\" is not an integer; the world's is used");
    // The fields were set directly, without SetPosition, but a new transform starts dirty, so the
    // first GetWorld still builds from these values.
    return t;
}

void WriteTransform(const transform& t, rapidjson::Document& document, rapidjson::Value& object)
{
    auto& alloc = document.GetAllocator();
    // The components left out here, position w and scale z and w, read back as 0.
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
    // A null pointer fails the cast just as another component type does. The root must be an
    // object because RapidJSON can add members to nothing else.
    if (!t || !document.IsObject())
        return;
    rapidjson::Value object(rapidjson::kObjectType);
    WriteTransform(*t, document, object);
    jsonwrite::AddValue(document, ct::transform, object, document.GetAllocator());
}
