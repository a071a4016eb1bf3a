/*
 * Answers collisions and drives entity behaviours. Contacts arrive through ReceiveMessage, wait in
 * collisionQueue and are answered by ProcessCollisions, which runs before the current behaviour's
 * messages and update, so a behaviour sees the results of this step's contacts. SetupEntity
 * initialises the current behaviour before the entity's first update.
 */
#include "engine/systems/behaviorsystem.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/systemmanager.h"
#include "engine/systems/collisionmessage.h"

behaviorSystem::behaviorSystem() : entitySystem({}, {ct::behaviorBundle}) {}

void behaviorSystem::Update()
{
    ProcessCollisions();
}

void behaviorSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    ProcessCollisions();
    auto it = b.find(ct::behaviorBundle);
    const auto* bundle = it == b.end() ? nullptr : dynamic_cast<const behaviorBundle*>(it->second.get());
    if (!bundle)
        return;
    // The local shared pointer keeps the behaviour alive through both calls, even if one of them
    // alters the bundle.
    const std::shared_ptr<behavior> current = bundle->GetBehavior(bundle->currentBehavior);
    if (!current)
        return;
    current->ReceiveMessages();
    current->BehaviorUpdate(DeltaSeconds());
}

bool behaviorSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    if (!m || m->type != messageType::CollisionDetected)
        return false;
    collisionQueue.push_back(m);
    return true;
}

// Queued contacts hold plain entity pointers, so they must go before the entities of space 0 are
// deleted; unloading an overlay keeps them.
void behaviorSystem::UnloadSpace(int space)
{
    if (space == 0)
        collisionQueue.clear();
}

void behaviorSystem::ProcessCollisions()
{
    // By index: a response may queue further contacts (answered in this pass) or empty
    // the queue (which ends it). Nothing of the message is read once its response runs,
    // so the queue's own hold on it is enough.
    for (size_t i = 0; i < collisionQueue.size(); ++i)
    {
        const auto* contact = dynamic_cast<const messageCollisionDetected*>(collisionQueue[i].get());
        if (!contact || !contact->entityA || !contact->entityB)
            continue;
        entity& a = *contact->entityA;
        entity& b = *contact->entityB;
        // Both tables are required, because each lookup needs the other table's name.
        const auto* tableA = a.Get<collisionTable>(ct::collisionTable);
        const auto* tableB = tableA ? b.Get<collisionTable>(ct::collisionTable) : nullptr;
        if (!tableB)
            continue;
        // The second table is asked only when the first names no response, so at most one response
        // runs per contact, and a contact neither table knows is passed over.
        collisionResponse response = tableA->GetResponse(tableB->name);
        if (!response)
            response = tableB->GetResponse(tableA->name);
        if (response)
            response(a, b);
    }
    collisionQueue.clear();
}

void behaviorSystem::SetupEntity(entity* e)
{
    const auto* bundle = e ? e->Get<behaviorBundle>(ct::behaviorBundle) : nullptr;
    if (!bundle || bundle->currentBehavior == bt_none)
        return;
    // Copied because Init may change currentBehavior; the mailbox test below must judge the
    // behaviour that was initialised.
    const int32_t current = bundle->currentBehavior;
    if (const std::shared_ptr<behavior> b = bundle->GetBehavior(current))
        b->Init();
    if (current != bt_player && current != bt_arm)
        return;
    // The mailbox has to be in place before the membership is refreshed, as that test looks at the
    // entity's components.
    e->SetComponent(ct::mailbox, std::make_shared<mailbox>());
    if (auto* manager = systemManager::Instance())
        manager->UpdateEntityMembership(e);
}
