/*
 * Draws the ImGui widgets that several shader-data panels share: a value is read from the handler,
 * edited by the widget and written back in the same frame. Labels double as ImGui ids, so the
 * prefix and the type number keep passes of different types apart. The entity variant adds its
 * blend combo after the common widgets, and the image button uses its own ImGui id to collect an
 * answer that arrives in a later frame.
 */
#include "engine/editor/shaderdatacommon.h"

#include "engine/editor/combolist.h"
#include "engine/editor/registrynames.h"
#include "engine/editor/texturepicker.h"
#include "engine/graphics/blendstatefactory.h"

#include <imgui.h>

std::string TypeLabel(const shaderHandler& h)
{
    return std::to_string(static_cast<int32_t>(h.shadingType));
}

void DrawColor4(const std::string& label, vector4& color)
{
    // The colour edit takes one display mode at a time; the others are on its options
    // menu and behind the colour square.
    float rgba[4] = {color.x, color.y, color.z, color.w};
    ImGui::ColorEdit4(label.c_str(), rgba, ImGuiColorEditFlags_DisplayRGB);
    color = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void DrawShaderDataCommon(const std::shared_ptr<shaderHandler>& h, const std::string& prefix)
{
    const std::string n = TypeLabel(*h);
    DrawColor4(prefix + "Color" + n, h->color);

    float drawOrder = static_cast<float>(h->drawOrder);
    // Equal limits of 0 mean no clamping in ImGui, so negative orders can be entered.
    ImGui::DragFloat((prefix + "Draw Order" + n).c_str(), &drawOrder, 1.0f, 0.0f, 0.0f, "%.0f");
    h->drawOrder = static_cast<int32_t>(drawOrder);

    bool flag = h->warpable;
    if (ImGui::Checkbox((prefix + "Warpable" + n).c_str(), &flag))
        h->warpable = flag;
    ImGui::SameLine();
    flag = h->bloomable;
    if (ImGui::Checkbox((prefix + "Bloomable" + n).c_str(), &flag))
        h->bloomable = flag;
    flag = h->treatedAsTransparent;
    if (ImGui::Checkbox((prefix + "Treated As Transparent" + n).c_str(), &flag))
        h->treatedAsTransparent = flag;
}

void DrawEntityShaderDataProperties(const std::shared_ptr<shaderHandler>& h, const std::string& prefix)
{
    DrawShaderDataCommon(h, prefix);
    auto* entityPass = dynamic_cast<entityShaderHandler*>(h.get());
    if (!entityPass || h->shadingType == ShadingType::TextureWarp)
        return;
    const std::vector<std::string> names = ListBlendStateNames();
    int index = IndexOf(names, entityPass->blendStateID);
    // An unknown name gets the index one past the end, 5 for a list of 5. While the combo leaves
    // it there, the range test below fails and the stored name survives.
    if (index < 0)
        index = static_cast<int>(names.size());
    Combo((prefix + "Blending Mode" + TypeLabel(*h)).c_str(), &index, names);
    if (index >= 0 && index < static_cast<int>(names.size()))
        entityPass->blendStateID = names[static_cast<size_t>(index)];
}

void DrawHueBlendMode(std::string& hueBlendID, const std::string& label)
{
    const std::vector<std::string> names = blendStateFactory.hueBlendModeNames;
    int index = IndexOf(names, hueBlendID);
    // Here an unknown name falls back to index 0, and the write below needs no pick, so drawing
    // the combo is enough to replace it. With an empty list the range test fails and the old name
    // stays.
    if (index < 0)
        index = 0;
    Combo(label.c_str(), &index, names);
    if (index >= 0 && index < static_cast<int>(names.size()))
        hueBlendID = names[static_cast<size_t>(index)];
}

std::optional<std::string> TextureSelectButton(const std::string& label)
{
    // GetID hashes the label with the current ID stack, so the button must be drawn in the same
    // scope in later frames for the picker to recognise it.
    const ImGuiID id = ImGui::GetID(label.c_str());
    if (ImGui::Button(label.c_str()))
        TexturePicker().Open(id);
    return TexturePicker().Chosen(id);
}

void DragXY(const std::string& label, vector4& v, float speed)
{
    // Only x and y pass through the widget; z and w keep their values.
    float xy[2] = {v.x, v.y};
    ImGui::DragFloat2(label.c_str(), xy, speed, 0.0f, 0.0f, "%.3f");
    v.x = xy[0];
    v.y = xy[1];
}
