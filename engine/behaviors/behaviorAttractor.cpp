#include "engine/behaviors/behaviorAttractor.h"

// Following the player's polarity is not built yet: the bodies below that would hold it
// are empty.

void behaviorAttractor::Init() {}

void behaviorAttractor::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorAttractor::Clone() const
{
    return std::make_shared<behaviorAttractor>(*this);
}
