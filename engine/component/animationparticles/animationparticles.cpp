/*
 * Copies the component by value and finds frames by linear search; an empty list matches no frame.
 */
#include "engine/component/animationparticles/animationparticles.h"

#include <algorithm>

std::shared_ptr<component> animationParticles::Clone() const
{
    return std::make_shared<animationParticles>(*this);
}

bool animationParticles::Lists(int32_t frame) const
{
    return std::find(framesList.begin(), framesList.end(), frame) != framesList.end();
}
