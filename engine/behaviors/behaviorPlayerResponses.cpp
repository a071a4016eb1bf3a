#include "engine/behaviors/behaviorPlayer.h"

#include "engine/entity.h"

// What the responses do to the player and the thing touched is not built yet: the
// bodies of the role handlers are empty.

void behaviorPlayer::ResolveCheckpoint(entity& /*checkpoint*/, entity& /*player*/) {}

void behaviorPlayer::ResolvePlatform(entity& /*platform*/, entity& /*player*/) {}

void behaviorPlayer::ResolveSpikes(entity& /*spikes*/, entity& /*player*/) {}

void behaviorPlayer::ResolveLevelTrigger(entity& /*trigger*/, entity& /*player*/) {}

void behaviorPlayer::ResolveCollectible(entity& /*collectible*/, entity& /*player*/) {}

void behaviorPlayer::ResolveArmour(entity& /*armour*/, entity& /*player*/) {}

namespace
{
// The roles of a player contact, found from the first entity alone.
struct playerContact
{
    entity& other;
    entity& player;
};

playerContact Roles(entity& a, entity& b)
{
    if (a.archetype == "player")
        return {b, a};
    return {a, b};
}
} // namespace

void PlayerResolveCheckpoint(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolveCheckpoint(c.other, c.player);
}

void PlayerResolvePlatform(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolvePlatform(c.other, c.player);
}

void PlayerResolveSpikes(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolveSpikes(c.other, c.player);
}

void PlayerResolveLevelTrigger(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolveLevelTrigger(c.other, c.player);
}

void AddCollectible(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolveCollectible(c.other, c.player);
}

void PlayerResolveArmour(entity& a, entity& b)
{
    const playerContact c = Roles(a, b);
    behaviorPlayer::ResolveArmour(c.other, c.player);
}
