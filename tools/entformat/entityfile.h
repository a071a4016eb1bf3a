#pragma once
// An entity file in the form the program's own writers give it: "name", "archetype",
// then every component the file holds, read by its registered parser and written back by
// it in byte-wise key order, through WriteJsonFile. A file already in that form is
// written back byte for byte, so hand-made content stays what an editor save produces.
#include <string>
#include <vector>

namespace entformat
{

// Reads the entity file at `source` and writes its written-back form to `target` (which
// may be the same path). Every report the parsers make while reading goes into
// `problems`; a file that cannot be read, is not a JSON object or lacks a string "name"
// or "archetype" gives false and a problem.
bool WriteBack(const std::string& source, const std::string& target, std::vector<std::string>& problems);

} // namespace entformat
