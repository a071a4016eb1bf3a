#pragma once
// Lists a render item for every enabled, visible pass of every active entity that has a
// transform and a renderer; a child of the graphics system, never ticked.
#include "engine/graphics/renderlist.h"

class entityGraphicsSystem : public graphicsSubsystemInterface
{
public:
    entityGraphicsSystem();

    // For each active entity, for each handler in ascending type order: skipped when
    // disabled or culled (which may rebuild the transform's world matrix); otherwise one
    // item holding a copy of the transform coloured with the handler's colour, count 1,
    // its depth the position's z. The entity's own instances are left holding the last
    // such instance.
    std::vector<renderItem>& BuildRenderList() override;

    bool ReceiveMessage(const std::shared_ptr<message>& /*m*/) override { return false; }
};
