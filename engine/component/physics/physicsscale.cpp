/*
 * Checks a loaded entity's scale once its components can be looked up, and only reports: the scale
 * itself is left unchanged.
 */
#include "engine/component/physics/physicsscale.h"

#include "engine/component/physics/physicsjsonread.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"

#include <cmath>

bool CheckPhysicsScale(const entity& e)
{
    const auto* t = e.Get<transform>(ct::transform);
    if (!t || !e.FindComponent(ct::physics))
        return true;
    // NaN fails the comparisons and infinity fails isfinite. A sprite mirrored with scale (-1, 1)
    // is therefore reported, as is (0, 1).
    const bool positive = t->scale.x > 0.0f && t->scale.y > 0.0f && std::isfinite(t->scale.x) &&
                          std::isfinite(t->scale.y);
    if (!positive)
        physicsjson::Report(e.name, "a physics body needs a positive scale, but its scale is (" +
                                        std::to_string(t->scale.x) + ", " + std::to_string(t->scale.y) +
                                        "); it will not collide correctly");
    return positive;
}
