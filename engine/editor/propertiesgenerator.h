#pragma once
// The editing panels' interfaces. A panel draws its widgets with Dear ImGui into the
// window that is current and edits the object in place; there is one shared panel object
// per component type or shading type, so whatever state a panel keeps is shared by every
// entity it is drawn for.
#include "engine/component.h"

#include <memory>
#include <string>

class shaderHandler;

class objPropertiesGenerator
{
public:
    virtual ~objPropertiesGenerator() = default;
    // Draws the panel for the component (of the concrete class the panel is registered
    // for) and edits it; true when this call changed it.
    virtual bool Generate(std::shared_ptr<component> c) = 0;
};

class shaderHandlerPropertiesGenerator
{
public:
    virtual ~shaderHandlerPropertiesGenerator() = default;
    // Draws the widgets of the handler's shader data; `prefix` is the renderer panel's
    // label prefix, the same for every handler of one renderer.
    virtual void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) = 0;
};

// The base of the panels of the entity passes (color, texture, text, screen hue, bloom).
class entitySDPropertiesGenerator : public shaderHandlerPropertiesGenerator
{
};
