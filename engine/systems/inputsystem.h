#pragma once
// Stand-in for the input system: no required components, keeps running while paused and
// takes every message (the real one queues key and click messages for its update).
#include "engine/entitysystem.h"

class inputSystem : public entitySystem
{
public:
    inputSystem();

    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
};
