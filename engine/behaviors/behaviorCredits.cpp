#include "engine/behaviors/behaviorCredits.h"

// The credits timeline is not built yet: the bodies below that would hold it are empty.

void behaviorCredits::Init() {}

void behaviorCredits::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorCredits::Clone() const
{
    return std::make_shared<behaviorCredits>();
}
