/*
 * Gives each clone its own frame list and event name.
 */
#include "engine/component/animationsfx/animationsfx.h"

std::shared_ptr<component> animationSfx::Clone() const
{
    return std::make_shared<animationSfx>(*this);
}
