#pragma once
// Stand-in for the render list of entity renderers, a child of the graphics system.
#include "engine/entitysystem.h"

class entityGraphicsSystem : public entitySystem
{
public:
    entityGraphicsSystem();
};
