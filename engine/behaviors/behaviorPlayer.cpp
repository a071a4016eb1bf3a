#include "engine/behaviors/behaviorPlayer.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"

// The player's control, death and respawn are not built yet: the bodies below that
// would hold them are empty.

void behaviorPlayer::Init() {}

void behaviorPlayer::BehaviorUpdate(float /*dt*/) {}

bool behaviorPlayer::ReceiveMessages()
{
    return false;
}

std::shared_ptr<behavior> behaviorPlayer::Clone() const
{
    auto copy = std::make_shared<behaviorPlayer>();
    copy->minimumGhostingSpeed = minimumGhostingSpeed;
    copy->moveSpeed = moveSpeed;
    copy->jumpSpeed = jumpSpeed;
    copy->inAirSpeed = inAirSpeed;
    copy->inAirDeceleration = inAirDeceleration;
    copy->rateOfRatioIncrease = rateOfRatioIncrease;
    copy->rateOfAirRatioIncrease = rateOfAirRatioIncrease;
    copy->moveDirection = moveDirection;
    copy->polarity = polarity;
    return copy;
}

behaviorPlayer* behaviorPlayer::Of(entity& e)
{
    auto* bundle = e.Get<behaviorBundle>(ct::behaviorBundle);
    return bundle ? dynamic_cast<behaviorPlayer*>(bundle->GetBehavior(bt_player).get()) : nullptr;
}
