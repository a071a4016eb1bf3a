/*
 * Turns the component keys of the active entities into draw messages: a key must be in the
 * switches and have a drawer, and whatever that drawer builds goes out through the system manager.
 */
#include "engine/systems/debugdrawsystem.h"

#include "engine/component/physics/physicsdebugdraw.h"
#include "engine/componentkeys.h"
#include "engine/graphics/transformdebugdraw.h"
#include "engine/systemmanager.h"

debugDrawSystem::debugDrawSystem()
{
    acceptAll = true;
    drawers.Register(ct::transform, new transformDebugDraw());
    drawers.Register(ct::physics, new physicsDebugDraw());
}

void debugDrawSystem::Update()
{
    for (entity* e : GetActiveEntities())
    {
        auto t = std::dynamic_pointer_cast<transform>(e->GetComponent(ct::transform));
        if (!t)
            continue;
        for (const std::string& key : e->GetComponentTypes())
        {
            // Presence is what counts: a key stored with false still passes, and the drawer gets
            // the whole map.
            if (switches.find(key) == switches.end())
                continue;
            objectDebugDraw* const* drawer = drawers.Find(key);
            if (!drawer || !*drawer)
                continue;
            for (const std::shared_ptr<messageDraw>& m :
                 (*drawer)->BuildDrawMessages(t, e->GetComponent(key), switches))
                systemManager::BroadcastMessage(m);
        }
    }
}
