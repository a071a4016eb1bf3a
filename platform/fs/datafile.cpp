#include "platform/fs/datafile.h"

#include "platform/fs/datapath.h"
#include "platform/report/report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

const char* NotARegularFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(mode))
        return "it is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    return "it is not a regular file";
}

std::string TooLarge(const DataFileKind& kind, unsigned long long size)
{
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kind.maxBytes) +
           " a " + kind.what + " may";
}

class descriptor
{
public:
    explicit descriptor(int fd) : fd_(fd) {}
    ~descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Empty on success, else why the file was refused.
std::string ReadWhole(int fd, const DataFileKind& kind, std::string& contents)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return NotARegularFile(st.st_mode);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kind.maxBytes)
        return TooLarge(kind, static_cast<unsigned long long>(st.st_size));
    // Opened without blocking so that a FIFO could not hang the open; a regular file
    // reads the same either way (should a file system ever say otherwise, the read
    // below turns blocking).

    // A file that grows while it is read is still held to the limit.
    contents.resize(static_cast<size_t>(st.st_size) + 1);
    size_t total = 0;
    for (;;)
    {
        if (total == contents.size())
        {
            if (total > kind.maxBytes)
                return TooLarge(kind, total);
            contents.resize(std::min(contents.size() * 2, kind.maxBytes + 1));
        }
        const ssize_t got = ::read(fd, contents.data() + total, contents.size() - total);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
            {
                const int flags = ::fcntl(fd, F_GETFL);
                if (flags >= 0 && (flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
                    continue;
            }
            return std::strerror(errno);
        }
        if (got == 0)
            break;
        const size_t asked = contents.size() - total;
        total += static_cast<size_t>(got);
        // A regular file reads short only at its end: once the size it had is read, a
        // short read saves the read that would only say so.
        if (static_cast<size_t>(got) < asked && total >= static_cast<size_t>(st.st_size))
            break;
    }
    if (total > kind.maxBytes)
        return TooLarge(kind, total);
    contents.resize(total);
    return {};
}

int OpenAt(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

// The file resolved as ResolveDataPath resolves it, with errno set when it cannot be
// opened. A path naming its file exactly resolves to itself, so it is first opened as
// written: a level load opens many files, and each saves the resolver's look. A backslash
// is a separator to the resolver but part of a name to the file system, so such a path
// is always resolved first.
int OpenData(const std::string& path)
{
    if (path.find('\\') == std::string::npos)
    {
        const int fd = OpenAt(path);
        if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR))
            return fd;
    }
    const std::string real = ResolveDataPath(path);
    return OpenAt(real);
}

} // namespace

namespace
{
// Reads the file `open` opens (errno set when it gives no descriptor); `path` names it in
// reports.
template <typename Open>
DataFileStatus ReadOpened(Open&& open, const std::string& path, const DataFileKind& kind,
                          std::string& contents, std::string* reason)
{
    contents.clear();
    std::string why;
    try
    {
        descriptor file(open());
        if (file.get() < 0)
        {
            if (errno == ENOENT || errno == ENOTDIR)
            {
                if (reason)
                    *reason = "no such file";
                return DataFileStatus::Missing;
            }
            why = std::strerror(errno);
        }
        else
            why = ReadWhole(file.get(), kind, contents);
    }
    catch (const std::bad_alloc&)
    {
        why = "not enough memory to read it";
    }
    if (why.empty())
        return DataFileStatus::Ok;
    contents.clear();
    contents.shrink_to_fit();
    Report(kind.reportLevel, "The " + std::string(kind.what) + " \"" + path + "\" was not read: " + why,
           kind.category);
    if (reason)
        *reason = why;
    return DataFileStatus::Refused;
}

} // namespace

DataFileStatus ReadDataFile(const std::string& path, const DataFileKind& kind, std::string& contents,
                            std::string* reason)
{
    return ReadOpened([&path] { return OpenData(path); }, path, kind, contents, reason);
}

DataFolder::DataFolder(const std::string& folder) : folder_(folder)
{
    try
    {
        const std::string real = ResolveDataPath(folder);
        fd_ = ::open(real.empty() ? "." : real.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    catch (const std::bad_alloc&)
    {
        fd_ = -1;
    }
}

DataFolder::~DataFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

DataFileStatus DataFolder::Read(const std::string& name, const DataFileKind& kind, std::string& contents,
                                std::string* reason) const
{
    const std::string path = folder_ + "/" + name;
    // Only a plain name is opened in the folder; whatever else it could be (or a name
    // written in another case) is the data path's to resolve.
    if (fd_ < 0 || name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return ReadDataFile(path, kind, contents, reason);
    bool resolve = false;
    std::string why;
    const DataFileStatus status = ReadOpened(
        [this, &name, &resolve]
        {
            const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            resolve = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
            return fd;
        },
        path, kind, contents, &why);
    if (resolve)
        return ReadDataFile(path, kind, contents, reason);
    if (reason && status != DataFileStatus::Ok)
        *reason = why;
    return status;
}

} // namespace platform
