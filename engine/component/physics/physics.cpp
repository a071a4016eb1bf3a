/*
 * Ties one collider and one rigid body together, replacing null arguments with defaults, and
 * copies and compares them as a unit with the static flag.
 */
#include "engine/component/physics/physics.h"

#include "engine/component/physics/colliderpolygon.h"

physics::physics() : physics(nullptr, nullptr, false) {}

physics::physics(std::shared_ptr<::collider> collider_, std::shared_ptr<::rigidBody> rigidBody_,
                 bool isStatic_)
    : collider(collider_ ? std::move(collider_) : std::make_shared<colliderPolygon>()),
      rigidBody(rigidBody_ ? std::move(rigidBody_) : std::make_shared<::rigidBody>())
{
    rigidBody->owner = this;
    // The owner must be set before Init, or the mass computation finds no body and does nothing.
    // MakeImmovable comes last, after Init has written the masses.
    collider->owner = this;
    collider->Init();
    isStatic = isStatic_;
    if (isStatic)
        rigidBody->MakeImmovable();
}

std::shared_ptr<component> physics::Clone() const
{
    auto colliderCopy = std::dynamic_pointer_cast<::collider>(collider->Clone());
    auto bodyCopy = std::dynamic_pointer_cast<::rigidBody>(rigidBody->Clone());
    // The constructor points both copies' owner at the new component and computes the mass afresh.
    return std::make_shared<physics>(std::move(colliderCopy), std::move(bodyCopy), isStatic);
}

bool physics::Differs(const component& other) const
{
    const auto* o = dynamic_cast<const physics*>(&other);
    if (!o)
        return true;
    if (collider->Differs(*o->collider))
        return true;
    if (rigidBody->Differs(*o->rigidBody))
        return true;
    return isStatic != o->isStatic;
}
