#include "engine/behaviors/behaviorCheckpoint.h"

// The checkpoint's reactions are not built yet: the bodies below that would hold them
// are empty.

void behaviorCheckpoint::Init() {}

void behaviorCheckpoint::Activate() {}

std::shared_ptr<behavior> behaviorCheckpoint::Clone() const
{
    return std::make_shared<behaviorCheckpoint>(*this);
}
