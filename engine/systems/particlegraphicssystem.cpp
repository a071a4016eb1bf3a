/*
 * Turns the particles of active entities into render items, one per emitter and visible shader
 * pass. BuildRenderList clears the renderItems list, refills it and returns it by reference, so a
 * result lasts only until the next call. Each item copies the emitter's instances but points to
 * the emitter's own renderer, so the emitter must outlive the item.
 */
#include "engine/systems/particlegraphicssystem.h"

#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/graphics/camera.h"

particleGraphicsSystem::particleGraphicsSystem()
    : graphicsSubsystemInterface({}, {ct::transform, ct::renderer, ct::particleEmitters})
{
}

std::vector<renderItem>& particleGraphicsSystem::BuildRenderList()
{
    ClearRenderItems();
    for (entity* e : GetActiveEntities())
    {
        const auto* T = e->Get<transform>(ct::transform);
        auto* bundle = e->Get<particleEmitterBundle>(ct::particleEmitters);
        if (!T || !bundle)
            continue;
        for (particleEmitter& E : bundle->emitters)
        {
            renderer& R = E.settings.particleRender;
            if (T->position.z < 0.0f || T->coordSystem != coordinateSystem::World)
                for (auto& [type, H] : R.shaders)
                    if (H)
                        H->warpable = false;

            for (auto& [type, H] : R.shaders)
            {
                // Skipping empty instances here also keeps the front() calls below valid.
                if (!H || E.instances.empty() || !H->enabled)
                    continue;
                // One slot in view keeps the whole emitter: if the third of 50 is the first
                // visible, three are tested and all 50 are copied.
                bool visible = false;
                for (renderInstance& record : E.instances)
                    if (!IsCulled(record.transform, H->GetMeshName(), R.meshID))
                    {
                        visible = true;
                        break;
                    }
                if (!visible)
                    continue;

                renderItem item;
                item.renderer = &R;
                item.handler = H;
                item.instances = E.instances;
                item.instanceCount = E.liveCount;
                // The flag is set on the item's copy, so the emitter's own record is unchanged.
                item.instances.front().transform.dirty = true;
                item.depth = item.instances.front().transform.position.z;
                renderItems.push_back(std::move(item));
            }
        }
    }
    return renderItems;
}
