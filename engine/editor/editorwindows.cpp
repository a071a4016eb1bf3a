// The editor's own windows: the main menu bar, the hierarchy, the selected entity's
// panels and the dialogs.
#include "engine/editor/entityfiles.h"
#include "engine/editor/panelregistries.h"
#include "engine/entarchetypefactory.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/lvlmngr.h"
#include "engine/systems/leveleditorsystem.h"

#include <imgui.h>

#include <mutex>
#include <optional>

void levelEditorSystem::DrawMainMenuBar()
{
    if (!ImGui::BeginMainMenuBar())
        return;
    std::optional<std::string> open;
    if (ImGui::BeginMenu("File"))
    {
        if (ImGui::BeginMenu("Open Level"))
        {
            const LvlMngr& levels = LvlMngr::GetInstance();
            for (size_t i = 0; i < levels.levels.size(); ++i)
                if (ImGui::MenuItem(levels.levels[i].c_str(), nullptr,
                                    static_cast<int32_t>(i) == levels.currentIndex))
                    open = levels.levels[i];
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Save Level"))
            SaveLevel();
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Edit"))
    {
        if (ImGui::MenuItem("Shader Global Parameters"))
            shaderGlobalsOpen = true;
        if (ImGui::MenuItem("Pull All Selected From Archtype"))
        {
            // The templates may be filled by the level loader's worker at the same time.
            std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
            const std::vector<entity*> active = GetActiveEntities();
            for (uint32_t index : selection)
                if (index < active.size())
                    active[index]->PullFromArchetype();
        }
        ImGui::EndMenu();
    }
    ImGui::EndMainMenuBar();
    if (open)
        ReloadIntoEditor(*open);
}

void levelEditorSystem::DrawHierarchyWindow()
{
    ImGui::Begin("Hierarchy");
    const std::vector<entity*> active = GetActiveEntities();
    std::vector<const char*> names;
    names.reserve(active.size());
    for (const entity* e : active)
        names.push_back(e->name.c_str());
    const int highlighted = selection.empty() ? -1 : static_cast<int>(selection[0]);
    int chosen = highlighted;
    if (ImGui::ListBox("Entities in world", &chosen, names.data(), static_cast<int>(names.size())) &&
        chosen != highlighted && chosen >= 0 && static_cast<size_t>(chosen) < active.size())
    {
        selection = {static_cast<uint32_t>(chosen)};
        if (auto* t = active[static_cast<size_t>(chosen)]->Get<transform>("ct_transform"))
        {
            t->dirty = true;
            cameraTarget = t->position;
        }
    }
    ImGui::End();
}

void levelEditorSystem::DrawSelectedEntityWindow()
{
    entity* primary = Primary();
    if (!primary)
        return;
    ImGui::Begin("Selected Entity");
    ImGui::TextUnformatted(("ArchType:" + primary->archetype).c_str());
    for (const std::string& key : primary->GetComponentTypes())
    {
        const auto* panel = objPropertiesFactory.Find(key);
        std::shared_ptr<component> c = primary->GetComponent(key);
        if (!panel || !*panel || !c)
            continue;
        CaptureSnapshot(*primary);
        if ((*panel)->Generate(c))
            editChanged = true;
        CommitSnapshot(*primary);
    }
    ImGui::End();
}

void levelEditorSystem::DrawDialogs()
{
    if (shaderGlobalsOpen)
        DrawShaderGlobalsWindow();
}

void levelEditorSystem::DrawShaderGlobalsWindow()
{
    ImGui::Begin("Shader Global Parameters", &shaderGlobalsOpen);
    ImGui::Text("Warp Values");
    ImGui::DragFloat("Warp Color Thickness", &warpParameters.warpThickness, 0.01f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Distance", &warpParameters.warpDistance, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Intensity", &warpParameters.warpColorStrength, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Minimum", &warpParameters.minColorValue, 0.005f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Maximum", &warpParameters.maxColorValue, 0.005f, 0.0f, 0.0f, "%.3f");
    ImGui::End();
}
