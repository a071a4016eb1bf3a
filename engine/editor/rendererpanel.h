#pragma once
// The panel of "ct_renderer", also drawn for each particle emitter's renderer: the mesh,
// and the passes with their switches, removal, type and shader data.
#include "engine/component/renderer/renderer.h"
#include "engine/editor/propertiesgenerator.h"

#include <string>

class rendererPropertiesGenerator : public objPropertiesGenerator
{
public:
    // DrawRendererProperties with the prefix "Entity ".
    bool Generate(std::shared_ptr<component> c) override;
};

// Draws the renderer's panel, every label but the type combos' starting with `prefix`,
// inside an ID scope of its own. True when the renderer differs from what it was before
// the call; a closed header draws nothing else and changes nothing.
bool DrawRendererProperties(renderer& r, std::string prefix);
