/*
 * Reaches the body through the owning component instead of storing it.
 */
#include "engine/component/physics/collider.h"

#include "engine/component/physics/physics.h"

rigidBody* collider::OwnerBody() const
{
    return owner ? owner->rigidBody.get() : nullptr;
}
