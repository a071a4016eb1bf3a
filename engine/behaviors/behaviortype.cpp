/*
 * Converts between type numbers and names through one table, whose positions must match the values
 * of the enum.
 */
#include "engine/behaviors/behaviortype.h"

#include <array>

namespace
{
// Indexed by type; entry 0 is the name written for "no behaviour".
constexpr std::array<const char*, 12> cTypeNames = {
    "bt_none",      "bt_player",   "bt_movPlatform", "bt_checkpoint", "bt_arm",           "bt_camera",
    "bt_attractor", "bt_repeller", "bt_timer",       "bt_pickup",     "bt_tutorialimage", "bt_credits"};
} // namespace

behaviorType StringToBehaviorType(const std::string& name)
{
    // The scan starts at 1, so "bt_none" ends at the last return like unknown text.
    for (int32_t type = bt_player; type <= bt_credits; ++type)
        if (name == cTypeNames[type])
            return static_cast<behaviorType>(type);
    return bt_none;
}

std::string BehaviorTypeToString(int32_t type)
{
    // The range check precedes the indexing: -1 or 12 reads entry 0, not memory outside the table.
    return cTypeNames[IsBehaviorType(type) ? type : bt_none];
}

std::vector<std::string> GetAllBehaviorTypeNames()
{
    return {cTypeNames.begin() + bt_player, cTypeNames.end()};
}
