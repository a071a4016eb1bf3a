/*
 * Describes a regular file by device, inode, size and its modification and change times; links are
 * followed, and anything else gives nothing.
 */
#include "platform/fs/fileidentity.h"

#include <sys/stat.h>

namespace platform
{

std::optional<fileIdentity> IdentifyRegularFile(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // One count of nanoseconds: 2 s and 5 ns give 2000000005.
    const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
    return fileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                        static_cast<int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace platform
