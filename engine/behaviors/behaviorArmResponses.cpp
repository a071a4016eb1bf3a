/*
 * Reacts to a disc touching a box or a wall by moving the disc's parent link onto what it hit. The
 * two resolve functions sort the pair into disc and target, and the static methods reach the
 * thrower through the disc's old link, so the arm must be looked up before the link is rewritten.
 * A box takes over the disc's pole, while a wall leaves it with the disc.
 */
#include "engine/behaviors/behaviorArm.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/parent/parent.h"
#include "engine/component/transform/transform.h"
#include "engine/entity.h"

namespace
{
// The arm behaviour of the disc's carrier, when the carrier is the arm.
behaviorArm* ArmOf(entity* carrier)
{
    auto* bundle = carrier ? carrier->Get<behaviorBundle>(ct::behaviorBundle) : nullptr;
    return bundle ? dynamic_cast<behaviorArm*>(bundle->GetBehavior(bt_arm).get()) : nullptr;
}

// A disc parked on the arm is hidden and a ghost: whatever it overlaps while the arm
// carries it around must not catch it.
bool IsParked(const parent& link)
{
    return link.relativeToParent && ArmOf(LiveParent(link)) != nullptr;
}

// The thrower learns which of its discs has stuck, so that it can swap them.
void MarkStuck(behaviorArm& arm, int32_t pole)
{
    if (pole == 1)
        arm.posDiscStuck = true;
    else if (pole == -1)
        arm.negDiscStuck = true;
}
} // namespace

void behaviorArm::StickDiscToBox(entity& disc, entity& box)
{
    auto* link = disc.Get<parent>(ct::parent);
    auto* discPhysics = disc.Get<physics>(ct::physics);
    // Contact with the box already holding the disc is ignored: the disc's pole is 0 by then, and
    // a second pass would copy that over the box's charge.
    if (!link || !discPhysics || link->parentName == box.name || IsParked(*link))
        return;
    discPhysics->isStatic = true;
    discPhysics->collider->isGhost = true;
    entity* carrier = LiveParent(*link);
    if (!carrier)
        return;
    rigidBody& discBody = *discPhysics->rigidBody;
    if (behaviorArm* arm = ArmOf(carrier))
    {
        MarkStuck(*arm, discBody.magneticPole);
        // The disc still has its pole here, and both calls need it to tell which disc is the other
        // one. The older disc goes back to the arm and the box takes its charge from the new one.
        if (arm->IsOtherDiscAttached(disc, box))
            arm->KickDiscOut(disc);
    }
    link->parentName = box.name;
    link->parentEntity = &box;
    link->relativeToParent = true;
    link->offset = {0, 0, 0, 0};
    if (rigidBody* boxBody = behaviorparts::Body(box))
    {
        boxBody->magneticPole = discBody.magneticPole;
        boxBody->magnetRange = discBody.magnetRange;
        boxBody->magneticStrength = discBody.magneticStrength * 100.0f;
    }
    // Cleared last, after the mark, the kick and the copy to the box have read it.
    discBody.magneticPole = 0;
}

void behaviorArm::StickDiscToWall(entity& disc, entity& wall)
{
    auto* link = disc.Get<parent>(ct::parent);
    rigidBody* discBody = behaviorparts::Body(disc);
    if (!link || !discBody || link->parentName == wall.name || IsParked(*link))
        return;
    entity* carrier = LiveParent(*link);
    if (!carrier)
        return;
    if (behaviorArm* arm = ArmOf(carrier))
        MarkStuck(*arm, discBody->magneticPole);
    link->parentName = wall.name;
    link->parentEntity = &wall;
    link->relativeToParent = true;
    auto* discPlace = disc.Get<transform>(ct::transform);
    auto* wallPlace = wall.Get<transform>(ct::transform);
    if (discPlace && wallPlace)
    {
        const vector4& d = discPlace->position;
        const vector4& w = wallPlace->position;
        // Keeps the disc at the spot where it hit: a disc at (5, 2) on a wall at (4, 0) gets the
        // offset (1, 2).
        link->offset = {d.x - w.x, d.y - w.y, d.z - w.z, d.w - w.w};
        discPlace->dirty = true;
        wallPlace->dirty = true;
        discBody->rotationalLock = true;
    }
}

void DiscResolveChargeableBox(entity& a, entity& b)
{
    if (a.archetype == "chargeableBox")
        behaviorArm::StickDiscToBox(b, a);
    else
        behaviorArm::StickDiscToBox(a, b);
}

void DiscResolveStickableWall(entity& a, entity& b)
{
    // When the first entity is no wall, the second is taken for one without a test, so only pairs
    // that contain a wall may be passed in.
    if (a.archetype == "stickableWall")
        behaviorArm::StickDiscToWall(b, a);
    else
        behaviorArm::StickDiscToWall(a, b);
}
