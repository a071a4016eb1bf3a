#pragma once
// The level list: the level names of GameData/levels.json in order, which of them is
// current and which came before, and the overlay screen shown while paused.
#include <cstdint>
#include <string>
#include <vector>

class LvlMngr
{
public:
    // The list, created and read from GameData/levels.json on the first call. A missing
    // file is reported and leaves the list empty; a file that is not an object with a
    // "levels" array is reported too, and names that are not strings are skipped.
    static LvlMngr& GetInstance();

    // Deletes the list (the system manager's shutdown); the next GetInstance reads the
    // file again.
    static void DeleteInstance();

    // While paused the name is the new overlay screen, else the new level.
    void SetCurrentLevelName(const std::string& name);

    // The level load's bookkeeping for `name`: previousLevel becomes the name at the old
    // currentIndex, and currentIndex and currentLevel move to the first entry equal to
    // `name`. A name the list lacks leaves currentIndex alone and becomes currentLevel
    // as it is; an old index outside the list gives the old currentLevel as previous.
    void EnterLevel(const std::string& name);

    std::vector<std::string> levels;
    int32_t currentIndex = 0;
    std::string previousLevel;
    std::string currentLevel;
    std::string previousOverlay;
    std::string currentOverlay = "Pause";

private:
    LvlMngr() = default;
    void ReadLevelList();
};
