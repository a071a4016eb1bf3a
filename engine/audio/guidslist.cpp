/*
 * Cuts the list text into lines and keeps what follows the first blank of each, so "id event:/a b"
 * gives "event:/a b".
 */
#include "engine/audio/guidslist.h"

#include "platform/fs/datafile.h"

std::vector<std::string> ParseGuidsPaths(const std::string& text)
{
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Without a final line feed, end is text.size(), so start passes the end and the loop
        // stops.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            break;
        paths.push_back(line.substr(blank + 1));
    }
    return paths;
}

std::vector<std::string> ReadGuidsPaths(const std::string& file)
{
    std::string text;
    if (platform::ReadDataFile(file, platform::kSoundListDataFile, text) != platform::DataFileStatus::Ok)
        return {};
    return ParseGuidsPaths(text);
}
