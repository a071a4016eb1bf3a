#pragma once
// A combo over a list of strings, for the panels that pick one name of a list.
#include <string>
#include <vector>

// The position of `name` in `names`, or -1.
int IndexOf(const std::vector<std::string>& names, const std::string& name);

// An ImGui combo whose entries are `names`; `index` outside the list shows no entry.
// True when the user picked an entry (possibly the one shown).
bool Combo(const char* label, int* index, const std::vector<std::string>& names);
