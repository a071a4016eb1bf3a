#pragma once
// Outlines an entity's collider in white lines, for seeing collision shapes over the scene.
#include "engine/graphics/debugdrawmessages.h"

class physicsDebugDraw : public objectDebugDraw
{
public:
    // Only while switches["ct_physics"] is true (an absent entry is added as false):
    // one line per polygon edge, or 100 lines around a circle at its contact radius, all
    // placed by the entity transform `t`. `c` is the entity's "ct_physics" component.
    std::vector<std::shared_ptr<messageDraw>> BuildDrawMessages(const std::shared_ptr<::transform>& t,
                                                                const std::shared_ptr<component>& c,
                                                                std::map<std::string, bool>& switches) override;
};
