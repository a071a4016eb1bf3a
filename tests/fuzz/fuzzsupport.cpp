/*
 * Gives a fuzzing process its own temporary working directory, into which inputs are written under
 * relative paths. Prepare must come before WriteInput, or the files land in the caller's
 * directory. A setup or write failure aborts.
 */
#include "tests/fuzz/fuzzsupport.h"

#include "platform/report/report.h"
#include "platform/window/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fuzzsupport
{
namespace
{
std::filesystem::path& Scratch()
{
    static std::filesystem::path scratch;
    return scratch;
}

void RemoveScratch()
{
    std::error_code ignored;
    // Steps out of the folder before deleting it. Errors go into `ignored`, so nothing throws
    // during exit.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(Scratch(), ignored);
}
} // namespace

void Prepare()
{
    // A static's initialiser runs once, so calling this for each input is cheap.
    static const bool prepared = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "polvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        // This first use constructs the static path before atexit registers the handler, so the
        // path is destroyed only after RemoveScratch has run.
        Scratch() = pattern;
        std::atexit(RemoveScratch);
        std::filesystem::current_path(pattern);
        // Reports are the expected outcome of bad input. Logs have no folder here, so the
        // trace log writes none, and its boxes are dropped.
        platform::SetMessageBoxPresenter([](const std::string&, const std::string&) {});
        platform::SetReportSink([](int, const std::string&, const std::string&) {});
        return true;
    }();
    (void)prepared;
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    const std::filesystem::path file(path);
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
}

} // namespace fuzzsupport
