#include "engine/systems/graphicssystem.h"

#include "engine/globals.h"
#include "engine/mainwindow.h"
#include "engine/systems/entitygraphicssystem.h"
#include "engine/systems/particlegraphicssystem.h"
#include "engine/windowglobals.h"

graphicsSystem::graphicsSystem()
{
    pausable = false;
    SetRate(GraphicsRateForFrequency(DisplayFrequency()));
    // Added after the rate so that they keep none: they only build render lists on request.
    entityGraphics = AddChild(std::make_unique<entityGraphicsSystem>());
    particleGraphics = AddChild(std::make_unique<particleGraphicsSystem>());
}

void graphicsSystem::Update()
{
    graphicsUpdated = true;
}

void graphicsSystem::PostUpdate()
{
    frameRendered = true;
}

void graphicsSystem::ResizeBuffers()
{
    UpdateWindowMetrics();
}
