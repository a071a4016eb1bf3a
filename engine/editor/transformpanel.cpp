/*
 * Edits a transform in place through ImGui and reports whether the call changed its placement. The
 * values are copied before the widgets run and compared with the results at the end. While the
 * header is open, each call also marks the transform dirty, edited or not.
 */
#include "engine/editor/transformpanel.h"

#include <imgui.h>

bool transformPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* t = dynamic_cast<transform*>(c.get());
    // A component of another type gives null here, and the panel is skipped with false.
    return t && GenerateLabeled(*t, "Transform ");
}

bool transformPropertiesGenerator::GenerateLabeled(transform& t, const std::string& prefix)
{
    if (!ImGui::CollapsingHeader(prefix.c_str()))
        return false;
    const vector4 position = t.position;
    const vector4 scale = t.scale;
    const float rotation = t.rotation;
    // The world matrix follows whatever the widgets do in this frame.
    t.dirty = true;

    float xyz[3] = {t.position.x, t.position.y, t.position.z};
    ImGui::DragFloat3((prefix + "Position").c_str(), xyz, 0.5f, 0.0f, 0.0f, "%.3f");
    t.position.x = xyz[0];
    t.position.y = xyz[1];
    t.position.z = xyz[2];

    float xy[2] = {t.scale.x, t.scale.y};
    ImGui::DragFloat2((prefix + "Scale").c_str(), xy, 0.25f, 0.0f, 0.0f, "%.3f");
    t.scale.x = xy[0];
    t.scale.y = xy[1];

    ImGui::Text("Rotation:");
    // The angle is stored in radians and shown in degrees: half of pi shows as 90, and 90 * pi /
    // 180 goes back. Both conversions run in double and round to float at the end, which keeps the
    // round trip close; the exact comparison below counts even a tiny difference as a change.
    float degrees = static_cast<float>(static_cast<double>(t.rotation) * 57.29577951308232);
    ImGui::DragFloat((prefix + "Rot").c_str(), &degrees, 0.25f, 0.0f, 0.0f, "%.3f");
    t.rotation = static_cast<float>(static_cast<double>(degrees) * 3.141592653589793 / 180.0);

    if (ImGui::RadioButton("World", t.coordSystem == coordinateSystem::World))
        t.coordSystem = coordinateSystem::World;
    ImGui::SameLine();
    if (ImGui::RadioButton("Screen", t.coordSystem == coordinateSystem::Screen))
        t.coordSystem = coordinateSystem::Screen;

    const auto moved = [](const vector4& a, const vector4& b)
    { return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w; };
    return moved(position, t.position) || moved(scale, t.scale) || rotation != t.rotation;
}
