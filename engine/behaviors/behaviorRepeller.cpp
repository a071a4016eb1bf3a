#include "engine/behaviors/behaviorRepeller.h"

// Following the player's polarity is not built yet: the bodies below that would hold it
// are empty.

void behaviorRepeller::Init() {}

void behaviorRepeller::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorRepeller::Clone() const
{
    return std::make_shared<behaviorRepeller>(*this);
}
