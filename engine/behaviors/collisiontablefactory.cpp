#include "engine/behaviors/collisiontablefactory.h"

namespace
{
void PendingResponse(entity&, entity&) {}
} // namespace

collisionTableFactory::collisionTableFactory()
{
    const collisionResponse r = PendingResponse;
    Register("player", {{"checkpoint", r}, {"platform", r}, {"movingPlatform", r}, {"collectible", r},
                        {"BlueArmour", r}});
    Register("spikes", {{"player", r}});
    Register("checkpoint", {{"player", r}});
    Register("platform", {{"player", r}});
    Register("moving platform", {{"player", r}});
    Register("level trigger", {{"player", r}});
    Register("discs", {{"chargeableBox", r}, {"stickableWall", r}});
    Register("chargeableBox", {{"posDisc", r}, {"negDisc", r}});
    Register("stickableWall", {{"posDisc", r}, {"negDisc", r}});
    Register("collectible", {{"player", r}});
    Register("negativeArmour", {{"player", r}});
}

std::vector<std::string> collisionTableFactory::GetTableNames() const
{
    std::vector<std::string> names;
    names.reserve(registry.size());
    for (const auto& entry : registry)
        names.push_back(entry.first);
    return names;
}
