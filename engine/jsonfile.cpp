/*
 * Saves and loads JSON documents at resolved data paths. Writing goes to a temporary file that
 * replaces the target only once complete, so a failed save leaves the old file in place.
 */
#include "engine/jsonfile.h"

#include "engine/trace.h"
#include "platform/fs/datapath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

bool WriteJsonFile(const std::string& path, const rapidjson::Document& document)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    // Accept fails on NaN or infinity, and does so before any file is opened.
    if (!document.Accept(writer))
    {
        Trace(0, "Could not write \"" + path + "\": the data holds a number JSON cannot store", "not_claimed");
        return false;
    }

    const std::string target = platform::ResolveDataPath(path);
    // The temporary file lies beside its target because rename cannot cross file systems; the
    // process id keeps two processes from sharing one.
    const std::string temporary = target + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
    {
        Trace(0, "Could not write \"" + path + "\": " + std::strerror(errno), "not_claimed");
        return false;
    }
    const size_t size = buffer.GetSize();
    const bool written = std::fwrite(buffer.GetString(), 1, size, file) == size;
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        // The reason is taken first because remove may overwrite errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        Trace(0, "Could not write \"" + path + "\": " + reason, "not_claimed");
        return false;
    }
    return true;
}

JsonFileStatus ReadJsonFile(const std::string& path, rapidjson::Document& document)
{
    const std::string real = platform::ResolveDataPath(path);
    struct stat st;
    // Directories are ruled out here since opening one as a stream can succeed on Linux.
    if (::stat(real.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return JsonFileStatus::CannotOpen;
    std::ifstream in(real, std::ios::binary);
    if (!in)
        return JsonFileStatus::CannotOpen;
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    document.Parse(content.c_str(), content.size());
    return document.HasParseError() ? JsonFileStatus::Malformed : JsonFileStatus::Ok;
}
