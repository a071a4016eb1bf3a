/*
 * Draws the tuning widgets of each behaviour type and registers every drawing function under its
 * type number. A caller looks an editor up in the registry and hands it a behaviour; the editor
 * casts it to the concrete class, draws, and writes the values back in the same call. A null
 * pointer or a behaviour of another class makes a casting editor return false before it draws
 * anything. Editors that report changes compare the values after the widgets with those taken
 * before them. The camera and tutorial image editors apply their edits but always return false.
 */
#include "engine/editor/behavioreditors.h"

#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorMovablePlatform.h"
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorTutorial_Image.h"
#include "engine/behaviors/behaviortype.h"
#include "engine/editor/shaderdatacommon.h"

#include <imgui.h>

namespace
{
// Equal limits of 0 tell ImGui not to clamp, so a caller that needs a range has to enforce it
// after the call.
void Drag(const char* label, float& value)
{
    ImGui::DragFloat(label, &value, 1.0f, 0.0f, 0.0f, "%.3f");
}

// A whole count shown as a float; truncated toward zero, and never below 0, since the
// counts are unsigned.
bool DragCount(const char* label, uint32_t& value)
{
    float shown = static_cast<float>(value);
    ImGui::DragFloat(label, &shown, 1.0f, 0.0f, 0.0f, "%.0f");
    // Going through int64_t keeps the conversion defined for values above the 32-bit range, and
    // testing for a positive value first keeps negatives out of the unsigned result: 2.9 gives 2
    // and -3 gives 0.
    const auto next = static_cast<uint32_t>(shown > 0.0f ? static_cast<int64_t>(shown) : 0);
    const bool changed = next != value;
    value = next;
    return changed;
}

// Gives the editors without values one common answer, false. A null heading skips the first line,
// as the credits editor needs.
bool NothingToEdit(const char* heading, const char* note)
{
    if (heading)
        ImGui::Text("%s", heading);
    ImGui::Text("%s", note);
    return false;
}
} // namespace

bool EditPlayerBehavior(const std::shared_ptr<behavior>& b)
{
    auto* p = dynamic_cast<behaviorPlayer*>(b.get());
    if (!p)
        return false;
    // The whole behaviour is copied before the widgets, because they write directly into its
    // fields.
    const behaviorPlayer before = *p;
    ImGui::Text("Player Behavior\n");
    Drag("Movement Speed", p->moveSpeed);
    Drag("Jump Speed", p->jumpSpeed);
    Drag("In-Air Speed", p->inAirSpeed);
    Drag("In-Air Deceleration", p->inAirDeceleration);
    Drag("Initial Movement Acceleration", p->rateOfRatioIncrease);
    Drag("Initial In-Air Acceleration", p->rateOfAirRatioIncrease);
    Drag("Minimum Ghosting Speed", p->minimumGhostingSpeed);
    // Six speeds and rates decide the result; the ghosting speed is edited in place without being
    // counted.
    return p->moveSpeed != before.moveSpeed || p->jumpSpeed != before.jumpSpeed ||
           p->inAirSpeed != before.inAirSpeed || p->inAirDeceleration != before.inAirDeceleration ||
           p->rateOfRatioIncrease != before.rateOfRatioIncrease ||
           p->rateOfAirRatioIncrease != before.rateOfAirRatioIncrease;
}

bool EditMovingPlatformBehavior(const std::shared_ptr<behavior>& b)
{
    auto* p = dynamic_cast<behaviorMovablePlatform*>(b.get());
    if (!p)
        return false;
    const behaviorMovablePlatform before = *p;
    ImGui::Text("Moving Platform Behavior\n");
    // Values and labels are paired by position, so both arrays must be extended together and in
    // the same order.
    float* values[] = {&p->platformSpeed, &p->posXRange, &p->negXRange, &p->posYRange, &p->negYRange};
    const char* labels[] = {"Platform Speed:", "Positive X Range:", "Negative X Range:", "Positive Y Range:",
                            "Negative Y Range:"};
    for (size_t i = 0; i < std::size(values); ++i)
    {
        Drag(labels[i], *values[i]);
        // The ranges are distances from the start position and Drag sets no lower limit, so a
        // negative entry becomes 0 here, before the limits below are derived from it.
        if (*values[i] < 0.0f)
            *values[i] = 0.0f;
    }
    ImGui::Checkbox("Initially Move Right Horizontally or Up Vertically", &p->isMovingRight);
    ImGui::Checkbox("Moves Horizontally", &p->movesHorizontally);
    // The limits are derived values and are recomputed on every call, so they follow the ranges at
    // once. With a start x of 100, a positive range of 50 and a negative range of 20, the platform
    // gets maxX 150 and minX 80.
    p->maxX = p->startPosition.x + p->posXRange;
    p->minX = p->startPosition.x - p->negXRange;
    p->maxY = p->startPosition.y + p->posYRange;
    p->minY = p->startPosition.y - p->negYRange;
    return p->platformSpeed != before.platformSpeed || p->posXRange != before.posXRange ||
           p->negXRange != before.negXRange || p->posYRange != before.posYRange ||
           p->negYRange != before.negYRange || p->isMovingRight != before.isMovingRight ||
           p->movesHorizontally != before.movesHorizontally;
}

bool EditCheckpointBehavior(const std::shared_ptr<behavior>&)
{
    return NothingToEdit("Checkpoint Behavior\n",
                         "There are no parameters to change for a checkpoint's behavior.");
}

