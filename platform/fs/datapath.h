#pragma once
// Data paths as the engine writes them ("Gamedata//ShaderData//warpShader") resolved
// against the real, case-sensitive Linux file system, and sorted directory listings.
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// Collapses repeated separators and, component by component, picks the existing
// directory entry whose name matches case-insensitively when the exact name is absent.
// Components that do not exist are kept as written, so the result also names files
// that are about to be created. Relative paths resolve against the working directory.
std::string ResolveDataPath(const std::string& path);

// The suffix of the temporary file a save writes before it replaces the file, named
// ".<name>" + this.
inline constexpr const char* cSaveTemporarySuffix = ".saving";

// The entry names of a folder without "." and ".." and without the temporaries of saves, sorted
// case-insensitively by their upper-case letters (ties broken byte-wise) so that load order is the same on
// every machine. Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListDirectory(const std::string& folder);

// The entries of ListDirectory that are regular files or links to one, in its order:
// sub-folders, FIFOs, devices and dangling links are left out. The listing's own record of
// each entry's kind answers for most, so a level folder is not looked at file by file.
std::optional<std::vector<std::string>> ListRegularFiles(const std::string& folder);

} // namespace platform
