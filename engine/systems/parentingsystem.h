#pragma once
// Stand-in for the parenting system: children ("ct_parent", "ct_transform") every loop
// iteration, paused with the game, so children do not follow during a pause.
#include "engine/entitysystem.h"

class parentingSystem : public entitySystem
{
public:
    parentingSystem();
};