bool EditArmBehavior(const std::shared_ptr<behavior>& b)
{
    auto* a = dynamic_cast<behaviorArm*>(b.get());
    if (!a)
        return false;
    const float radius = a->radius;
    const float force = a->force;
    ImGui::Text("Arm Behavior");
    // The radius is dragged in a copy so that zero or a negative value never reaches the
    // behaviour: a radius of 5 dragged to -1 stays 5. The throw force has no such limit and is
    // edited directly.
    float dragged = a->radius;
    Drag("Throwing indicator radius:", dragged);
    if (dragged > 0.0f)
        a->radius = dragged;
    Drag("Disc throw force", a->force);
    return a->radius != radius || a->force != force;
}

bool EditAttractorBehavior(const std::shared_ptr<behavior>&)
{
    return NothingToEdit("Attractor Behavior",
                         "There are no parameters to change for an attractor's behavior.");
}

bool EditRepellerBehavior(const std::shared_ptr<behavior>&)
{
    return NothingToEdit("Repeller Behavior", "There are no parameters to change for a repeller's behavior.");
}

bool EditTimerBehavior(const std::shared_ptr<behavior>& b)
{
    auto* t = dynamic_cast<behaviorTimer*>(b.get());
    if (!t)
        return false;
    ImGui::Text("Timer Behavior");
    // Each count is drawn in its own statement before the results are combined; calling DragCount
    // inside the || expression would skip the later widgets once one had changed.
    const bool minutes = DragCount("Min", t->min);
    const bool seconds = DragCount("Sec", t->sec);
    const bool bonus = DragCount("Bonus", t->bonus);
    return minutes || seconds || bonus;
}

bool EditCollectibleBehavior(const std::shared_ptr<behavior>& b)
{
    auto* p = dynamic_cast<behaviorPickup*>(b.get());
    if (!p)
        return false;
    ImGui::Text("Collectible Behavior");
    // The signed number is edited as a float and truncated toward zero, so 3.7 becomes 3. Unlike
    // the timer's counts it may go below 0.
    float shown = static_cast<float>(p->pickupID);
    ImGui::DragFloat("Collectible Order Number", &shown, 1.0f, 0.0f, 0.0f, "%.0f");
    const int32_t id = static_cast<int32_t>(shown);
    const bool changed = id != p->pickupID;
    p->pickupID = id;
    return changed;
}

// Writes every value in place and returns false even after an edit, so a caller cannot learn of
// camera changes from the result.
bool EditCameraBehavior(const std::shared_ptr<behavior>& b)
{
    auto* c = dynamic_cast<behaviorCamera*>(b.get());
    if (!c)
        return false;
    ImGui::Text("Camera Behavior");
    Drag("Running Distance From Player", c->distRunning);
    // DragFloat2 needs two adjacent floats, so the vector passes through an array and is copied
    // back whether or not it was dragged.
    float falling[2] = {c->distFalling.x, c->distFalling.y};
    ImGui::DragFloat2("Falling or raising Distance From Player", falling, 1.0f, 0.0f, 0.0f, "%.3f");
    c->distFalling.x = falling[0];
    c->distFalling.y = falling[1];
    Drag("Velocity to trigger falling or raising speed trigger", c->yVelocityTrigger);
    Drag("Idle Distance From Player", c->distanceIdle);
    Drag("Time to move to point running", c->timeToGetToDistRunning);
    Drag("Time to move to point falling or rising", c->timeToDistFalling);
    Drag("Time to move to point idle", c->timeToDistlIdle);
    return false;
}

// Picture 0 is the game-pad image and picture 1 the keyboard and mouse image; the select and
// preview buttons must agree on these numbers. The result is false even after a pick.
bool EditTutorialImageBehavior(const std::shared_ptr<behavior>& b)
{
    auto* t = dynamic_cast<behaviorTutorial_Image*>(b.get());
    if (!t)
        return false;
    ImGui::Text("Tutorial Image Behavior");
    // A cancelled pick leaves the picture's name as it was.
    if (const auto chosen = TextureSelectButton("Select Game-Pad Image"))
        t->SetImage(0, *chosen);
    if (const auto chosen = TextureSelectButton("Select Keyboard MouseImage"))
        t->SetImage(1, *chosen);
    if (ImGui::Button("Preview Game-Pad Image"))
        t->ShowImage(0);
    if (ImGui::Button("Preview Keyboard Mouse Image"))
        t->ShowImage(1);
    return false;
}

bool EditCreditsBehavior(const std::shared_ptr<behavior>&)
{
    return NothingToEdit(nullptr, "There is nothing to change for the credits behavior.");
}

// A behaviour type has an editor only if it is registered here. GenerateBehaviorProperties passes
// over a type that the lookup does not find, so its values would not appear in the panel.
behaviorsFactory::behaviorsFactory()
{
    Register(bt_player, EditPlayerBehavior);
    Register(bt_movPlatform, EditMovingPlatformBehavior);
    Register(bt_checkpoint, EditCheckpointBehavior);
    Register(bt_arm, EditArmBehavior);
    Register(bt_attractor, EditAttractorBehavior);
    Register(bt_repeller, EditRepellerBehavior);
    Register(bt_timer, EditTimerBehavior);
    Register(bt_pickup, EditCollectibleBehavior);
    Register(bt_camera, EditCameraBehavior);
    Register(bt_tutorialimage, EditTutorialImageBehavior);
    Register(bt_credits, EditCreditsBehavior);
}
