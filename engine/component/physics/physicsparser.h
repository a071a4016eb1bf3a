#pragma once
// The "ct_physics" object: {"ct_rigidBody", "ct_colliderCircle" or "ct_colliderPolygon",
// "isStatic"}, and the nested "ct_rigidBody" object.
#include "engine/component/physics/rigidbody.h"
#include "engine/objectparser.h"

#include <memory>

// A body from a "ct_rigidBody" object; absent members take the defaults. The rate of
// spin is stored as "angularVeloctiy" (that spelling is what files hold). The mass
// properties are not read: the physics component computes them.
std::shared_ptr<rigidBody> ReadRigidBody(const rapidjson::Value& object);

// Adds "velocity" and "force" (x and y only), "angularVeloctiy", "restitution",
// "staticFriction", "dynamicFriction", "magneticStrength", "magneticPole" ("+" or "-",
// left out when neutral), "density", "rotationalLock", "xLock", "yLock" and "magnetRange"
// to `object`, in that order.
void WriteRigidBody(const rigidBody& body, rapidjson::Document& document, rapidjson::Value& object);

class physicsParser : public objectParser
{
public:
    // Reads "ct_rigidBody", then "ct_colliderCircle", then "ct_colliderPolygon" (which
    // wins when both are present), then "isStatic", and builds the component. An object
    // with neither collider is reported and gets the unit-square polygon.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Writes "ct_rigidBody", the member of the collider's kind, then "isStatic".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
