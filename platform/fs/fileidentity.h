#pragma once
// Enough of what the file system says of a file to tell, later, that a path still names
// the very file read before: a cache of parsed files keys on it instead of reading again.
#include <cstdint>
#include <optional>
#include <string>

namespace platform
{

struct fileIdentity
{
    uint64_t device;
    uint64_t inode;
    int64_t size;
    int64_t modifiedNs;
    int64_t changedNs;
    bool operator==(const fileIdentity&) const = default;
};

// The identity of the regular file the path names exactly (no case-insensitive
// resolution), or nothing when there is none.
std::optional<fileIdentity> IdentifyRegularFile(const std::string& path);

} // namespace platform
