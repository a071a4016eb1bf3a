#pragma once
// Whole JSON files: every file the program writes goes through WriteJsonFile.
#include "platform/fs/datafile.h"
#include "platform/json/json.h"

#include <cstddef>
#include <string>

// Pretty-prints the document (four-space indent, members in insertion order, no final
// newline) into a temporary file beside `path` and renames it over `path`, so a failed
// or interrupted write leaves the old file intact. The temporary is ".<name>.saving",
// which no listing of data takes for a data file; one left by an interrupted save is
// removed by the next save of that file. Floats that JSON cannot hold (NaN,
// infinity) fail the write. Failures are reported (platform/report, the trace log in the game)
// and return false.
bool WriteJsonFile(const std::string& path, const rapidjson::Document& document);

// The same write, reporting nothing: on failure `failure` says why, for callers that
// report one failed operation of many files once.
bool WriteJsonFile(const std::string& path, const rapidjson::Document& document, std::string& failure);

// The result of reading a file as JSON.
enum class JsonFileStatus
{
    Ok,
    CannotOpen,
    Malformed
};

// Reads the whole file at `path` (resolved case-insensitively, through the data-file
// opener, so only a regular file within the JSON size limit is read) and parses it as
// standard JSON into `document`, whatever its nesting depth. A refused file is reported
// by the opener; a missing or malformed one is not: callers choose their own messages.
JsonFileStatus ReadJsonFile(const std::string& path, rapidjson::Document& document);

// The same for the file `name` of the folder, read as ReadJsonFile(folder's path + "/" +
// name) reads it.
JsonFileStatus ReadJsonFile(const platform::DataFolder& folder, const std::string& name,
                            rapidjson::Document& document);

// Arrays and objects nested deeper than this make a file malformed.
constexpr size_t cMaxJsonNesting = 256;

// Parses `text` as the files are parsed; false when it is no JSON or nests too deep.
bool ParseJson(const std::string& text, rapidjson::Document& document);
