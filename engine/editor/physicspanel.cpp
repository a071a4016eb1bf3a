/*
 * Edits a physics component in place: first its rigid body, then its collider, then the static
 * switch. Derived data is brought up to date while the headers are open, whether or not a value
 * changed: mass from density, and the shape's placement from its model transform. Changing the
 * collider's kind does not convert the old one but puts a new collider in its place.
 */
#include "engine/editor/physicspanel.h"

#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/editor/transformpanel.h"

#include <imgui.h>

namespace
{
// The default limits of 0 and 0 mean no limits; the friction rows pass 0 to 1.
void Row(const char* label, float* value, float speed, float minimum = 0.0f, float maximum = 0.0f)
{
    ImGui::Text("%s", label);
    ImGui::DragFloat(label, value, speed, minimum, maximum, "%.3f");
}

void Flag(const char* text, const char* label, bool* value)
{
    ImGui::Text("%s", text);
    ImGui::Checkbox(label, value);
}

// The derived placement of the shape follows its model transform after an edit.
void RefreshShape(collider& c)
{
    shape& s = c.GetShape();
    if (auto* p = dynamic_cast<polygon*>(&s))
        p->UpdateWorldVertices();
    else if (auto* circ = dynamic_cast<circle*>(&s))
    {
        circ->RefreshFromModel();
        circ->modelTransform.dirty = true;
    }
}
} // namespace

void DrawRigidBodyProperties(const std::shared_ptr<rigidBody>& body)
{
    if (!body || !ImGui::CollapsingHeader("Rigid Body"))
        return;
    ImGui::Text("Velocity:");
    ImGui::DragFloat("Velocity-x", &body->velocity.x, 0.25f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Velocity-y", &body->velocity.y, 0.25f, 0.0f, 0.0f, "%.3f");
    ImGui::Text("Force:");
    ImGui::DragFloat("Force-x", &body->force.x, 0.25f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Force-y", &body->force.y, 0.25f, 0.0f, 0.0f, "%.3f");
    Row("Angular Velocity:", &body->angularVelocity, 0.25f);
    Row("Density:", &body->density, 0.25f);

    if (body->density != 0.0f)
    {
        // Runs on each frame, edited or not, so it also covers a collider swapped since the last
        // one.
        if (body->owner && body->owner->collider)
            body->owner->collider->ComputeMass();
    }
    else
    {
        // The owner's static flag is set again on each frame drawn with zero density, and raising
        // the density later does not clear it here.
        body->MakeImmovable();
        if (body->owner)
            body->owner->isStatic = true;
    }

    Row("Static Friction:", &body->staticFriction, 0.001f, 0.0f, 1.0f);
    Row("Dynamic Friction:", &body->dynamicFriction, 0.001f, 0.0f, 1.0f);
    ImGui::Text("Bouncy-ness:");
    ImGui::SliderFloat("Bouncy-ness:", &body->restitution, 0.0f, 1.0f);
    Row("Magnetic Strength:", &body->magneticStrength, 0.25f);
    Row("Magnetic Range:", &body->magnetRange, 0.25f);

    const char* const poles[] = {"-", "neutral", "+"};
    // Maps the pole to a combo index: negative is 0, positive is 2, anything else is 1 for
    // neutral.
    int pole = body->magneticPole == magneticPoleValue::Negative   ? 0
               : body->magneticPole == magneticPoleValue::Positive ? 2
                                                                   : 1;
    ImGui::Combo("Polarity", &pole, poles, 3);
    // The way back: index 0, 1 or 2 is stored as -1, 0 or 1, so choosing "+" stores 1.
    body->magneticPole = pole - 1;

    Flag("Rotational Lock:", "Rotational Lock:", &body->rotationalLock);
    Flag("X Direction Lock:", "X Direction Lock:", &body->xLock);
    Flag("Y Direction Lock:", "Y Direction Lock:", &body->yLock);
}

bool DrawColliderProperties(std::shared_ptr<collider>& c)
{
    if (!c || !ImGui::CollapsingHeader("Collider"))
        return false;
    const char* const kinds[] = {"circle", "square"};
    int kind = c->colliderType;
    ImGui::Combo("ColliderType", &kind, kinds, 2);
    if (kind == c->colliderType)
    {
        Flag("Is Ghost:", "Is Ghost:", &c->isGhost);
        Flag("Is Interactable with Particles:", "Is Interactable:", &c->isInteractableParts);
        ImGui::Text("Collider Transform ");
        transformPropertiesGenerator().GenerateLabeled(c->GetShape().modelTransform, "Collider Transform ");
        RefreshShape(*c);
        // Edited flags or an edited transform are not reported; true means only that the pointer
        // was replaced.
        return false;
    }
    std::shared_ptr<collider> replacement;
    if (kind == colliderKind::Polygon)
        replacement = std::make_shared<colliderPolygon>();
    else
        replacement = std::make_shared<colliderCircle>();
    if (c->owner)
        replacement->owner = c->owner;
    c = replacement;
    return true;
}

bool physicsPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* body = dynamic_cast<physics*>(c.get());
    if (!body || !ImGui::CollapsingHeader("Physics"))
        return false;
    DrawRigidBodyProperties(body->rigidBody);
    // Works on a copy of the pointer, so the old collider stays alive during the call and the
    // component's own pointer changes only when a replacement was made.
    std::shared_ptr<collider> shown = body->collider;
    if (DrawColliderProperties(shown))
        body->collider = shown;
    ImGui::Checkbox("Set Static:", &body->isStatic);
    return false;
}
