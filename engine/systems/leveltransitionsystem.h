#pragma once
// What a level's end screen shows and the options screen's volume texts. When a level is
// left it keeps the level's time (taken against the time allowed) and the player's
// collectible flags; when a level holding the summary texts is set up it writes the time
// into "TimeText" and shows "collectible1" to "collectible3" opaque when found and faint
// when not. While the options screen is up it keeps "CurrentSFXVol" and "CurrentMusVol"
// showing the bus volumes. Every entity is a member; it runs while paused, once per
// main-loop iteration, last of the game list.
#include "engine/entitysystem.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class levelTransitionSystem : public entitySystem
{
public:
    levelTransitionSystem();

    // Keeps the time of the space's level timer and the player's collectible flags; a
    // space without them leaves the kept values as they are.
    void UnloadSpace(int space) override;
    // Rewrites the volume texts while the options screen is up.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
    // Fills the space's summary texts and collectibles from the kept values.
    void InitSpace(int space) override;

    // The two volume texts of the active entities, from the sound system's buses.
    void RefreshVolumeDisplay();

    // A volume percentage right-aligned in three characters with "%": a value just below
    // a multiple of 5 (a 0.05 step truncated) shows as that multiple.
    static std::string FormatPercent(int n);

    int32_t elapsedMinutes = 0;
    int32_t elapsedSeconds = 0;
    int32_t totalMinutes = 0;
    int32_t totalSeconds = 0;
    // Level name to one flag per collectible, as the player kept them.
    std::map<std::string, std::vector<bool>> claimedCollectibles;
};
