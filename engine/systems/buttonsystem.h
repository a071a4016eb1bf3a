#pragma once
// Stand-in for the menu buttons: runs while paused and queues every message it receives
// without claiming it. Until the buttons act, the queue is emptied after every tick.
#include "engine/entitysystem.h"

#include <deque>
#include <memory>

class buttonSystem : public entitySystem
{
public:
    buttonSystem();

    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    void PostUpdate() override;

    std::deque<std::shared_ptr<message>> messageQueue;
};
