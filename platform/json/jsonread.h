#pragma once
// Guarded reads of JSON members. A member that is absent or has the wrong JSON type
// yields the caller's default; none of these ever asserts. Of several members with one
// name only the first counts.
#include "math/vector4.h"
#include "platform/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace jsonread
{

// The first member named `name` of an object, or null (also when `object` is no object).
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name);

// How a member was found: absent, present with the expected type, or present with another.
enum class Found
{
    Absent,
    Ok,
    WrongType
};

// Numbers accept integers and reals; a float takes only those it can hold (1e39 is of the
// wrong type for it). Integers accept only JSON integers that fit.
Found Float(const rapidjson::Value& object, const char* name, float& out);
Found Double(const rapidjson::Value& object, const char* name, double& out);
Found Int(const rapidjson::Value& object, const char* name, int32_t& out);
Found Int64(const rapidjson::Value& object, const char* name, int64_t& out);
Found Bool(const rapidjson::Value& object, const char* name, bool& out);
Found String(const rapidjson::Value& object, const char* name, std::string& out);

// Shorthands that return the value or the default.
float FloatOr(const rapidjson::Value& object, const char* name, float fallback);
int32_t IntOr(const rapidjson::Value& object, const char* name, int32_t fallback);
bool BoolOr(const rapidjson::Value& object, const char* name, bool fallback);
std::string StringOr(const rapidjson::Value& object, const char* name, const std::string& fallback);

// The member if it is an object or an array, else null.
const rapidjson::Value* Object(const rapidjson::Value& object, const char* name);
const rapidjson::Value* Array(const rapidjson::Value& object, const char* name);

// A vector from an object with optional numeric "x", "y", "z", "w"; absent or non-numeric
// components are 0. A non-object gives (0, 0, 0, 0).
vector4 Vector4(const rapidjson::Value& object);

} // namespace jsonread

namespace jsonwrite
{

using Allocator = rapidjson::Document::AllocatorType;

// Floats are stored widened to double, as every writer of the program stores them.
void AddFloat(rapidjson::Value& object, const char* name, float value, Allocator& alloc);
void AddInt(rapidjson::Value& object, const char* name, int64_t value, Allocator& alloc);
void AddBool(rapidjson::Value& object, const char* name, bool value, Allocator& alloc);
void AddString(rapidjson::Value& object, const char* name, const std::string& value, Allocator& alloc);
void AddValue(rapidjson::Value& object, const char* name, rapidjson::Value& value, Allocator& alloc);

// An object with "x", "y", "z", "w" (each widened to double); `count` limits the members.
rapidjson::Value Vector4(const vector4& v, Allocator& alloc, int count = 4);

} // namespace jsonwrite
