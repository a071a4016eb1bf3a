#pragma once
// Shared by the animation and particle tests: reports captured instead of shown, JSON
// text in and out, and the random generator put back at its start around each test.
#include "engine/json.h"
#include "engine/trace.h"
#include "math/random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace animtest
{

struct report
{
    int level;
    std::string text;
    std::string category;
};

// Collects every report made on this thread while it lives.
class TraceCapture
{
public:
    TraceCapture()
    {
        SetThreadTraceDiverter(
            [this](int level, const std::string& text, const std::string& category) {
                reports.push_back({level, text, category});
            });
    }
    ~TraceCapture() { SetThreadTraceDiverter(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& r : reports)
            out.push_back(r.text);
        return out;
    }

    std::vector<report> reports;
};

// The generator at the start of its sequence, and again afterwards so that no test
// leaves a script or a moved sequence behind.
struct ScopedRandom
{
    ScopedRandom() { RestartRandom(); }
    ~ScopedRandom() { RestartRandom(); }
};

inline rapidjson::Document ParseJson(const std::string& text)
{
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

inline std::string Compact(const rapidjson::Value& v)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

} // namespace animtest
