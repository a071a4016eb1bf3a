#pragma once
// Sheet files: the cell rectangles and image size of one sprite sheet, read from
// GameData/Assets/Art/AnimationJSON/<name>. The program never writes them.
//   {"frames": [{"frame": {"x": 0, "y": 0, "w": 32, "h": 32}}, ...],
//    "meta": {"size": {"w": 64, "h": 32}}}
// Every other member is ignored.
#include "engine/component/animation/animation.h"

#include <string>
#include <vector>

// The folder sheet names are relative to.
inline constexpr const char* cAnimationSheetFolder = "GameData/Assets/Art/AnimationJSON/";

// Reads the sheet `name` (no extension is added). On success `frames` receives the cells
// in file order and width and height the sheet size. A file that cannot be opened, or one
// that breaks the format, is reported under "AnimationParser"; `frames` is then empty and
// width and height keep what the caller put there. Returns whether the file was read.
bool ParseAnimationJSONFile(const std::string& name, std::vector<animationFrame>& frames, int32_t& width,
                            int32_t& height);
