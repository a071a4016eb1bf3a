#pragma once
// The frame's draw records: one renderItem per pass of every visible thing, built each
// frame by the graphics system's child systems and then split into the pass lists and
// sorted. The children are members of the spaces like any system, but the system
// manager never ticks them: the frame asks them for their items.
#include "engine/component/transform/transform.h"
#include "engine/entitysystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class renderer;
class shaderHandler;

// One draw of one shader handler.
struct renderItem
{
    // The renderer the handler belongs to; not owned, valid during the frame.
    ::renderer* renderer = nullptr;
    std::shared_ptr<shaderHandler> handler;
    // A copy of the records to draw.
    std::vector<renderInstance> instances;
    // How many of `instances` to draw, from the first.
    int32_t instanceCount = 0;
    // z of the first instance's position; a sort key.
    float depth = 0.0f;
};

// A child of the graphics system that lists render items for its members.
class graphicsSubsystemInterface : public entitySystem
{
public:
    using entitySystem::entitySystem;

    // Empties renderItems, fills it for this frame and returns it (the child keeps it).
    virtual std::vector<renderItem>& BuildRenderList() = 0;

    void ClearRenderItems() { renderItems.clear(); }

    std::vector<renderItem> renderItems;
};
