#pragma once
// Stand-in for the behaviour system, the game system's second child: it gives the player
// and the arm their mailboxes at set-up and queues collision messages. Until collision
// responses exist, the queue is emptied after every tick so that it never grows.
#include "engine/entitysystem.h"

#include <deque>
#include <memory>

class behaviorSystem : public entitySystem
{
public:
    behaviorSystem();

    // Queues CollisionDetected (handled); ignores every other type.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    void PostUpdate() override;
    // A player (1) or arm (4) current behaviour gets a new empty mailbox, and the entity's
    // membership is refreshed so that the mailbox system starts filling it.
    void SetupEntity(entity* e) override;

    std::deque<std::shared_ptr<message>> collisionQueue;
};
