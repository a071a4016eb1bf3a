#pragma once
// Guarded reads of single shader-data keys. A key that is absent changes nothing; a key of
// the wrong JSON type is reported through Trace (naming where it stood) and changes
// nothing either, so every reader falls back to its default on a malformed file.
#include "engine/json.h"
#include "math/vector4.h"

#include <cstdint>
#include <string>

namespace shaderdata
{

// Reports a malformed part of renderer data; `where` names the member it sits in.
void Report(const std::string& where, const std::string& what);

// Each returns whether `out` was set. Numbers accept any JSON number that fits a float;
// integers only JSON integers in the 32-bit range (1.0 is no integer).
bool ReadBool(const rapidjson::Value& object, const char* name, bool& out, const std::string& where);
bool ReadInt(const rapidjson::Value& object, const char* name, int32_t& out, const std::string& where);
bool ReadFloat(const rapidjson::Value& object, const char* name, float& out, const std::string& where);
bool ReadString(const rapidjson::Value& object, const char* name, std::string& out, const std::string& where);

// A vector object: "x", "y", "z", "w", each optional and 0 when missing (a component of
// the wrong type is reported and read as 0). A key that holds no object is reported and
// leaves `out`.
bool ReadVector(const rapidjson::Value& object, const char* name, vector4& out, const std::string& where);

// The member `name` of the renderer object when it is an object; null when it is absent,
// and null with a report when it is something else.
const rapidjson::Value* FindShaderData(const rapidjson::Value& rendererObject, const char* name);

} // namespace shaderdata
