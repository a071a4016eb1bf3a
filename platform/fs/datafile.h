#pragma once
// The one way a data file is read. Only a regular file is read, and only when it is no
// larger than its kind allows: a folder, a FIFO (which would block the opening), a device
// (a link to /dev/zero never ends) or an oversized file is refused before any byte is
// read, and each refusal is reported with the file's name.
#include <cstddef>
#include <string>

namespace platform
{

// What a kind of data file may be, and where its refusals are reported.
struct DataFileKind
{
    const char* what;     // "JSON file", named in the reports
    size_t maxBytes;      // larger files are refused unread
    int reportLevel;      // as the engine's log takes it
    const char* category; // the log's category
};

// The limits sit far above anything the game ships (its largest sample is a few
// megabytes) and far below what would exhaust the machine.
inline constexpr DataFileKind kJsonDataFile{"JSON file", size_t{32} << 20, 0, "not_claimed"};
inline constexpr DataFileKind kImageDataFile{"image", size_t{64} << 20, 0, "not_claimed"};
inline constexpr DataFileKind kShaderDataFile{"shader", size_t{4} << 20, 0, "not_claimed"};
inline constexpr DataFileKind kSoundDataFile{"sound file", size_t{128} << 20, 1, "sound"};
inline constexpr DataFileKind kSoundListDataFile{"sound list", size_t{1} << 20, 1, "sound"};

enum class DataFileStatus
{
    Ok,
    Missing, // no such file: not reported, the caller knows what its absence means
    Refused  // reported; `reason` (when given) says why
};

// Reads the whole file at `path` (resolved case-insensitively) into `contents`, which is
// left empty unless the read succeeds. Never throws.
DataFileStatus ReadDataFile(const std::string& path, const DataFileKind& kind, std::string& contents,
                            std::string* reason = nullptr);

// The files of one folder read by name, each as ReadDataFile(folder + "/" + name) reads
// it, with the folder looked up once for them all rather than at every file: a level's
// folder holds many. The folder is opened for as long as this lives.
class DataFolder
{
public:
    explicit DataFolder(const std::string& folder);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    DataFileStatus Read(const std::string& name, const DataFileKind& kind, std::string& contents,
                        std::string* reason = nullptr) const;

    const std::string& Path() const { return folder_; }

private:
    std::string folder_;
    int fd_ = -1;
};

} // namespace platform
