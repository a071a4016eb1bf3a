/*
 * Turns mouse input into aiming and throwing two magnetic discs. Init finds the discs and the
 * player and parks the discs; messages then arm the throw while a button is held, and each update
 * places the indicator, which also stores the aim that ThrowDisc pushes along. A disc's parent
 * link and its body's pole carry its state between here and the collision responses: HideDisc ties
 * the link to the arm, ThrowDisc loosens it without cutting it, and a response moves it to a box
 * or wall. The stuck flags raised there are what SwapDiscs waits for.
 */
#include "engine/behaviors/behaviorArm.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/component/parent/parent.h"
#include "engine/component/transform/transform.h"
#include "engine/entitylists.h"
#include "engine/graphics/camera.h"
#include "engine/input/inputflags.h"
#include "engine/levelloader.h"
#include "engine/message.h"
#include "engine/trace.h"
#include "engine/windowglobals.h"

#include <cmath>

namespace
{
constexpr int64_t cSwapKey = 'I';
constexpr float cQuarterTurn = 1.5707964f;
// The share of the arm's force a throw gives the disc.
constexpr float cThrowShare = 0.9f;

// The level's entities are in space 0 while the level is set up, and the loading screen
// is the visible space then: the partners are looked up where they live.
constexpr int cLevelSpace = 0;

void ShowRenderer(entity* e, bool visible)
{
    if (!e)
        return;
    if (auto* r = e->Get<renderer>(ct::renderer))
        r->SetAllShadersEnabled(visible);
}

// The live carrier of a disc, or null.
entity* Carrier(const parent& link)
{
    return LiveParent(link);
}

// (3, 4, 0, 0) has length 5 and becomes (0.6, 0.8, 0, 0). A zero vector is returned as it is,
// since dividing by its length would fill it with NaN.
vector4 Normalised(const vector4& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length, v.w / length};
}
} // namespace

void behaviorArm::Init()
{
    ChangeAlpha(false);
    posDisc = FindEntityByArchetype("posDisc", cLevelSpace);
    negDisc = FindEntityByArchetype("negDisc", cLevelSpace);
    player = FindEntityByArchetype("player", cLevelSpace);
    // Both discs must exist before either is parked: with one missing, the other keeps the state
    // the level gave it.
    if (posDisc && negDisc)
    {
        HideDisc(*negDisc);
        HideDisc(*posDisc);
    }
    else
    {
        Trace(0, "One of the discs could not be found.", "BehaviorArm");
    }
}

void behaviorArm::BehaviorUpdate(float /*dt*/)
{
    // Parked discs are static only by their flag: their mass stays, so the step would
    // still pull them down. Their motion is dropped every step, so that nothing gathers
    // while the parenting keeps putting them back on their carrier.
    for (entity* disc : {posDisc, negDisc})
    {
        if (!disc)
            continue;
        const auto* link = disc->Get<parent>(ct::parent);
        rigidBody* body = behaviorparts::Body(*disc);
        if (link && link->relativeToParent && body)
        {
            body->velocity = {0, 0, 0, 0};
            body->force = {0, 0, 0, 0};
        }
    }

    if ((leftMouseHeld || rightMouseHeld) && player)
    {
        if (auto* t = player->Get<transform>(ct::transform))
        {
            t->dirty = true;
            vector4 screen = mousePosition;
            ShowIndicator(screen, t->position);
        }
    }
    // Tested before the releases, so a middle click in the same step as a release cancels that
    // throw. The next held-button message arms it again.
    if (middleClickPressed)
        throwArmed = false;
    if (leftClickReleased && throwArmed && negDisc)
    {
        ThrowDisc(*negDisc, -1);
        negDiscStuck = false;
        // At most one disc leaves per step: with both buttons released together, the left one
        // wins.
        return;
    }
    if (rightClickReleased && throwArmed && posDisc)
    {
        ThrowDisc(*posDisc, 1);
        posDiscStuck = false;
    }
}

bool behaviorArm::ReceiveMessages()
{
    return DrainMailbox(
        [this](const message& m)
        {
            switch (m.type)
            {
            case messageType::KeyDown:
                if (static_cast<const messageKeyDown&>(m).keyCode == cSwapKey)
                    SwapDiscs();
                break;
            case messageType::MouseHeld:
                throwArmed = true;
                break;
            case messageType::MouseHoldEnd:
                ChangeAlpha(false);
                break;
            default:
                break;
            }
        });
}

std::shared_ptr<behavior> behaviorArm::Clone() const
{
    return std::make_shared<behaviorArm>(*this);
}

