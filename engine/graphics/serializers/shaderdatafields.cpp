/*
 * Reads single keys by switching on the three-way result of the jsonread calls: found, wrong type
 * or absent. An absent key stays silent and a wrong type is reported, so callers set their default
 * first and can ignore the returned bool. ReadVector builds on ReadFloat for its components, and
 * the reports all end in Report, which writes one trace line.
 */
#include "engine/graphics/serializers/shaderdatafields.h"

#include "engine/jsonread.h"
#include "engine/trace.h"

#include <cmath>
#include <limits>

namespace shaderdata
{

namespace
{
const char* const cTraceCategory = "graphicsSystem";

// `expected` completes the sentence "... is not ...": "alpha" with "a number" gives "alpha" is not
// a number; the default is used.
void ReportWrongType(const std::string& where, const char* name, const char* expected)
{
    Report(where, std::string("\"") + name + "\" is not " + expected + "; the default is used");
}

// A JSON number past the float range would turn into infinity, which no file can hold.
bool FitsFloat(double value)
{
    // The largest float is about 3.4e38, so 1e38 passes and 1e39 does not. A NaN fails the
    // comparison too.
    return std::fabs(value) <= std::numeric_limits<float>::max();
}
} // namespace

void Report(const std::string& where, const std::string& what)
{
    Trace(0, "Renderer data " + where + ": " + what, cTraceCategory);
}

bool ReadBool(const rapidjson::Value& object, const char* name, bool& out, const std::string& where)
{
    switch (jsonread::Bool(object, name, out))
    {
    case jsonread::Found::Ok:
        return true;
    case jsonread::Found::WrongType:
        ReportWrongType(where, name, "true or false");
        return false;
    case jsonread::Found::Absent:
        break;
    }
    return false;
}

bool ReadInt(const rapidjson::Value& object, const char* name, int32_t& out, const std::string& where)
{
    switch (jsonread::Int(object, name, out))
    {
    case jsonread::Found::Ok:
        return true;
    case jsonread::Found::WrongType:
        ReportWrongType(where, name, "an integer in the 32-bit range");
        return false;
    case jsonread::Found::Absent:
        break;
    }
    return false;
}

bool ReadFloat(const rapidjson::Value& object, const char* name, float& out, const std::string& where)
{
    // Read as a double so that the range can be checked before narrowing; `out` is written only
    // once the check has passed.
    double value = 0.0;
    switch (jsonread::Double(object, name, value))
    {
    case jsonread::Found::Ok:
        if (!FitsFloat(value))
        {
            ReportWrongType(where, name, "a number within the float range");
            return false;
        }
        out = static_cast<float>(value);
        return true;
    case jsonread::Found::WrongType:
        ReportWrongType(where, name, "a number");
        return false;
    case jsonread::Found::Absent:
        break;
    }
    return false;
}

bool ReadString(const rapidjson::Value& object, const char* name, std::string& out, const std::string& where)
{
    switch (jsonread::String(object, name, out))
    {
    case jsonread::Found::Ok:
        return true;
    case jsonread::Found::WrongType:
        ReportWrongType(where, name, "a string");
        return false;
    case jsonread::Found::Absent:
        break;
    }
    return false;
}

bool ReadVector(const rapidjson::Value& object, const char* name, vector4& out, const std::string& where)
{
    const rapidjson::Value* value = jsonread::Member(object, name);
    if (!value)
        return false;
    if (!value->IsObject())
    {
        ReportWrongType(where, name, "an object with \"x\", \"y\", \"z\" and \"w\"");
        return false;
    }
    // Components are gathered in a fresh vector, so a missing one does not keep the value from
    // `out`: {"x": 2} read over (1, 1, 0, 0) gives (2, 0, 0, 0).
    vector4 v;
    // Extends the location for component reports, for example to: renderer object "scale".
    const std::string inner = where + " \"" + name + "\"";
    ReadFloat(*value, "x", v.x, inner);
    ReadFloat(*value, "y", v.y, inner);
    ReadFloat(*value, "z", v.z, inner);
    ReadFloat(*value, "w", v.w, inner);
    out = v;
    return true;
}

const rapidjson::Value* FindShaderData(const rapidjson::Value& rendererObject, const char* name)
{
    const rapidjson::Value* value = jsonread::Member(rendererObject, name);
    if (value && !value->IsObject())
    {
        Report(std::string("\"") + name + "\"", "the member is not an object; the pass keeps its defaults");
        return nullptr;
    }
    return value;
}

} // namespace shaderdata
