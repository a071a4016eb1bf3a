#include "engine/behaviors/behaviorArm.h"

#include "engine/entity.h"

// How a disc sticks is not built yet: the bodies of the role handlers are empty.

void behaviorArm::StickDiscToBox(entity& /*disc*/, entity& /*box*/) {}

void behaviorArm::StickDiscToWall(entity& /*disc*/, entity& /*wall*/) {}

void DiscResolveChargeableBox(entity& a, entity& b)
{
    if (a.archetype == "chargeableBox")
        behaviorArm::StickDiscToBox(b, a);
    else
        behaviorArm::StickDiscToBox(a, b);
}

void DiscResolveStickableWall(entity& a, entity& b)
{
    if (a.archetype == "stickableWall")
        behaviorArm::StickDiscToWall(b, a);
    else
        behaviorArm::StickDiscToWall(a, b);
}
