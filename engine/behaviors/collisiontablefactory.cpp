/*
 * Builds, for each table name, the map from the other entity's table name to the function that
 * answers the collision. Several pairs are entered from both sides with the same function, as with
 * player and checkpoint, so such a function can be reached through either entity's table.
 */
#include "engine/behaviors/collisiontablefactory.h"

#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorPlayer.h"

collisionTableFactory::collisionTableFactory()
{
    Register("player", {{"checkpoint", PlayerResolveCheckpoint},
                        {"platform", PlayerResolvePlatform},
                        {"movingPlatform", PlayerResolvePlatform},
                        {"collectible", AddCollectible},
                        {"BlueArmour", PlayerResolveArmour}});
    // The player's table has no "spikes" entry, so this pair is answered from this side alone.
    Register("spikes", {{"player", PlayerResolveSpikes}});
    Register("checkpoint", {{"player", PlayerResolveCheckpoint}});
    Register("platform", {{"player", PlayerResolvePlatform}});
    // The name with a space is a table of its own, distinct from the "movingPlatform" key in the
    // player's table.
    Register("moving platform", {{"player", PlayerResolvePlatform}});
    Register("level trigger", {{"player", PlayerResolveLevelTrigger}});
    Register("discs",
             {{"chargeableBox", DiscResolveChargeableBox}, {"stickableWall", DiscResolveStickableWall}});
    Register("chargeableBox", {{"posDisc", DiscResolveChargeableBox}, {"negDisc", DiscResolveChargeableBox}});
    Register("stickableWall", {{"posDisc", DiscResolveStickableWall}, {"negDisc", DiscResolveStickableWall}});
    Register("collectible", {{"player", AddCollectible}});
    Register("negativeArmour", {{"player", PlayerResolveArmour}});
}

std::vector<std::string> collisionTableFactory::GetTableNames() const
{
    std::vector<std::string> names;
    names.reserve(registry.size());
    // The order of the names is the registry's own; nothing is sorted here.
    for (const auto& entry : registry)
        names.push_back(entry.first);
    return names;
}
