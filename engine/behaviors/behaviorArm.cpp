#include "engine/behaviors/behaviorArm.h"

// The arm's aiming and throwing are not built yet: the bodies below that would hold them
// are empty.

void behaviorArm::Init() {}

void behaviorArm::BehaviorUpdate(float /*dt*/) {}

bool behaviorArm::ReceiveMessages()
{
    return false;
}

std::shared_ptr<behavior> behaviorArm::Clone() const
{
    return std::make_shared<behaviorArm>(*this);
}
