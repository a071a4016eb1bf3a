/*
 * Converts between the "ct_physics" JSON object and a physics component. Parse reads the body and
 * the collider separately, replaces what is unusable with defaults, and hands both to the physics
 * constructor, which links them and computes the mass properties. Write goes the other way and
 * stores only the settings, so mass and inertia have to be derived again on the next load.
 * Problems in the data are reported and never stop the load: Parse returns a component for every
 * input.
 */
#include "engine/component/physics/physicsparser.h"

#include "engine/component/physics/colliderparser.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/physicsjsonread.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"

#include <string>

namespace
{
const char* const cBodyWhere = "ct_rigidBody";
const char* const cPhysicsWhere = "ct_physics";

// Any text other than "+" or "-" counts as neutral and is not reported.
int32_t PoleFromText(const std::string& text)
{
    if (text == "+")
        return magneticPoleValue::Positive;
    if (text == "-")
        return magneticPoleValue::Negative;
    return magneticPoleValue::Neutral;
}

// The step takes square roots of friction products, so a negative friction cannot stand.
void KeepFrictionNonNegative(float& friction, const char* name)
{
    // A plain comparison is enough, because ReadFloat has already kept NaN and infinity out. A
    // friction of -0.5 is reported and becomes 0, while 0 itself passes unreported.
    if (friction < 0.0f)
    {
        physicsjson::Report(cBodyWhere, std::string("\"") + name + "\" is negative; 0 is used");
        friction = 0.0f;
    }
}
} // namespace

std::shared_ptr<rigidBody> ReadRigidBody(const rapidjson::Value& object)
{
    // Starts from the default body, so each read below needs to touch only what the file gives; an
    // absent "density" stays 1 and an absent friction stays 0.002.
    auto body = std::make_shared<rigidBody>();
    physicsjson::ReadVector(object, "velocity", body->velocity, cBodyWhere);
    physicsjson::ReadVector(object, "force", body->force, cBodyWhere);
    physicsjson::ReadFloat(object, "angularVeloctiy", body->angularVelocity, cBodyWhere);
    physicsjson::ReadFloat(object, "restitution", body->restitution, cBodyWhere);
    physicsjson::ReadFloat(object, "staticFriction", body->staticFriction, cBodyWhere);
    physicsjson::ReadFloat(object, "dynamicFriction", body->dynamicFriction, cBodyWhere);
    physicsjson::ReadFloat(object, "magneticStrength", body->magneticStrength, cBodyWhere);
    physicsjson::ReadFloat(object, "density", body->density, cBodyWhere);
    std::string pole;
    // Assigned only when a string was read; otherwise the empty `pole` would go through
    // PoleFromText and overwrite the body's own default.
    if (physicsjson::ReadString(object, "magneticPole", pole, cBodyWhere))
        body->magneticPole = PoleFromText(pole);
    physicsjson::ReadBool(object, "rotationalLock", body->rotationalLock, cBodyWhere);
    physicsjson::ReadBool(object, "xLock", body->xLock, cBodyWhere);
    physicsjson::ReadBool(object, "yLock", body->yLock, cBodyWhere);
    physicsjson::ReadFloat(object, "magnetRange", body->magnetRange, cBodyWhere);

    // The range checks come after the reads, so they see the values that will really be used,
    // defaults included.
    KeepFrictionNonNegative(body->staticFriction, "staticFriction");
    KeepFrictionNonNegative(body->dynamicFriction, "dynamicFriction");
    // Unlike friction, a negative density is reported but left as it was read.
    if (body->density < 0.0f)
        physicsjson::Report(cBodyWhere, "\"density\" is negative; the body will not move");
    return body;
}

void WriteRigidBody(const rigidBody& body, rapidjson::Document& document, rapidjson::Value& object)
{
    // The values built here end up inside the document's tree, so they must use the document's own
    // allocator; `object` has to belong to the same document.
    auto& alloc = document.GetAllocator();
    // Only x and y are stored, so z and w come back as 0 when the file is read.
    rapidjson::Value velocity = jsonwrite::Vector4(body.velocity, alloc, 2);
    jsonwrite::AddValue(object, "velocity", velocity, alloc);
    rapidjson::Value force = jsonwrite::Vector4(body.force, alloc, 2);
    jsonwrite::AddValue(object, "force", force, alloc);
    jsonwrite::AddFloat(object, "angularVeloctiy", body.angularVelocity, alloc);
    jsonwrite::AddFloat(object, "restitution", body.restitution, alloc);
    jsonwrite::AddFloat(object, "staticFriction", body.staticFriction, alloc);
    jsonwrite::AddFloat(object, "dynamicFriction", body.dynamicFriction, alloc);
    jsonwrite::AddFloat(object, "magneticStrength", body.magneticStrength, alloc);
    // A neutral pole is left out, which reads back as neutral because that is the default of a new
    // body.
    if (body.magneticPole == magneticPoleValue::Negative)
        jsonwrite::AddString(object, "magneticPole", "-", alloc);
    else if (body.magneticPole == magneticPoleValue::Positive)
        jsonwrite::AddString(object, "magneticPole", "+", alloc);
    jsonwrite::AddFloat(object, "density", body.density, alloc);
    jsonwrite::AddBool(object, "rotationalLock", body.rotationalLock, alloc);
    jsonwrite::AddBool(object, "xLock", body.xLock, alloc);
    jsonwrite::AddBool(object, "yLock", body.yLock, alloc);
    jsonwrite::AddFloat(object, "magnetRange", body.magnetRange, alloc);
}

