#pragma once
// The behaviour types a bundle can hold, one behaviour of each at most. Their names are
// the member names of the bundle format and the entries of the editor's lists.
#include <cstdint>
#include <string>
#include <vector>

enum behaviorType : int32_t
{
    bt_none = 0,
    bt_player = 1,
    bt_movPlatform = 2,
    bt_checkpoint = 3,
    bt_arm = 4,
    bt_camera = 5,
    bt_attractor = 6,
    bt_repeller = 7,
    bt_timer = 8,
    bt_pickup = 9,
    bt_tutorialimage = 10,
    bt_credits = 11,
};

// Whether the value names a behaviour (1 to 11); 0 is "no behaviour".
inline bool IsBehaviorType(int32_t type)
{
    return type >= bt_player && type <= bt_credits;
}

// The type whose name is exactly `name` (case and length count); 0 for any other text,
// "bt_none" included.
behaviorType StringToBehaviorType(const std::string& name);

// The name of types 1 to 11; "bt_none" for every other value.
std::string BehaviorTypeToString(int32_t type);

// The eleven names in type order, without "bt_none".
std::vector<std::string> GetAllBehaviorTypeNames();
