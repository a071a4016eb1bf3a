#include "engine/audio/guidslist.h"

#include "platform/fs/datapath.h"

#include <fstream>

std::vector<std::string> ReadGuidsPaths(const std::string& file)
{
    std::vector<std::string> paths;
    std::ifstream in(platform::ResolveDataPath(file), std::ios::binary);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t blank = line.find(' ');
        if (blank == std::string::npos)
            break;
        paths.push_back(line.substr(blank + 1));
    }
    return paths;
}
