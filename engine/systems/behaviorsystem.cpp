#include "engine/systems/behaviorsystem.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/systemmanager.h"

namespace
{
constexpr int playerBehavior = 1;
constexpr int armBehavior = 4;
} // namespace

behaviorSystem::behaviorSystem() : entitySystem({}, {ct::behaviorBundle}) {}

bool behaviorSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    if (!m || m->type != messageType::CollisionDetected)
        return false;
    collisionQueue.push_back(m);
    return true;
}

void behaviorSystem::PostUpdate()
{
    collisionQueue.clear();
}

void behaviorSystem::SetupEntity(entity* e)
{
    const auto* bundle = e ? e->Get<behaviorBundle>(ct::behaviorBundle) : nullptr;
    if (!bundle || (bundle->currentType != playerBehavior && bundle->currentType != armBehavior))
        return;
    e->SetComponent(ct::mailbox, std::make_shared<mailbox>());
    if (auto* manager = systemManager::Instance())
        manager->UpdateEntityMembership(e);
}
