#pragma once
// Guarded reads for the physics objects. A member that is absent keeps the caller's
// value silently; a member of the wrong JSON type, or a number that is not finite once
// narrowed to float ("1e39"), is reported through Trace and also keeps the caller's value.
#include "engine/component/transform/transform.h"
#include "engine/json.h"
#include "math/vector4.h"

#include <cstdint>
#include <string>

namespace physicsjson
{

// The log category of every physics report: the one data-file problems are logged under.
inline constexpr const char* cTraceCategory = "not_claimed";

// Reports "<where>: <what>" at the error level.
void Report(const std::string& where, const std::string& what);

void ReadFloat(const rapidjson::Value& object, const char* name, float& out, const std::string& where);
void ReadBool(const rapidjson::Value& object, const char* name, bool& out, const std::string& where);
void ReadInt(const rapidjson::Value& object, const char* name, int32_t& out, const std::string& where);
// True when the member was present and a string.
bool ReadString(const rapidjson::Value& object, const char* name, std::string& out, const std::string& where);

// A vector object {"x", "y", "z", "w"} (each optional, 0 when absent). Any component of
// the wrong type or not finite rejects the whole vector.
void ReadVector(const rapidjson::Value& object, const char* name, vector4& out, const std::string& where);

// A vector from a value that should itself be such an object (an array element).
bool ReadVectorValue(const rapidjson::Value& value, vector4& out);

// A transform object read like "ct_transform"; one that holds a value that is not finite
// is rejected whole.
void ReadTransformMember(const rapidjson::Value& object, const char* name, transform& out, const std::string& where);

} // namespace physicsjson