std::shared_ptr<component> physicsParser::Parse(const rapidjson::Value& value)
{
    if (!value.IsObject())
    {
        physicsjson::Report(cPhysicsWhere, "the value is not an object; a default body is used");
        return std::make_shared<physics>();
    }

    // Stays null when the member is absent or no object; the physics constructor then supplies the
    // default body.
    std::shared_ptr<rigidBody> body;
    if (const rapidjson::Value* member = jsonread::Member(value, "ct_rigidBody"))
    {
        if (member->IsObject())
            body = ReadRigidBody(*member);
        else
            physicsjson::Report(cPhysicsWhere, "\"ct_rigidBody\" is not an object; a default body is used");
    }

    std::shared_ptr<collider> shapeHolder;
    if (const rapidjson::Value* member = jsonread::Member(value, "ct_colliderCircle"))
    {
        if (member->IsObject())
            shapeHolder = ReadColliderCircle(*member);
        else
            physicsjson::Report(cPhysicsWhere, "\"ct_colliderCircle\" is not an object");
    }
    // Read after the circle so that a usable polygon replaces it. A "ct_colliderPolygon" that is
    // not an object is only reported, and a circle already read stays in use.
    if (const rapidjson::Value* member = jsonread::Member(value, "ct_colliderPolygon"))
    {
        if (member->IsObject())
            shapeHolder = ReadColliderPolygon(*member);
        else
            physicsjson::Report(cPhysicsWhere, "\"ct_colliderPolygon\" is not an object");
    }
    // Reached with null when neither member was an object, so a wrong-typed collider gives two
    // reports: one for the member and one for the fallback.
    if (!shapeHolder)
    {
        physicsjson::Report(cPhysicsWhere, "no usable \"ct_colliderCircle\" or \"ct_colliderPolygon\"; the unit "
                                           "square is used");
        shapeHolder = std::make_shared<colliderPolygon>();
    }

    bool isStatic = false;
    physicsjson::ReadBool(value, "isStatic", isStatic, cPhysicsWhere);
    // The shape and the body must be complete by now, since the constructor computes the mass from
    // them. Both pointers are moved and must not be used afterwards.
    return std::make_shared<physics>(std::move(shapeHolder), std::move(body), isStatic);
}

void physicsParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* p = dynamic_cast<const physics*>(c.get());
    // The result is added as a member of the document, so the document must already be an object;
    // otherwise nothing is written.
    if (!p || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value object(rapidjson::kObjectType);

    // Added even when there is no body to describe: the empty object reads back as a body with
    // default values.
    rapidjson::Value body(rapidjson::kObjectType);
    if (p->rigidBody)
        WriteRigidBody(*p->rigidBody, document, body);
    jsonwrite::AddValue(object, "ct_rigidBody", body, alloc);

    // The kind and the real class must agree before a shape is written. If they do not, the
    // collider member is left out and Parse will fall back to the unit square.
    if (p->collider && p->collider->GetColliderType() == colliderKind::Circle)
    {
        if (const auto* circleCollider = dynamic_cast<const colliderCircle*>(p->collider.get()))
        {
            rapidjson::Value shapeObject(rapidjson::kObjectType);
            WriteColliderCircle(*circleCollider, document, shapeObject);
            jsonwrite::AddValue(object, "ct_colliderCircle", shapeObject, alloc);
        }
    }
    else if (p->collider && p->collider->GetColliderType() == colliderKind::Polygon)
    {
        if (const auto* polygonCollider = dynamic_cast<const colliderPolygon*>(p->collider.get()))
        {
            rapidjson::Value shapeObject(rapidjson::kObjectType);
            WriteColliderPolygon(*polygonCollider, document, shapeObject);
            jsonwrite::AddValue(object, "ct_colliderPolygon", shapeObject, alloc);
        }
    }

    jsonwrite::AddBool(object, "isStatic", p->isStatic, alloc);
    jsonwrite::AddValue(document, ct::physics, object, alloc);
}
