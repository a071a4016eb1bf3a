/*
 * Cloning goes through the copy constructor, so a copy keeps its number.
 */
#include "engine/behaviors/behaviorPickup.h"

std::shared_ptr<behavior> behaviorPickup::Clone() const
{
    return std::make_shared<behaviorPickup>(*this);
}
