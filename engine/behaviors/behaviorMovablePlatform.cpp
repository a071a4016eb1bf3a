#include "engine/behaviors/behaviorMovablePlatform.h"

// The platform's motion is not built yet: the bodies below that would hold it are empty.

void behaviorMovablePlatform::Init() {}

void behaviorMovablePlatform::BehaviorUpdate(float /*dt*/) {}

void behaviorMovablePlatform::Stop() {}

std::shared_ptr<behavior> behaviorMovablePlatform::Clone() const
{
    return std::make_shared<behaviorMovablePlatform>(*this);
}
