#pragma once
// The editor's writers: one entity into its level or archetype file, the level list, and
// the removal of one entity's level file. Every file goes through WriteJsonFile, so a
// failed save leaves the old file as it was.
#include "engine/entity.h"

#include <string>

// Save modes.
inline constexpr int levelEntityMode = 0;
inline constexpr int archetypeEntityMode = 1;

// Whether the name can become one file name in a data folder: not empty, no '/', '\\'
// or NUL, not "." or "..".
bool IsSafeFileName(const std::string& name);

// Whether two names (or data paths) name the same file: data paths are resolved
// case-insensitively.
bool SameFileName(const std::string& a, const std::string& b);

// The level file of an entity of that name in the current screen's folder (the overlay's
// while paused), or of an archetype in GameData/Ents; empty when a name is unsafe.
std::string EntityFilePath(const std::string& name, int mode);

// The file an entity is saved to: the one it was read from while that lies in the folder
// the mode writes to, else EntityFilePath of its name.
std::string EntityFileOf(const entity& e, int mode);

// "name", "archetype", then every component that has a parser, in key order, into
// EntityFileOf; in level mode a component that equals its archetype's is left out.
// Reports nothing: false with the reason in `failure`.
bool SaveEntityFile(const entity& e, int mode, std::string& failure);
// The same, reporting a failure.
bool SaveEntityFile(const entity& e, int mode);

// Rewrites GameData/levels.json from the level list; a failure is reported.
bool WriteLevelsJson();

// Removes the file at a path EntityFilePath or EntityFileOf gave for the entity `name`; a
// missing file is no failure, an empty path (an unsafe name) removes nothing and is
// reported.
void DeleteEntityFile(const std::string& path, const std::string& name);
