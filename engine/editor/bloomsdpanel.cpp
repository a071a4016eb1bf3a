/*
 * Edits the blur and colour extraction settings of a bloom handler in place, and draws nothing for
 * a handler of another class. The pass count is settled first because it decides how many pass
 * records are shown.
 */
#include "engine/editor/bloomsdpanel.h"

#include "engine/editor/combolist.h"
#include "engine/graphics/screenpasshandlers.h"

#include <imgui.h>

#include <algorithm>

void bloomSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler,
                                          const std::string& /*prefix*/)
{
    auto* h = dynamic_cast<blurShaderHandler*>(handler.get());
    if (!h)
        return;
    const int32_t passRecords = static_cast<int32_t>(std::size(h->passes));
    float passes = static_cast<float>(h->numPasses);
    ImGui::DragFloat("Number of Blur Passes", &passes, 1.0f, 1.0f, static_cast<float>(passRecords), "%.0f");
    // ImGui lets a typed value leave the drag's range, so the count is clamped again before it
    // indexes the array. Lowering it hides the later records without resetting them.
    h->numPasses = std::clamp(static_cast<int32_t>(passes), int32_t{1}, passRecords);
    for (int32_t i = 0; i < h->numPasses; ++i)
    {
        blurPassBlock& pass = h->passes[i];
        // The pass number makes each label, and so each ImGui ID, unique: "Strength0",
        // "Strength1".
        const std::string index = std::to_string(i);
        ImGui::DragFloat(("Blur Num Neighbors" + index).c_str(), &pass.numBlurNeighbors, 1.0f, 2.0f, 40.0f,
                         "%.3f");
        ImGui::DragFloat(("Strength" + index).c_str(), &pass.strength, 0.1f, 0.0f, 0.0f, "%.3f");
    }
    // One vector holds two settings: x, y and z are the target colour, w is the intensity edited
    // below.
    vector4& target = h->extraction.minimumColor;
    float rgb[3] = {target.x, target.y, target.z};
    ImGui::ColorEdit3("Target Color", rgb);
    target.x = rgb[0];
    target.y = rgb[1];
    target.z = rgb[2];
    ImGui::DragFloat("Max Distance From Target", &h->extraction.maxDistFromTarget, 0.01f, -2.0f, 2.0f,
                     "%.3f");
    // The flag is stored as a float. Any non-zero value reads as true and is written back as 1.
    bool intensityOnly = h->extraction.usingIntensityOnly != 0.0f;
    ImGui::Checkbox("Using Intensity Only", &intensityOnly);
    h->extraction.usingIntensityOnly = intensityOnly ? 1.0f : 0.0f;
    ImGui::DragFloat("Intensity", &target.w, 0.01f, -1.0f, 1.0f, "%.3f");
    Combo("Blur Weight Distribution", &h->distribution, h->distributionNames);
}
