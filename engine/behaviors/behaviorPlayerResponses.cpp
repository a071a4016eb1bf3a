/*
 * Carries out what happens when the player touches a checkpoint, platform, hazard, level trigger,
 * collectible or armour. The free functions at the end take two entities in either order, work out
 * which is the player and pass both to the matching Resolve method. Those methods change the
 * player's behaviour object, whose flags the next update reads, and the touched entity's own
 * components. Contacts may repeat while the entities overlap, so one-time effects need a guard
 * such as activated or alive.
 */
#include "engine/behaviors/behaviorPlayer.h"

#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorparts.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/parent/parent.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/trace.h"

namespace
{
// Null when the entity has no bundle or its behaviour of that type is not a T, so callers need a
// single check.
template <typename T> T* BehaviorOf(entity& e, int32_t type)
{
    auto* bundle = e.Get<behaviorBundle>(ct::behaviorBundle);
    return bundle ? dynamic_cast<T*>(bundle->GetBehavior(type).get()) : nullptr;
}

// The level timer: the first "timer" of the screen in front.
behaviorTimer* LevelTimer()
{
    const std::vector<entity*> timers = FindEntitiesByArchetype("timer");
    return timers.empty() ? nullptr : BehaviorOf<behaviorTimer>(*timers.front(), bt_timer);
}
} // namespace

void behaviorPlayer::ResolveCheckpoint(entity& checkpoint, entity& player)
{
    auto* cp = BehaviorOf<behaviorCheckpoint>(checkpoint, bt_checkpoint);
    // Only the first touch counts. Without this check a player standing in the checkpoint would
    // collect the time bonus again and again.
    if (!cp || cp->activated)
        return;
    if (auto* t = checkpoint.Get<transform>(ct::transform))
    {
        t->dirty = true;
        if (behaviorPlayer* p = Of(player))
        {
            p->respawnPosition.x = t->position.x;
            p->respawnPosition.y = t->position.y;
            // Only the checkpoint's x and y are taken; the depth is fixed at 0 whatever the
            // checkpoint's own z is.
            p->respawnPosition.z = 0.0f;
        }
    }
    cp->Activate();
    if (auto* emitters = checkpoint.Get<particleEmitterBundle>(ct::particleEmitters))
        emitters->RestartEmitters("checkpoint_Fire");
    // The bonus may lift the time above the level's total: 50 of 60 seconds left plus 20 gives 70.
    // The timer's progress bar allows for that.
    if (behaviorTimer* timer = LevelTimer())
        timer->timeLeft += static_cast<float>(timer->bonus);
}

// Decides whether the character stands on the platform and, if so, gives back the ability to jump.
// A platform without a polygon collider leaves standing false, so touching it does not end the
// fall.
void behaviorPlayer::ResolvePlatform(entity& platform, entity& player)
{
    if (auto* s = player.Get<sound>(ct::sound))
        s->SetParameter("event:/sfx/player/footstep", "material",
                        platform.archetype == "WaterPlatform" ? 1.0f : 0.0f);

    auto* platformBody = platform.Get<physics>(ct::physics);
    auto* playerBody = player.Get<physics>(ct::physics);
    auto* platformTransform = platform.Get<transform>(ct::transform);
    auto* playerTransform = player.Get<transform>(ct::transform);
    auto* polygon = platformBody ? dynamic_cast<colliderPolygon*>(platformBody->collider.get()) : nullptr;
    bool standing = false;
    // Only a polygon platform pushes the character out and carries it.
    if (polygon && playerBody && platformTransform && playerTransform)
    {
        // The push-out comes first, so the landing probe works on the transform as the push-out
        // leaves it and not on the overlapping one.
        polygon->PushOutPlayer(*playerTransform, *platformTransform);
        standing = polygon->ProbeLanding(*platformTransform, *playerBody->collider, *playerTransform);
    }

    behaviorPlayer* p = Of(player);
    if (!p)
        return;
    // airborne is true even during plain walking, because each update raises it, so the countdown
    // tells a real fall from a moment without contact. With a landingDelay of 0.5, only more than
    // half a second of counted air time brings the landing animation and sound.
    if (p->airborne && p->landingCountdown < 0.0f)
    {
        p->landingCountdown = p->landingDelay;
        if (standing)
        {
            p->Land();
            p->airTime = 0.0f;
            p->canJump = true;
        }
    }
    else if (standing)
    {
        // A short hop or continued contact: the character is grounded again without the landing
        // animation or sound.
        p->airborne = false;
        p->airTime = 0.0f;
        p->canJump = true;
    }
}

