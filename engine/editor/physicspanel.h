#pragma once
// The body panel: the rigid body's motion, surface and magnet settings, the collider's
// kind, flags and model transform, and the static switch. Physics edits are never
// reported as changes, so they alone push no undo step.
#include "engine/component/physics/collider.h"
#include "engine/component/physics/rigidbody.h"
#include "engine/editor/propertiesgenerator.h"

#include <memory>

class physicsPropertiesGenerator : public objPropertiesGenerator
{
public:
    // Always false. A component without a body or a collider shows what it has.
    bool Generate(std::shared_ptr<component> c) override;
};

// The rigid body's widgets under "Rigid Body". While open, a non-zero density has the
// owner's collider recompute the mass properties every frame; a zero density makes the
// body immovable and its owner static.
void DrawRigidBodyProperties(const std::shared_ptr<rigidBody>& body);

// The collider's widgets under "Collider". Choosing the other kind puts a fresh collider
// of that kind (default shape, no flags, the same owner) into `c`: true then.
bool DrawColliderProperties(std::shared_ptr<collider>& c);
