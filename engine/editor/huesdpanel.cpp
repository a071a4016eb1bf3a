/*
 * Edits the colour and hue blend mode of a screen hue handler in place; a handler that fails the
 * cast draws nothing.
 */
#include "engine/editor/huesdpanel.h"

#include "engine/editor/shaderdatacommon.h"
#include "engine/graphics/screenpasshandlers.h"

void postProcHueSDPropGen::Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix)
{
    auto* h = dynamic_cast<screenSpaceHueBlending*>(handler.get());
    if (!h)
        return;
    const std::string n = TypeLabel(*h);
    DrawColor4(prefix + "Color" + n, h->color);
    DrawHueBlendMode(h->hueBlendID, prefix + "Hue Blend Mode" + n);
}
