/*
 * Checks how the jsonread helpers treat members that are present, absent or of the wrong type.
 * Documents are parsed from literals, then read either through functions that return a Found and
 * fill an output, or through the Or forms and Vector4, which fall back to a value. A failed read
 * must leave the caller's default in place.
 */
#include "engine/jsonread.h"
#include "platform/window/messagebox.h"

#include <gtest/gtest.h>

using jsonread::Found;

namespace
{
// Parse errors are not checked here, so callers must pass valid JSON. The document is moved out,
// as RapidJSON documents can't be copied.
rapidjson::Document Parse(const char* text)
{
    rapidjson::Document d;
    d.Parse(text);
    return d;
}
} // namespace

TEST(JsonRead, WrongTypesGiveTheDefaultAndSayWhy)
{
    // 5000000000 is above the int32_t maximum of 2147483647, so "big" reads as a float but is
    // WrongType as an int.
    auto doc = Parse(R"({"f": 1.5, "i": 3, "big": 5000000000, "b": true, "s": "t", "o": {}, "a": [],
                         "n": null, "dup": 1, "dup": 2})");
    struct Case
    {
        const char* member;
        Found asFloat, asInt, asBool, asString;
    } cases[] = {
        {"f", Found::Ok, Found::WrongType, Found::WrongType, Found::WrongType},
        {"i", Found::Ok, Found::Ok, Found::WrongType, Found::WrongType},
        {"big", Found::Ok, Found::WrongType, Found::WrongType, Found::WrongType},
        {"b", Found::WrongType, Found::WrongType, Found::Ok, Found::WrongType},
        {"s", Found::WrongType, Found::WrongType, Found::WrongType, Found::Ok},
        {"o", Found::WrongType, Found::WrongType, Found::WrongType, Found::WrongType},
        {"n", Found::WrongType, Found::WrongType, Found::WrongType, Found::WrongType},
        {"absent", Found::Absent, Found::Absent, Found::Absent, Found::Absent},
    };
    for (const Case& c : cases)
    {
        // No int in the table reads as -1, so finding it afterwards shows that the failed read
        // left the output alone.
        float f = -1;
        int32_t i = -1;
        bool b = false;
        std::string s = "default";
        EXPECT_EQ(jsonread::Float(doc, c.member, f), c.asFloat) << c.member;
        EXPECT_EQ(jsonread::Int(doc, c.member, i), c.asInt) << c.member;
        EXPECT_EQ(jsonread::Bool(doc, c.member, b), c.asBool) << c.member;
        EXPECT_EQ(jsonread::String(doc, c.member, s), c.asString) << c.member;
        if (c.asInt != Found::Ok)
        {
            EXPECT_EQ(i, -1) << c.member;
        }
        if (c.asString != Found::Ok)
        {
            EXPECT_EQ(s, "default") << c.member;
        }
    }
    EXPECT_EQ(jsonread::IntOr(doc, "dup", 0), 1); // the first of repeated members
    EXPECT_EQ(jsonread::FloatOr(doc, "i", 0.0f), 3.0f);
    EXPECT_EQ(jsonread::Object(doc, "a"), nullptr);
    EXPECT_NE(jsonread::Array(doc, "a"), nullptr);
}

TEST(JsonRead, NonObjectsAreReadAsEmptyWithoutAnAssertion)
{
    // RapidJSON asserts when a member is looked up on a value that isn't an object, so the helpers
    // must check the type first.
    std::vector<std::string> reports;
    platform::SetMessageBoxPresenter([&](const std::string& t, const std::string&) { reports.push_back(t); });
    for (const char* text : {"[1,2]", "3", "\"s\"", "null", "true"})
    {
        auto doc = Parse(text);
        EXPECT_EQ(jsonread::Member(doc, "x"), nullptr) << text;
        EXPECT_EQ(jsonread::IntOr(doc, "x", 4), 4) << text;
        vector4 v = jsonread::Vector4(doc);
        EXPECT_FALSE(v != vector4(0, 0, 0, 0)) << text;
    }
    // The presenter refers to the local vector and must be removed before the test returns.
    platform::SetMessageBoxPresenter(nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST(JsonRead, Vector4ReadsNumbersOnly)
{
    // Each component falls back to 0 by itself: the string "2" is not converted and null is not a
    // number, yet x and z keep their values.
    auto doc = Parse(R"({"x": 1, "y": "2", "z": 3.5, "w": null})");
    const vector4 v = jsonread::Vector4(doc);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 3.5f);
    EXPECT_EQ(v.w, 0.0f);
}
