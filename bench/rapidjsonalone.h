#pragma once
// The yardstick of the level-load benchmarks: files only read and parsed by RapidJSON,
// with nothing of the program's own readers.
// The program's own way of including RapidJSON, so that both sides build the parser alike.
#include "platform/json/json.h"

#include <cstdio>
#include <string>
#include <vector>

namespace rapidjsonalone
{

inline std::string ReadWhole(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Reads and parses every file of the folder named; the documents' member count, so that
// the parse cannot be left out.
inline size_t ParseAll(const std::string& folder, const std::vector<std::string>& files)
{
    size_t members = 0;
    for (const std::string& file : files)
    {
        const std::string text = ReadWhole(folder + "/" + file);
        rapidjson::Document d;
        d.Parse(text.data(), text.size());
        if (!d.HasParseError() && d.IsObject())
            members += d.MemberCount();
    }
    return members;
}

} // namespace rapidjsonalone
