/*
 * Looks up members of parsed JSON objects and builds new ones. The typed readers go through
 * Member, check the value's type before taking it, and write their output only when they return
 * Ok; the fallback shorthands and the vector reader rest on that. The writers make a value, with
 * the caller's allocator where it needs storage, and pass it to AddValue, which appends it.
 */
#include "platform/json/jsonread.h"

#include "platform/report/report.h"

#include <cmath>
#include <cstring>
#include <limits>


namespace jsonguard
{
// Returns to the check that failed, so RapidJSON carries on with the condition false; it is the
// type checks below that prevent a wrong access, not this.
void ReportAssertion(const char* expression)
{
    platform::Report(0, std::string("Unguarded JSON access: ") + expression, "not_claimed");
}
} // namespace jsonguard

namespace jsonread
{

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name)
{
    if (!object.IsObject())
        return nullptr;
    // FindMember's own walk, with a look at the first letter before each comparison: a
    // component's readers look up dozens of members in objects of dozens.
    const size_t length = std::strlen(name);
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
    {
        const rapidjson::Value& key = it->name;
        // With equal lengths the memcmp below stays inside the key, and a key holding a zero byte
        // cannot match a shorter name.
        if (key.GetStringLength() != length)
            continue;
        const char* text = key.GetString();
        if (length == 0 || (text[0] == name[0] && std::memcmp(text, name, length) == 0))
            return &it->value;
    }
    return nullptr;
}

Found Double(const rapidjson::Value& object, const char* name, double& out)
{
    const rapidjson::Value* v = Member(object, name);
    if (!v)
        return Found::Absent;
    if (!v->IsNumber())
        return Found::WrongType;
    out = v->GetDouble();
    return Found::Ok;
}

// Reads into a local double first, so a number out of range leaves `out` untouched. The range test
// is negated so that NaN fails it too.
Found Float(const rapidjson::Value& object, const char* name, float& out)
{
    double d = 0.0;
    const Found f = Double(object, name, d);
    if (f != Found::Ok)
        return f;
    // 1e39 would become infinity, which no later save could write.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        return Found::WrongType;
    out = static_cast<float>(d);
    return f;
}

Found Int(const rapidjson::Value& object, const char* name, int32_t& out)
{
    const rapidjson::Value* v = Member(object, name);
    if (!v)
        return Found::Absent;
    // 3.0 is refused because RapidJSON holds it as a real, and 3000000000 because it exceeds 32
    // bits.
    if (!v->IsInt())
        return Found::WrongType;
    out = v->GetInt();
    return Found::Ok;
}

Found Int64(const rapidjson::Value& object, const char* name, int64_t& out)
{
    const rapidjson::Value* v = Member(object, name);
    if (!v)
        return Found::Absent;
    if (!v->IsInt64())
        return Found::WrongType;
    out = v->GetInt64();
    return Found::Ok;
}

Found Bool(const rapidjson::Value& object, const char* name, bool& out)
{
    const rapidjson::Value* v = Member(object, name);
    if (!v)
        return Found::Absent;
    if (!v->IsBool())
        return Found::WrongType;
    out = v->GetBool();
    return Found::Ok;
}

Found String(const rapidjson::Value& object, const char* name, std::string& out)
{
    const rapidjson::Value* v = Member(object, name);
    if (!v)
        return Found::Absent;
    if (!v->IsString())
        return Found::WrongType;
    // The explicit length keeps zero bytes inside the string.
    out.assign(v->GetString(), v->GetStringLength());
    return Found::Ok;
}

float FloatOr(const rapidjson::Value& object, const char* name, float fallback)
{
    // `fallback` is a local copy that is overwritten only on Ok: for {"a": "2"} and a fallback of
    // 1.5 the result is 1.5.
    Float(object, name, fallback);
    return fallback;
}

int32_t IntOr(const rapidjson::Value& object, const char* name, int32_t fallback)
{
    Int(object, name, fallback);
    return fallback;
}

bool BoolOr(const rapidjson::Value& object, const char* name, bool fallback)
{
    Bool(object, name, fallback);
    return fallback;
}

std::string StringOr(const rapidjson::Value& object, const char* name, const std::string& fallback)
{
    std::string out = fallback;
    String(object, name, out);
    return out;
}

const rapidjson::Value* Object(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = Member(object, name);
    return v && v->IsObject() ? v : nullptr;
}

const rapidjson::Value* Array(const rapidjson::Value& object, const char* name)
{
    const rapidjson::Value* v = Member(object, name);
    return v && v->IsArray() ? v : nullptr;
}

// Failed reads are ignored, so the zeros promised for missing components depend on what a new
// vector4 holds.
vector4 Vector4(const rapidjson::Value& object)
{
    vector4 v;
    Float(object, "x", v.x);
    Float(object, "y", v.y);
    Float(object, "z", v.z);
    Float(object, "w", v.w);
    return v;
}

} // namespace jsonread

namespace jsonwrite
{

// Appends without looking for an existing member: a name added twice is stored twice, and Member
// then finds the first. The name is copied into the allocator, while `value` is moved from and
// left null.
void AddValue(rapidjson::Value& object, const char* name, rapidjson::Value& value, Allocator& alloc)
{
    object.AddMember(rapidjson::Value(name, alloc), value, alloc);
}

void AddFloat(rapidjson::Value& object, const char* name, float value, Allocator& alloc)
{
    // 0.1f is stored as about 0.100000001, which Float narrows back to the same float.
    rapidjson::Value v(static_cast<double>(value));
    AddValue(object, name, v, alloc);
}

void AddInt(rapidjson::Value& object, const char* name, int64_t value, Allocator& alloc)
{
    // RapidJSON also marks a value that fits 32 bits as an int, so Int can read it back.
    rapidjson::Value v(value);
    AddValue(object, name, v, alloc);
}

void AddBool(rapidjson::Value& object, const char* name, bool value, Allocator& alloc)
{
    rapidjson::Value v(value);
    AddValue(object, name, v, alloc);
}

void AddString(rapidjson::Value& object, const char* name, const std::string& value, Allocator& alloc)
{
    // Copies the characters into the allocator, so `value` need not outlive the call.
    rapidjson::Value v(value, alloc);
    AddValue(object, name, v, alloc);
}

rapidjson::Value Vector4(const vector4& v, Allocator& alloc, int count)
{
    rapidjson::Value out(rapidjson::kObjectType);
    const float parts[4] = {v.x, v.y, v.z, v.w};
    const char* names[4] = {"x", "y", "z", "w"};
    // A count of 3 writes x, y and z; zero or less gives an empty object.
    for (int i = 0; i < count && i < 4; ++i)
        AddFloat(out, names[i], parts[i], alloc);
    return out;
}

} // namespace jsonwrite
