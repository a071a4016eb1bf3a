#pragma once
// Sends draw messages for the components whose debug drawing is switched on: every entity
// with a transform, every loop iteration, paused with the game. Nothing sets the switches
// yet, so by default it sends nothing.
#include "engine/entitysystem.h"
#include "engine/graphics/debugdrawfactory.h"

#include <map>
#include <string>

class debugDrawSystem : public entitySystem
{
public:
    // "ct_transform" and "ct_physics" drawers.
    debugDrawSystem();

    // For each active entity with a "ct_transform": for each of its component keys that
    // the switches hold (whatever the value) and a drawer handles, that drawer's messages
    // are broadcast in order.
    void Update() override;

    std::map<std::string, bool> switches;
    debugDrawFactory drawers;
};
