#pragma once
// What every fuzz target shares: a scratch working directory (so that the readers' fixed
// GameData paths land in it), reports swallowed (they are the expected outcome of bad
// input, and printing them would only slow the run), and the input written as a file,
// so that each reader is driven through the very opener the program uses.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport
{

// Enters the scratch directory and silences the report sinks; once per process.
void Prepare();

// Writes the input to `path` (relative to the scratch directory, folders made).
void WriteInput(const std::string& path, const uint8_t* data, size_t size);

inline std::string AsString(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport
