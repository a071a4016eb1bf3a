#pragma once
// The "ct_physics" component: makes an entity a body of the simulation. It owns the rigid
// body and the collider and links both back to itself; the mass properties are computed
// here, once, when the component is built.
#include "engine/component.h"
#include "engine/component/physics/collider.h"
#include "engine/component/physics/rigidbody.h"

#include <memory>

class physics : public component
{
public:
    std::shared_ptr<::collider> collider;   // never null after construction
    std::shared_ptr<::rigidBody> rigidBody; // never null after construction
    bool isStatic = false;

    // A default body with the unit-square polygon collider.
    physics();

    // Links both parts to this component and computes the mass properties from the
    // collider's shape and the body's density. A static body then gets zero mass,
    // inertia, angular velocity and density (so it is immovable). A missing collider
    // becomes the unit square, a missing body the default one.
    physics(std::shared_ptr<::collider> collider_, std::shared_ptr<::rigidBody> rigidBody_, bool isStatic_);

    // The parts are owned through back-pointers; copies are made only by Clone.
    physics(const physics&) = delete;
    physics& operator=(const physics&) = delete;

    // New copies of both parts, built again by the constructor (so the mass properties
    // are recomputed and a static clone is zeroed again).
    std::shared_ptr<component> Clone() const override;

    // Neither part ever compares equal, so a physics component always differs.
    bool Differs(const component& other) const override;

    const std::shared_ptr<::rigidBody>& GetRigidBody() const { return rigidBody; }
};
