#pragma once
// Whole JSON files: every file the program writes goes through WriteJsonFile.
#include "engine/json.h"

#include <string>

// Pretty-prints the document (four-space indent, members in insertion order, no final
// newline) into a temporary file beside `path` and renames it over `path`, so a failed
// or interrupted write leaves the old file intact. Floats that JSON cannot hold (NaN,
// infinity) fail the write. Failures are reported through Trace and return false.
bool WriteJsonFile(const std::string& path, const rapidjson::Document& document);

// The result of reading a file as JSON.
enum class JsonFileStatus
{
    Ok,
    CannotOpen,
    Malformed
};

// Reads the whole file at `path` (resolved case-insensitively) and parses it as standard
// JSON into `document`. Reports nothing: callers choose their own messages.
JsonFileStatus ReadJsonFile(const std::string& path, rapidjson::Document& document);
