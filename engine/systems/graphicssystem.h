#pragma once
// Stand-in for the graphics frame, registered as "Graphics System": every entity, ticked
// at the display's refresh rate with a variable step, running while paused. Each tick
// counts as a drawn frame, so the main loop presents it.
#include "engine/entitysystem.h"

class entityGraphicsSystem;
class particleGraphicsSystem;

class graphicsSystem : public entitySystem
{
public:
    graphicsSystem();

    void Update() override;
    void PostUpdate() override;

    entityGraphicsSystem* entityGraphics = nullptr;
    particleGraphicsSystem* particleGraphics = nullptr;
};
