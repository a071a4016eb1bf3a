/*
 * Edits a renderer's mesh and its map of shader passes in place and reports whether it differs
 * from a copy taken before. While the passes are walked, a change of type or a removal is only
 * noted; the map is altered after the loop. Each pass's own data is drawn by the panel registered
 * for its shading type.
 */
#include "engine/editor/rendererpanel.h"

#include "engine/editor/combolist.h"
#include "engine/editor/panelregistries.h"
#include "engine/editor/registrynames.h"

#include <imgui.h>

#include <optional>
#include <vector>

namespace
{
const std::vector<std::string>& TypeNames()
{
    // Built once; the position in this list is taken as the shading type's number, which the type
    // combos rely on.
    static const std::vector<std::string> names(std::begin(shadingTypeDisplayNames),
                                                std::end(shadingTypeDisplayNames));
    return names;
}
} // namespace

bool rendererPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* r = dynamic_cast<renderer*>(c.get());
    return r && DrawRendererProperties(*r, "Entity ");
}

bool DrawRendererProperties(renderer& r, std::string prefix)
{
    if (!ImGui::CollapsingHeader((prefix + "Renderer").c_str()))
        return false;
    const renderer before(r);
    // The type combos carry bare numbers, which other panels of the window may use too.
    ImGui::PushID("renderer panel");

    const std::vector<std::string> meshes = ListMeshNames();
    // An unknown mesh gets the index past the end, so no entry matches and the ID stays until a
    // mesh is picked.
    int mesh = IndexOf(meshes, r.meshID);
    if (mesh < 0)
        mesh = static_cast<int>(meshes.size());
    const int shownMesh = mesh;
    Combo((prefix + "Mesh").c_str(), &mesh, meshes);
    if (mesh != shownMesh && mesh >= 0 && mesh < static_cast<int>(meshes.size()))
        r.meshID = meshes[static_cast<size_t>(mesh)];
    ImGui::Text("%s", (prefix + "Shaders").c_str());

    std::optional<ShadingType> removal, addition;
    // The map is changed only after the walk, so the walk sees every pass of the frame.
    for (const auto& [type, handler] : r.shaders)
    {
        const int n = static_cast<int32_t>(type);
        const std::string number = std::to_string(n);
        ImGui::Separator();
        int picked = n;
        Combo(number.c_str(), &picked, TypeNames());
        if (picked != n)
        {
            // A change of type is a removal followed by an addition, so the old handler is dropped
            // rather than converted.
            removal = type;
            addition = static_cast<ShadingType>(picked);
        }
        ImGui::SameLine();
        bool enabled = handler->enabled;
        if (ImGui::Checkbox((prefix + "On" + number).c_str(), &enabled))
            r.SetShaderEnabled(type, enabled);
        ImGui::SameLine();
        if (ImGui::Button((prefix + "Remove" + number).c_str()))
            removal = type;
        if (const auto* panel = sDImguiPropertiesGenFactory.Find(handler->shadingType); panel && *panel)
            (*panel)->Generate(handler, prefix);
    }
    if (removal)
    {
        r.shaders.erase(*removal);
        // The field lines read the magnet pass, so they go with it.
        if (*removal == ShadingType::MagnetEffect)
            r.shaders.erase(ShadingType::MagFieldLines);
    }
    if (addition)
        r.AddShaderType(*addition);

    // Adds the lowest type number from 0 to 7 that is not in the map: with 0, 1 and 3 present it
    // adds 2, and with all eight present nothing happens.
    if (ImGui::Button((prefix + "Add").c_str()))
        for (int type = 0; type <= 7; ++type)
            if (!r.shaders.count(static_cast<ShadingType>(type)))
            {
                r.AddShaderType(static_cast<ShadingType>(type));
                break;
            }
    ImGui::PopID();
    return before.Differs(r);
}
