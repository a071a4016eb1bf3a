#pragma once
// Lists a render item for every enabled pass of every particle emitter of the active
// entities with "ct_transform", "ct_renderer" and "ct_particleEmitters"; a child of the
// graphics system, never ticked. The entity's own renderer is not drawn here, but an
// emitter entity without one has its particles left undrawn.
#include "engine/graphics/renderlist.h"

class particleGraphicsSystem : public graphicsSubsystemInterface
{
public:
    particleGraphicsSystem();

    // For each emitter, in order: an emitter of an entity behind the plane (z below 0) or
    // not in world space has warpable cleared on its passes for good. Then for each pass
    // of its particle renderer in ascending type order, skipped when disabled, when the
    // emitter has no slots, or when every slot is culled: one item with a copy of all
    // the emitter's draw records, of which the first liveCount are drawn, its depth the
    // first record's z.
    std::vector<renderItem>& BuildRenderList() override;

    bool ReceiveMessage(const std::shared_ptr<message>& /*m*/) override { return true; }
};
