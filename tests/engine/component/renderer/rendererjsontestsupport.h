#pragma once
// Helpers of the renderer JSON tests: parse a text, read a renderer, write one back out
// through the program's file writer, and look at passes by type.
#include "engine/component/renderer/renderer.h"
#include "engine/component/renderer/rendererparser.h"
#include "engine/jsonfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rendererjsontest
{

inline rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

inline renderer Read(const std::string& text)
{
    return ReadRenderer(Parse(text));
}

// The renderer object as the document root, for member lookups.
inline rapidjson::Document WriteDocument(const renderer& r)
{
    rapidjson::Document document;
    document.SetObject();
    WriteRenderer(r, document, document);
    return document;
}

// The exact text a file holding only the renderer object gets.
inline std::string WriteText(const renderer& r)
{
    testsupport::ScopedWorkingDir dir;
    const rapidjson::Document document = WriteDocument(r);
    EXPECT_TRUE(WriteJsonFile("renderer.json", document));
    return testsupport::ReadText("renderer.json");
}

inline std::vector<std::string> MemberNames(const rapidjson::Value& object)
{
    std::vector<std::string> names;
    if (object.IsObject())
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
            names.emplace_back(it->name.GetString(), it->name.GetStringLength());
    return names;
}

template <typename T> const T* Pass(const renderer& r, ShadingType type)
{
    auto it = r.shaders.find(type);
    return it == r.shaders.end() ? nullptr : dynamic_cast<const T*>(it->second.get());
}

inline void ExpectVector(const vector4& actual, const vector4& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

} // namespace rendererjsontest
