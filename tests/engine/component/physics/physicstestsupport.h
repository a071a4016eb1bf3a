#pragma once
// Trace capture and JSON helpers shared by the physics component tests.
#include "engine/json.h"
#include "engine/trace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace physicstest
{

// Collects every report made on this thread while it lives.
class TraceCapture
{
public:
    TraceCapture()
    {
        SetThreadTraceDiverter([this](int, const std::string& text, const std::string&) { reports.push_back(text); });
    }
    ~TraceCapture() { SetThreadTraceDiverter(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Whether some report contains `part`.
    bool Mentions(const std::string& part) const
    {
        for (const auto& r : reports)
            if (r.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> reports;
};

inline rapidjson::Document ParseJson(const std::string& text)
{
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

// The text WriteJsonFile would store.
inline std::string Pretty(const rapidjson::Value& v)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    v.Accept(writer);
    return buffer.GetString();
}

} // namespace physicstest
