/*
 * Resolves each child's parent by name at setup, then copies the parent's position plus an offset
 * to the child on every update. SetupEntity stores the link in parentEntity, and UpdateEntity
 * relies on it until the parent is gone. A child without a link is left where it is.
 */
#include "engine/systems/parentingsystem.h"

#include "engine/component/parent/parent.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/levelloader.h"

parentingSystem::parentingSystem() : entitySystem({}, {ct::parent, ct::transform}) {}

void parentingSystem::SetupEntity(entity* e)
{
    auto* p = e ? e->Get<parent>(ct::parent) : nullptr;
    if (!p)
        return;
    switch (CurrentManagerState())
    {
    case managerState::Start:
        p->parentEntity = FindEntityByName(p->parentName, 1);
        break;
    case managerState::Loading:
        p->parentEntity = FindEntityByName(p->parentName, 0);
        break;
    default:
        break;
    }
}

void parentingSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    const auto link = b.find(ct::parent);
    const auto place = b.find(ct::transform);
    if (link == b.end() || place == b.end())
        return;
    auto* p = dynamic_cast<parent*>(link->second.get());
    auto* child = dynamic_cast<transform*>(place->second.get());
    if (!p || !child || !p->relativeToParent || !p->parentEntity)
        return;
    // From here on the parent is reached only through this result, because parentEntity may still
    // point to a deleted entity.
    entity* followed = LiveParent(*p);
    if (!followed)
    {
        // The entity was deleted behind the link's back; the name stays for saving.
        p->parentEntity = nullptr;
        return;
    }
    const auto* anchor = followed->Get<transform>(ct::transform);
    if (!anchor)
        return;
    // A parent at (100, 50) with offset (8, -4) puts the child at (108, 46). In a chain, a child
    // updated before its own parent uses the position that parent had before this update.
    child->SetPosition(
        vector4{anchor->position.x + p->offset.x, anchor->position.y + p->offset.y, 0.0f, 0.0f});
}
