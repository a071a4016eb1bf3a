/*
 * Checks that an opaqueJsonComponent carries a JSON value it does not interpret through parsing,
 * cloning and writing without changing it, and that each component owns its own copy of that
 * value.
 */
#include "engine/component/opaque/opaquejson.h"

#include <gtest/gtest.h>

namespace
{
std::string Compact(const rapidjson::Value& v)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}
} // namespace

TEST(OpaqueJson, KeepsTheValueExactlyThroughParseCloneAndWrite)
{
    // Already compact, so the output can be compared as a string; that also covers member order,
    // the empty object and every digit of the fraction.
    const char* text = R"({"shaders":[{"type":1,"tex":"a.png","c":0.800000011920929}],"x":{"y":[1,2,{}]}})";
    rapidjson::Document in;
    in.Parse(text);
    opaqueJsonParser parser("ct_renderer");
    auto parsed = parser.Parse(in);
    in.SetNull(); // the component must not borrow the source document's memory
    auto cloned = parsed->Clone();
    // Dropping the parsed component before writing shows that the clone doesn't lean on its memory
    // either.
    parsed.reset();

    rapidjson::Document out;
    out.SetObject();
    parser.Write(cloned, out);
    // Indexing a missing member is an assertion failure in RapidJSON, so its presence is
    // established first.
    ASSERT_TRUE(out.HasMember("ct_renderer"));
    EXPECT_EQ(Compact(out["ct_renderer"]), text);
}

TEST(OpaqueJson, ClonesAreIndependent)
{
    rapidjson::Document in;
    in.Parse(R"({"a":1})");
    auto original = std::make_shared<opaqueJsonComponent>(in);
    auto copy = std::static_pointer_cast<opaqueJsonComponent>(original->Clone());
    // Edits the copy in place; had the two shared one value, the original would read 2.
    copy->value["a"].SetInt(2);
    EXPECT_EQ(original->value["a"].GetInt(), 1);
}