void behaviorArm::ShowIndicator(vector4& screenPoint, const vector4& playerPosition)
{
    const vector4 w = ScreenToWorld(screenPoint, vector4{0, 0, 0, 0});
    const float a = std::atan2(w.y - playerPosition.y, w.x - playerPosition.x);
    if (auto* t = owner ? owner->Get<transform>(ct::transform) : nullptr)
    {
        // With the player at (1, 1), radius 2 and the cursor at world (1, 5), a is a quarter turn,
        // the arm lands on (1, 3), its rotation is 0 and the aim is (0, 1).
        t->SetPosition({playerPosition.x + radius * std::cos(a), playerPosition.y + radius * std::sin(a),
                        playerPosition.z, playerPosition.w});
        t->rotation = a - cQuarterTurn;
        const vector4& p = t->position;
        aimDirection = Normalised(
            {p.x - playerPosition.x, p.y - playerPosition.y, p.z - playerPosition.z, p.w - playerPosition.w});
    }
    ChangeAlpha(true);
}

void behaviorArm::ChangeAlpha(bool visible)
{
    ShowRenderer(owner, visible);
}

void behaviorArm::ThrowDisc(entity& disc, int pole)
{
    auto* link = disc.Get<parent>(ct::parent);
    entity* carrier = nullptr;
    if (link)
    {
        // Only the relative flag is dropped. The link still names the arm during the flight, which
        // is how the collision responses find the thrower.
        link->relativeToParent = false;
        carrier = Carrier(*link);
        if (carrier && carrier->archetype != "arm")
        {
            // The box or wall the disc leaves loses the charge the disc gave it.
            if (rigidBody* left = behaviorparts::Body(*carrier))
                left->magneticPole = 0;
            // A disc called back from a box or wall is relinked to the arm first, so the flight
            // starts at the arm and the next hit is reported there.
            if (owner)
            {
                link->parentName = owner->name;
                link->parentEntity = owner;
                carrier = owner;
            }
        }
    }
    if (carrier)
    {
        auto* from = carrier->Get<transform>(ct::transform);
        auto* t = disc.Get<transform>(ct::transform);
        if (from && t)
        {
            from->dirty = true;
            t->SetPosition(from->position);
        }
    }
    if (auto* p = disc.Get<physics>(ct::physics))
    {
        rigidBody& body = *p->rigidBody;
        // Old planar speed is cleared so that it does not carry into the throw. With force 150 the
        // push is 135, so an aim of (0.6, 0.8) adds about 81 and 108.
        body.velocity.x = 0;
        body.velocity.y = 0;
        body.angularVelocity = 0;
        const float push = force * cThrowShare;
        body.force.x += push * aimDirection.x;
        body.force.y += push * aimDirection.y;
        body.force.z += push * aimDirection.z;
        body.force.w += push * aimDirection.w;
        // From here on the throw undoes what parking or sticking set. The pole must be back before
        // the next hit, because a box copies it from the disc.
        p->isStatic = false;
        p->collider->isGhost = false;
        body.magneticPole = pole;
        body.rotationalLock = false;
    }
    ShowRenderer(&disc, true);
}

void behaviorArm::HideDisc(entity& disc)
{
    if (auto* link = disc.Get<parent>(ct::parent))
    {
        link->parentName = owner ? owner->name : std::string();
        link->parentEntity = owner;
        link->relativeToParent = true;
    }
    ShowRenderer(&disc, false);
    if (auto* p = disc.Get<physics>(ct::physics))
    {
        p->rigidBody->magneticPole = 0;
        p->collider->isGhost = true;
        p->isStatic = true;
    }
}

void behaviorArm::KickDiscOut(entity& disc)
{
    const rigidBody* body = behaviorparts::Body(disc);
    if (!body)
        return;
    // Any pole but 1 selects posDisc, so this must run while the disc still has its charge: a
    // positive disc already reset to 0 would park itself.
    entity* other = body->magneticPole == 1 ? negDisc : posDisc;
    if (other)
        HideDisc(*other);
}

bool behaviorArm::IsOtherDiscAttached(entity& disc, entity& carrier) const
{
    const rigidBody* body = behaviorparts::Body(disc);
    if (!body)
        return false;
    const entity* other = body->magneticPole == 1 ? negDisc : posDisc;
    const auto* link = other ? other->Get<parent>(ct::parent) : nullptr;
    return link && link->parentName == carrier.name;
}

void behaviorArm::SwapDiscs()
{
    if (!posDiscStuck || !negDiscStuck || !posDisc || !negDisc)
        return;
    auto* pos = posDisc->Get<parent>(ct::parent);
    auto* neg = negDisc->Get<parent>(ct::parent);
    if (!pos || !neg)
        return;
    // Entity, name and offset travel together, since the offset is measured from that carrier. The
    // charging below has to follow the swap, because it looks up each link's new parent.
    std::swap(pos->parentEntity, neg->parentEntity);
    std::swap(pos->parentName, neg->parentName);
    std::swap(pos->offset, neg->offset);
    const auto charge = [](parent& link, int32_t pole)
    {
        entity* box = LiveParent(link);
        if (!box || box->archetype != "chargeableBox")
            return;
        if (rigidBody* body = behaviorparts::Body(*box))
            body->magneticPole = pole;
    };
    charge(*pos, 1);
    charge(*neg, -1);
}
