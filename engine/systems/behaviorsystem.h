#pragma once
// The behaviour system, the game system's second child: once per game step it answers
// every contact the physics system announced with the response the two entities'
// collision tables name, then runs the current behaviour of every entity that carries a
// behaviour bundle (its messages, then its update).
#include "engine/entitysystem.h"

#include <memory>
#include <vector>

class behaviorSystem : public entitySystem
{
public:
    behaviorSystem();

    // Answers the contacts queued since the last step, even when no entity has a bundle,
    // so that a message never outlives the entities it names.
    void Update() override;
    // The contacts first (none are left after the first entity of a step), then the
    // current behaviour's ReceiveMessages and BehaviorUpdate.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
    // Queues CollisionDetected (handled); ignores every other type.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    // The level's entities are about to go: contacts about them are dropped unanswered.
    void UnloadSpace(int space) override;
    // Init for the current behaviour; a player (1) or arm (4) current behaviour also
    // gets a new empty mailbox, and the entity's membership is refreshed so that the
    // mailbox system starts filling it.
    void SetupEntity(entity* e) override;

    // Answers and empties the queue in arrival order: the first entity's table is asked
    // for the second's name, then the other way round; the response found runs with the
    // entities in the message's order. Entities without a collision table answer nothing.
    void ProcessCollisions();

    // First in, first out. A vector, emptied whole after each pass, keeps its storage, so
    // that a steady game allocates nothing here.
    std::vector<std::shared_ptr<message>> collisionQueue;
};
