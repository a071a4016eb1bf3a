/*
 * Edits a magnet handler's ring offsets and warp settings in place, below the common widgets; the
 * strength belongs to the handler itself, the other warp values to its pixel block.
 */
#include "engine/editor/magnetsdpanel.h"

#include "engine/editor/shaderdatacommon.h"
#include "engine/graphics/magnethandlers.h"

#include <imgui.h>

void magneticEffectSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler,
                                                   const std::string& prefix)
{
    // The cast comes before the common widgets, so a handler of another class draws nothing at
    // all.
    auto* h = dynamic_cast<MagStrVectorfieldShaderHandler*>(handler.get());
    if (!h)
        return;
    DrawShaderDataCommon(handler, prefix);
    DragXY(prefix + "Inner Offset", h->innerOffset, 0.1f);
    DragXY(prefix + "Outer Offset", h->outerOffset, 0.1f);
    // Equal limits of 0 and 0 leave the drag unbounded, here and below, so negative values can be
    // entered.
    ImGui::DragFloat((prefix + "Warp Strength").c_str(), &h->warpStrength, 0.025f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat((prefix + "Warp Frequency").c_str(), &h->pixelBlock.warpFrequency, 0.05f, 0.0f, 0.0f,
                     "%.3f");
    ImGui::DragFloat((prefix + "Warp Offset").c_str(), &h->pixelBlock.warpOffset, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat((prefix + "Warp Offset Speed").c_str(), &h->pixelBlock.warpSpeed, 0.05f, 0.0f, 0.0f,
                     "%.3f");
    ImGui::Text("Other Warp Parameters That Affect\nall warp effects can be found in\n edit -> Global Shader "
                "Parameters");
}
