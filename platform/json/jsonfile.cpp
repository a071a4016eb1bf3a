#include "platform/json/jsonfile.h"

#include "platform/fs/datafile.h"
#include "platform/fs/datapath.h"
#include "platform/report/report.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
const char* const cReportCategory = "not_claimed";

void ReportWriteFailure(const std::string& path, const std::string& reason)
{
    platform::Report(0, "Could not write \"" + path + "\": " + reason, cReportCategory);
}

// ".name.saving" beside "name": hidden, and of a name every listing of data skips.
std::string SaveTemporary(const std::string& target)
{
    const size_t slash = target.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, start) + "." + target.substr(start) + platform::cSaveTemporarySuffix;
}
} // namespace

bool WriteJsonFile(const std::string& path, const rapidjson::Document& document)
{
    std::string failure;
    if (WriteJsonFile(path, document, failure))
        return true;
    ReportWriteFailure(path, failure);
    return false;
}

bool WriteJsonFile(const std::string& path, const rapidjson::Document& document, std::string& failure)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    if (!document.Accept(writer))
    {
        failure = "the data holds a number JSON cannot store";
        return false;
    }

    const std::string target = platform::ResolveDataPath(path);
    const std::string temporary = SaveTemporary(target);
    // One left by a save that was cut short goes now; its contents were never the file's.
    std::remove(temporary.c_str());
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file)
    {
        failure = std::strerror(errno);
        return false;
    }
    const size_t size = buffer.GetSize();
    const bool written = std::fwrite(buffer.GetString(), 1, size, file) == size;
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        failure = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

namespace
{
// The deepest nesting of arrays and objects in `text`, strings skipped; past `limit` the
// count stops.
size_t NestingDepth(const std::string& text, size_t limit)
{
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return deepest;
}

// How many arrays and objects `text` opens, strings included: never fewer than its
// nesting depth, and counted far faster than the depth is walked ('[' and '{' differ in
// one bit, and small counts let the loop run on wide vectors).
size_t OpeningBrackets(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t count = 0;
    for (size_t start = 0; start < text.size(); start += 65536)
    {
        const size_t end = std::min(text.size(), start + 65536);
        uint32_t block = 0;
        for (size_t i = start; i < end; ++i)
            block += static_cast<uint32_t>((bytes[i] | 0x20) == '{');
        count += block;
    }
    return count;
}
} // namespace

bool ParseJson(const std::string& text, rapidjson::Document& document)
{
    // No deeper than any of our files go, since readers and copies of a document walk it
    // recursively, as the parse does: with the depth bounded, neither can overflow the
    // stack. Files that open few brackets cannot nest too deep, so only a file with many
    // has its depth walked.
    if (OpeningBrackets(text) > cMaxJsonNesting && NestingDepth(text, cMaxJsonNesting) > cMaxJsonNesting)
    {
        document.SetNull();
        return false;
    }
    document.Parse(text.data(), text.size());
    return !document.HasParseError();
}

namespace
{
JsonFileStatus ParseRead(platform::DataFileStatus read, const std::string& content,
                         rapidjson::Document& document)
{
    if (read != platform::DataFileStatus::Ok)
        return JsonFileStatus::CannotOpen;
    try
    {
        return ParseJson(content, document) ? JsonFileStatus::Ok : JsonFileStatus::Malformed;
    }
    catch (const std::bad_alloc&)
    {
        document.SetNull();
        return JsonFileStatus::Malformed;
    }
}
} // namespace

JsonFileStatus ReadJsonFile(const std::string& path, rapidjson::Document& document)
{
    document.SetNull();
    std::string content;
    return ParseRead(platform::ReadDataFile(path, platform::kJsonDataFile, content), content, document);
}

JsonFileStatus ReadJsonFile(const platform::DataFolder& folder, const std::string& name,
                            rapidjson::Document& document)
{
    document.SetNull();
    std::string content;
    return ParseRead(folder.Read(name, platform::kJsonDataFile, content), content, document);
}
