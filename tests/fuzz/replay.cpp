// Runs a fuzz target's input function once on each file named (a folder: on each regular
// file in it, sorted), so that the normal suite replays the kept crash inputs and seeds
// with the build's own sanitizers. Paths that do not exist are passed over.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path = std::filesystem::absolute(argv[i]);
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored))
        {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        }
        else if (std::filesystem::is_regular_file(path, ignored))
            inputs.push_back(path);
    }
    // The targets change into a scratch folder of their own: every input is read first.
    std::vector<std::string> contents;
    for (const auto& path : inputs)
    {
        std::ifstream in(path, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        std::printf("replaying %s\n", inputs[i].c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(contents[i].data()), contents[i].size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
