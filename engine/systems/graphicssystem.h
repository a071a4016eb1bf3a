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
    // Rebuilds what depends on the window size after a resize; the stand-in owns no
    // buffers, so it only re-reads the window's sizes, as the real resize does first.
    void ResizeBuffers();

    entityGraphicsSystem* entityGraphics = nullptr;
    particleGraphicsSystem* particleGraphics = nullptr;
};
