#pragma once
// The event and bus list file (GameData/Sound/GUIDs.txt): one object per line, an
// identifier, one blank, then the object's path.
#include <string>
#include <vector>

// The paths of the file's lines in file order: everything after the first blank of each
// line, a second blank included. A line ends at a line feed; one carriage return before
// it is dropped, so a file saved with CR LF line ends gives the same paths. The first
// line without a blank (an empty line too) ends the list: nothing after it is read.
// A file that cannot be opened, or that the data-file opener refuses (and reports), gives
// no paths.
std::vector<std::string> ReadGuidsPaths(const std::string& file);

// The same on the file's text.
std::vector<std::string> ParseGuidsPaths(const std::string& text);
