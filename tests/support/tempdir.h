#pragma once
// A fresh folder that becomes the working directory for one test, so that relative
// GameData paths land in it; the old directory is restored and the folder removed after.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testsupport
{

class ScopedWorkingDir
{
public:
    ScopedWorkingDir()
    {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "polvane-test-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        std::filesystem::current_path(root);
    }
    ~ScopedWorkingDir()
    {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path previous;
    std::filesystem::path root;
};

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
