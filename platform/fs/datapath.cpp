#include "platform/fs/datapath.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>

namespace platform
{
namespace
{

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct entry
{
    std::string name;
    unsigned char type; // the listing's DT_ kind; DT_UNKNOWN when it does not say
};

// Nothing when the folder cannot be opened.
std::optional<std::vector<entry>> ReadEntries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<entry> entries;
    while (dirent* e = ::readdir(dir))
    {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            entries.push_back({std::move(name), e->d_type});
    }
    ::closedir(dir);
    return entries;
}

bool IsSaveTemporary(const std::string& name)
{
    const std::string suffix = cSaveTemporarySuffix;
    return name.size() > suffix.size() + 1 && name[0] == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::string ResolveDataPath(const std::string& path)
{
    // Most paths name their file with the right case: one look answers them, where the
    // walk below would look at every folder on the way (a level load reads many files).
    // Only a path already in the walk's own form (no backslash, no doubled or final
    // separator) is answered so, so both ways give the same text.
    if (!path.empty() && path.find('\\') == std::string::npos && path.find("//") == std::string::npos &&
        path.back() != '/' && Exists(path))
        return path;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }

    const bool absolute = !path.empty() && path[0] == '/';
    std::string resolved = absolute ? "/" : "";
    bool parentExists = true;
    for (const std::string& part : parts)
    {
        std::string candidate = resolved.empty() || resolved == "/" ? resolved + part : resolved + "/" + part;
        if (parentExists && !Exists(candidate) && part != "." && part != "..")
        {
            const std::string parent = resolved.empty() ? "." : resolved;
            for (const entry& e : ReadEntries(parent).value_or(std::vector<entry>{}))
                if (EqualsIgnoringCase(e.name, part))
                {
                    candidate =
                        resolved.empty() || resolved == "/" ? resolved + e.name : resolved + "/" + e.name;
                    break;
                }
        }
        parentExists = parentExists && Exists(candidate);
        resolved = std::move(candidate);
    }
    return resolved;
}

namespace
{
// The names of the entries the filter keeps, save temporaries left out, sorted as
// ListDirectory promises.
template <typename Keep>
std::optional<std::vector<std::string>> SortedNames(const std::string& folder, Keep&& keep)
{
    const std::string real = ResolveDataPath(folder);
    const auto entries = ReadEntries(real);
    if (!entries)
        return std::nullopt;
    // Each name is upper-cased once, not at every comparison.
    std::vector<std::pair<std::string, std::string>> keyed; // upper-cased, as listed
    keyed.reserve(entries->size());
    for (const entry& e : *entries)
        if (!IsSaveTemporary(e.name) && keep(real, e))
        {
            std::string upper = e.name;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            keyed.emplace_back(std::move(upper), e.name);
        }
    // Upper-casing, not lower-casing, so that '_' sorts after letters as the data's
    // original file system listed it: that decides which duplicate archetype wins. Names
    // equal but for case go in byte order.
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b)
              {
                  const int upper = std::char_traits<char>::compare(a.first.data(), b.first.data(),
                                                                    std::min(a.first.size(), b.first.size()));
                  if (upper != 0)
                      return upper < 0;
                  if (a.first.size() != b.first.size())
                      return a.first.size() < b.first.size();
                  return a.second < b.second;
              });
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [upper, name] : keyed)
        names.push_back(std::move(name));
    return names;
}
} // namespace

std::optional<std::vector<std::string>> ListDirectory(const std::string& folder)
{
    return SortedNames(folder, [](const std::string&, const entry&) { return true; });
}

std::optional<std::vector<std::string>> ListRegularFiles(const std::string& folder)
{
    return SortedNames(folder,
                       [](const std::string& real, const entry& e)
                       {
                           if (e.type == DT_REG)
                               return true;
                           if (e.type != DT_LNK && e.type != DT_UNKNOWN)
                               return false;
                           // A link counts as what it leads to; a listing that does not tell
                           // the kinds is asked for each entry.
                           struct stat st;
                           const std::string path = (real.empty() ? std::string(".") : real) + "/" + e.name;
                           return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
                       });
}

} // namespace platform
