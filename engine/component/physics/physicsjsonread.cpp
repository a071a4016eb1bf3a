/*
 * Reads single members of the physics JSON objects so that a bad value costs only that member and
 * not the whole load. Each named reader looks the member up through jsonread, reports a wrong type
 * under the caller's `where` text, and leaves `out` at the value the caller put there. Callers
 * therefore have to set their default before the call. Values that could be infinite or partly
 * read go through a local first and reach `out` only once they have passed every check.
 */
#include "engine/component/physics/physicsjsonread.h"

#include "engine/component/transform/transformparser.h"
#include "engine/jsonread.h"
#include "engine/trace.h"
#include "math/placement.h"

#include <cmath>

namespace physicsjson
{

namespace
{
void ReportWrongType(const std::string& where, const char* name, const char* expected)
{
    Report(where, std::string("\"") + name + "\" is not " + expected + "; the default is kept");
}

void ReportNotFinite(const std::string& where, const char* name)
{
    Report(where, std::string("\"") + name + "\" is not a finite number; the default is kept");
}

// Every component absent or a finite number.
bool ReadVectorComponents(const rapidjson::Value& value, vector4& out)
{
    // Filled locally so that a rejected vector leaves no trace: {"x": 3, "y": "a"} fails at y, and
    // `out` does not get the 3 either.
    vector4 v;
    float* parts[4] = {&v.x, &v.y, &v.z, &v.w};
    const char* names[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i)
    {
        const jsonread::Found found = jsonread::Float(value, names[i], *parts[i]);
        // The finite test also runs for an absent component, which still holds the starting value
        // of v and so passes.
        if (found == jsonread::Found::WrongType || !std::isfinite(*parts[i]))
            return false;
    }
    out = v;
    return true;
}
} // namespace

void Report(const std::string& where, const std::string& what)
{
    Trace(0, where + ": " + what, cTraceCategory);
}

void ReadFloat(const rapidjson::Value& object, const char* name, float& out, const std::string& where)
{
    // A local copy, because a number too large for float must be seen and refused before it
    // reaches `out`. An absent member matches none of the branches below and is passed over
    // silently.
    float value = out;
    const jsonread::Found found = jsonread::Float(object, name, value);
    if (found == jsonread::Found::WrongType)
        ReportWrongType(where, name, "a number");
    else if (found == jsonread::Found::Ok && !std::isfinite(value))
        ReportNotFinite(where, name);
    else if (found == jsonread::Found::Ok)
        out = value;
}

void ReadBool(const rapidjson::Value& object, const char* name, bool& out, const std::string& where)
{
    // Booleans, like the integers below, have no infinite values, so they can be read straight
    // into `out` without a second check.
    if (jsonread::Bool(object, name, out) == jsonread::Found::WrongType)
        ReportWrongType(where, name, "true or false");
}

void ReadInt(const rapidjson::Value& object, const char* name, int32_t& out, const std::string& where)
{
    if (jsonread::Int(object, name, out) == jsonread::Found::WrongType)
        ReportWrongType(where, name, "an integer");
}

bool ReadString(const rapidjson::Value& object, const char* name, std::string& out, const std::string& where)
{
    const jsonread::Found found = jsonread::String(object, name, out);
    if (found == jsonread::Found::WrongType)
        ReportWrongType(where, name, "a string");
    // Lets the caller tell a string that was read from one that was absent or refused, since `out`
    // alone does not show which happened.
    return found == jsonread::Found::Ok;
}

bool ReadVectorValue(const rapidjson::Value& value, vector4& out)
{
    // Reports nothing itself, as an array element has no member name to put in the message; the
    // caller must act on false.
    return value.IsObject() && ReadVectorComponents(value, out);
}

void ReadVector(const rapidjson::Value& object, const char* name, vector4& out, const std::string& where)
{
    const rapidjson::Value* member = jsonread::Member(object, name);
    if (!member)
        return;
    // Tested apart from the components so that the report can tell a member that is no object from
    // an object with a bad component.
    if (!member->IsObject())
        ReportWrongType(where, name, "an object");
    else if (!ReadVectorComponents(*member, out))
        Report(where, std::string("\"") + name + "\" holds a component that is not a finite number; the default is kept");
}

void ReadTransformMember(const rapidjson::Value& object, const char* name, transform& out, const std::string& where)
{
    const rapidjson::Value* member = jsonread::Member(object, name);
    if (!member)
        return;
    if (!member->IsObject())
    {
        ReportWrongType(where, name, "an object");
        return;
    }
    transform t = ReadTransform(*member);
    // The check follows the full read, so one infinite scale component also discards a good
    // position and rotation, and `out` never mixes old and new values.
    if (!IsFinite4(t.position) || !IsFinite4(t.scale) || !std::isfinite(t.rotation))
    {
        ReportNotFinite(where, name);
        return;
    }
    out = t;
}

} // namespace physicsjson
