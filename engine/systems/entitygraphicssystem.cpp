/*
 * Rebuilds one member vector of render items at each call and returns it by reference, so the
 * caller may append its own items, which the next call throws away.
 */
#include "engine/systems/entitygraphicssystem.h"

#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/shaderhandler.h"

entityGraphicsSystem::entityGraphicsSystem() : graphicsSubsystemInterface({}, {ct::transform, ct::renderer}) {}

std::vector<renderItem>& entityGraphicsSystem::BuildRenderList()
{
    renderItems.clear();
    for (entity* e : GetActiveEntities())
    {
        auto* r = e->Get<renderer>(ct::renderer);
        auto* t = e->Get<transform>(ct::transform);
        if (!r || !t)
            continue;
        for (const auto& [type, handler] : r->shaders)
        {
            if (!handler || !handler->enabled)
                continue;
            if (IsCulled(*t, handler->GetMeshName(), r->meshID))
                continue;

            renderInstance instance;
            instance.transform = *t; // member by member, caches included
            instance.color = handler->color;
            e->instances.clear();
            e->instances.push_back(instance);

            renderItem item;
            item.renderer = r;
            item.handler = handler;
            // A copy, because the entity's instances are cleared and refilled for the next
            // handler, while this item must keep its own colour.
            item.instances = e->instances;
            item.instanceCount = 1;
            // Set on the item's copy alone; the entity's instance keeps the flag it was copied
            // with.
            item.instances.front().transform.dirty = true;
            item.depth = item.instances.front().transform.position.z;
            renderItems.push_back(std::move(item));
        }
    }
    return renderItems;
}
