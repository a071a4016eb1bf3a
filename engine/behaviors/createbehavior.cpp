/*
 * Turns a type number into a newly made behaviour of the matching class, using its default
 * constructor. Each call makes a separate object, so changing the settings of one result leaves
 * the others alone. The cases have to keep step with the behaviorType enum.
 */
#include "engine/behaviors/createbehavior.h"

#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorAttractor.h"
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorCredits.h"
#include "engine/behaviors/behaviorMovablePlatform.h"
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorRepeller.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorTutorial_Image.h"
#include "engine/behaviors/behaviortype.h"

// Each class's member defaults are the editor's defaults.
std::shared_ptr<behavior> CreateBehavior(int32_t type)
{
    // The switch runs over a plain integer, so compilers do not warn about an enum value without a
    // case. A new type left out here gives null even if IsBehaviorType accepts it.
    switch (type)
    {
    case bt_player:
        return std::make_shared<behaviorPlayer>();
    case bt_movPlatform:
        return std::make_shared<behaviorMovablePlatform>();
    case bt_checkpoint:
        return std::make_shared<behaviorCheckpoint>();
    case bt_arm:
        return std::make_shared<behaviorArm>();
    case bt_camera:
        return std::make_shared<behaviorCamera>();
    case bt_attractor:
        return std::make_shared<behaviorAttractor>();
    case bt_repeller:
        return std::make_shared<behaviorRepeller>();
    // A default timer has 0 seconds left and a bonus of 10.
    case bt_timer:
        return std::make_shared<behaviorTimer>();
    case bt_pickup:
        return std::make_shared<behaviorPickup>();
    case bt_tutorialimage:
        return std::make_shared<behaviorTutorial_Image>();
    case bt_credits:
        return std::make_shared<behaviorCredits>();
    default:
        return nullptr;
    }
}