void behaviorPlayer::ResolveSpikes(entity& spikes, entity& player)
{
    behaviorPlayer* p = Of(player);
    // The alive check matters because contact may go on after death: calling Die again would rearm
    // the timers and the respawn would never come.
    if (!p || p->godMode || !p->alive)
        return;
    p->Die();
    if (auto* s = player.Get<sound>(ct::sound))
    {
        // Any archetype other than exactly "Spikes" counts as a fall, so pits can share this
        // response.
        s->SetPlaying(spikes.archetype == "Spikes" ? "event:/sfx/player/player_death_spikes"
                                                   : "event:/sfx/player/player_death_fall",
                      true);
        s->SetPlaying("event:/sfx/player/respawn", false);
    }
}

void behaviorPlayer::ResolveLevelTrigger(entity& trigger, entity& /*player*/)
{
    const auto* table = trigger.Get<collisionTable>(ct::collisionTable);
    if (!table)
        return;
    // The target level's name is read from the trigger's own collision table, so each trigger can
    // lead somewhere else.
    if (auto* manager = systemManager::Instance())
        manager->ChangeLevel(table->level);
}

// Marks the collectible as claimed for the current level and turns the object itself into its HUD
// display by moving it onto the linked icon.
void behaviorPlayer::ResolveCollectible(entity& collectible, entity& player)
{
    auto* bundle = collectible.Get<behaviorBundle>(ct::behaviorBundle);
    if (!bundle)
        return;
    // The platform movement has to go, or it could keep moving the item away from its place in the
    // HUD.
    bundle->RemoveBehavior(bt_movPlatform);
    bundle->SetCurrentBehavior(bt_pickup);
    auto* pickup = dynamic_cast<behaviorPickup*>(bundle->GetBehavior(bt_pickup).get());
    behaviorPlayer* p = Of(player);
    if (!pickup || !p)
        return;
    const int32_t id = pickup->pickupID;

    // Keyed by the level itself: a level set up while paused still has its own entry.
    auto claimed = p->collectiblesClaimed.find(Levels().CurrentLevel());
    if (claimed != p->collectiblesClaimed.end())
    {
        // The cast covers negative numbers with the same check: -1 becomes 4294967295, which is
        // beyond any real count and is traced as invalid.
        if (static_cast<uint32_t>(id) < claimed->second.size())
            claimed->second[static_cast<uint32_t>(id)] = true;
        else
            Trace(0, "Invalid index in AddCollectible in BehaviorPlayer", "BehaviorPlayer");
    }

    auto* link = collectible.Get<parent>(ct::parent);
    entity* icon = link ? LiveParent(*link) : nullptr;
    auto* own = collectible.Get<transform>(ct::transform);
    auto* iconTransform = icon ? icon->Get<transform>(ct::transform) : nullptr;
    if (own && iconTransform)
    {
        // Taking the icon's scale and position along with screen coordinates puts the item exactly
        // over its icon, so it no longer moves with the level. Without a live icon it stays where
        // it was.
        own->scale = iconTransform->scale;
        own->coordSystem = coordinateSystem::Screen;
        own->position = iconTransform->position;
        own->dirty = true;
        iconTransform->dirty = true;
    }

    if (auto* s = collectible.Get<sound>(ct::sound))
    {
        s->SetPlaying("event:/sfx/environment/collection", true);
        s->SetPlaying("event:/sfx/environment/collectable_aura", false);
        s->SetParameter("event:/sfx/environment/collection", "collectables", static_cast<float>(id));
    }
}

void behaviorPlayer::ResolveArmour(entity& armour, entity& player)
{
    if (player.FindComponent(ct::behaviorBundle))
    {
        // This flag is what lets BehaviorUpdate accept the negative polarity.
        if (behaviorPlayer* p = Of(player))
            p->hasArmour = true;
        if (auto* s = armour.Get<sound>(ct::sound))
            s->SetPlaying("event:/sfx/player/armor_collect", true);
    }
    // The armour is moved far away instead of being destroyed, so the entity and its collect sound
    // remain while the player can no longer touch it.
    if (auto* t = armour.Get<transform>(ct::transform))
        t->SetPosition({-1000.0f, -1000.0f, 0.0f, 0.0f});
}

namespace
{
// Every player response finds the roles from the first entity alone: it is the player
// when its archetype is exactly "player", and the second entity is otherwise.
template <void (*Handle)(entity& other, entity& player)> void Answer(entity& a, entity& b)
{
    // Only the first archetype is tested. If neither entity is the player, the second is still
    // passed as one, so handlers must cope with Of returning null.
    if (a.archetype == "player")
        Handle(b, a);
    else
        Handle(a, b);
}
} // namespace

// These wrappers are plain functions of two entities, with the handler fixed at compile time as a
// template argument.
void PlayerResolveCheckpoint(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolveCheckpoint>(a, b);
}

void PlayerResolvePlatform(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolvePlatform>(a, b);
}

void PlayerResolveSpikes(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolveSpikes>(a, b);
}

void PlayerResolveLevelTrigger(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolveLevelTrigger>(a, b);
}

void AddCollectible(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolveCollectible>(a, b);
}

void PlayerResolveArmour(entity& a, entity& b)
{
    Answer<behaviorPlayer::ResolveArmour>(a, b);
}
