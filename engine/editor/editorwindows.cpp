// The editor's own windows: the main menu bar, the hierarchy, the selected entity's
// panels and the dialogs.
#include "engine/editor/combolist.h"
#include "engine/editor/entityfiles.h"
#include "engine/editor/imguibinding.h"
#include "engine/editor/panelregistries.h"
#include "engine/entarchetypefactory.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/lvlmngr.h"
#include "engine/systems/leveleditorsystem.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <mutex>
#include <optional>

void levelEditorSystem::DrawMainMenuBar()
{
    if (!ImGui::BeginMainMenuBar())
        return;
    // The chosen name is copied and the reload waits until the menu bar has ended, so the loop
    // over the levels and the nested ImGui menus are finished before the level changes.
    std::optional<std::string> open;
    if (ImGui::BeginMenu("File"))
    {
        if (ImGui::BeginMenu("New"))
        {
            if (ImGui::MenuItem("Level..."))
                newLevelOpen = true;
            // Opens the archetype editor together with the dialog.
            if (ImGui::MenuItem("Archetype..."))
                newArchetypeOpen = archetypeEditorOpen = true;
            ImGui::EndMenu();
        }
        if (ImGui::MenuItem("Delete Level"))
            deleteLevelPromptOpen = true;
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
        if (ImGui::MenuItem("Archetype Editor"))
            archetypeEditorOpen = true;
        if (ImGui::MenuItem("Shader Global Parameters"))
            shaderGlobalsOpen = true;
        if (ImGui::MenuItem("Pull All Selected From Archtype"))
        {
            // The templates may be filled by the level loader's worker at the same time.
            std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
            // The selection holds positions in the active list, which can have become shorter, so
            // indices past its end are skipped.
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
    // The list box gets pointers into the entities' own name strings, which hold only as long as
    // no entity is renamed or removed before the ListBox call.
    std::vector<const char*> names;
    names.reserve(active.size());
    for (const entity* e : active)
        names.push_back(e->name.c_str());
    // -1 highlights nothing. A choice counts only if it differs from the highlighted row, so
    // clicking the primary again keeps a selection of several entities.
    const int highlighted = selection.empty() ? -1 : static_cast<int>(selection[0]);
    int chosen = highlighted;
    if (ImGui::ListBox("Entities in world", &chosen, names.data(), static_cast<int>(names.size())) &&
        chosen != highlighted && chosen >= 0 && static_cast<size_t>(chosen) < active.size())
    {
        selection = {static_cast<uint32_t>(chosen)};
        if (auto* t = active[static_cast<size_t>(chosen)]->Get<transform>("ct_transform"))
        {
            t->dirty = true;
            // Choosing a row also points the camera at the entity; an entity without a transform
            // is selected but leaves the camera target as it was.
            cameraTarget = t->position;
        }
    }
    if (ImGui::Button("New Entity"))
        newEntityOpen = true;
    ImGui::End();
}

void levelEditorSystem::DrawSelectedEntityWindow()
{
    entity* primary = Primary();
    if (!primary)
    {
        // Without this, an edit cut off by losing the selection would leave its text in the field
        // for the next entity, since nameEdit is refreshed only while no edit is active.
        nameEditActive = false;
        return;
    }
    ImGui::Begin("Selected Entity");
    // The name is taken over when the edit is done, not on every keystroke, so no file
    // of a half-typed name is written and no other entity's file is touched.
    if (!nameEditActive)
        nameEdit = primary->name;
    ImGui::InputText("Name", &nameEdit);
    nameEditActive = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit())
        RenameEntity(*primary, nameEdit);
    ImGui::TextUnformatted(("ArchType:" + primary->archetype).c_str());
    if (ImGui::Button("Push To Archtype"))
    {
        std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
        primary->PushToArchetype();
    }
    DrawAddComponentMenu(*primary);
    for (const std::string& key : primary->GetComponentTypes())
    {
        const auto* panel = objPropertiesFactory.Find(key);
        std::shared_ptr<component> c = primary->GetComponent(key);
        if (!panel || !*panel || !c)
            continue;
        // The snapshot has to come before Generate, which may write to the component, or undo
        // would bring back the changed state. CommitSnapshot follows because it reads editChanged
        // when the button is released. Both may run for each panel: the first capture of a click
        // sets snapshotTaken, and later ones return at once.
        CaptureSnapshot(*primary);
        if ((*panel)->Generate(c))
            editChanged = true;
        CommitSnapshot(*primary);
        if (ImGui::Button(("Delete: " + key).c_str()))
            RemoveComponentOf(*primary, key);
    }
    const bool saved = ImGui::Button("Save");
    if (saved)
        SaveEntityFile(*primary, levelEntityMode);
    // The Delete key edits text while a field has the keyboard.
    const bool deleteKey = ImGui::GetIO().KeysDown[vk::del] && !ImGui::GetIO().WantTextInput;
    // On the frame Save is clicked the Delete button is not even drawn, so one frame cannot both
    // save and delete. Deleting comes last because primary must not be used after it.
    const bool deletePressed = !saved && ImGui::Button("Delete");
    if (!saved && (deletePressed || deleteKey))
        DeleteEntity(*primary);
    ImGui::End();
}

// Serves both level entities and archetypes. Components the entity already has are left out, so an
// existing one cannot be replaced from here, and the loop stops after one addition because the set
// it tests against has changed.
void levelEditorSystem::DrawAddComponentMenu(entity& e)
{
    if (!ImGui::BeginMenu("Add Component"))
        return;
    for (const std::string& name : ListComponentPanelNames())
        if (!e.GetComponent(name) && ImGui::MenuItem(name.c_str()))
        {
            AddComponent(e, name);
            ImGui::CloseCurrentPopup();
            break;
        }
    ImGui::EndMenu();
}

// The flags are tested one by one, so several dialogs can be open at once. The order matters for
// deletion: the prompt fills levelToDelete, and the confirmation tested after it appears in the
// same frame.
void levelEditorSystem::DrawDialogs()
{
    if (newLevelOpen)
        DrawNewLevelDialog();
    if (deleteLevelPromptOpen)
        DrawDeleteLevelPrompt();
    // The name doubles as the open flag: empty means there is nothing to confirm.
    if (!levelToDelete.empty())
        DrawDeleteLevelConfirmation();
    if (newEntityOpen)
        DrawNewEntityDialog();
    if (archetypeEditorOpen)
        DrawArchetypeEditor();
    if (shaderGlobalsOpen)
        DrawShaderGlobalsWindow();
    if (newArchetypeOpen)
        DrawNewArchetypeDialog();
}

void levelEditorSystem::DrawNewLevelDialog()
{
    // ImGui clears the flag when the close box is clicked, and DrawDialogs then stops drawing the
    // dialog.
    ImGui::Begin("Creating New Level", &newLevelOpen);
    ImGui::InputText("Name:", &newLevelName);
    if (ImGui::Button("Create"))
        CreateLevel(newLevelName);
    ImGui::End();
}

void levelEditorSystem::DrawDeleteLevelPrompt()
{
    // A close box, so that the prompt can be left without deleting anything.
    ImGui::Begin("Deleting Level Prompt", &deleteLevelPromptOpen);
    ImGui::Text("Select Level:");
    const std::vector<std::string>& levels = LvlMngr::GetInstance().levels;
    Combo("Levels", &deleteLevelIndex, levels);
    // The index is tested first, so the button is missing until a level is chosen, and also when
    // the list has shrunk below the index: index 2 is out of range once two levels are left.
    if (deleteLevelIndex >= 0 && static_cast<size_t>(deleteLevelIndex) < levels.size() &&
        ImGui::Button("DELETE"))
    {
        deleteLevelPromptOpen = false;
        // Nothing is deleted yet. The name is copied rather than the index, so the confirmation
        // keeps meaning the same level if the list changes.
        levelToDelete = levels[static_cast<size_t>(deleteLevelIndex)];
    }
    ImGui::End();
}

void levelEditorSystem::DrawDeleteLevelConfirmation()
{
    // Starts true on every frame, as levelToDelete decides whether this dialog is shown. The close
    // box and Cancel both make it false, and clearing the name afterwards ends the dialog.
    bool open = true;
    ImGui::Begin("Level Delete Confirmation", &open);
    ImGui::TextUnformatted(("Are you sure you want to delete Level: '" + levelToDelete + "'").c_str());
    if (ImGui::Button("Confirm Delete"))
        DeleteLevel(levelToDelete);
    ImGui::SameLine();
    if (ImGui::Button("Cancel"))
        open = false;
    ImGui::End();
    if (!open)
        levelToDelete.clear();
}

void levelEditorSystem::DrawNewEntityDialog()
{
    ImGui::Begin("New Entity", &newEntityOpen);
    ImGui::InputText("Name:", &newEntityName);
    ImGui::Text("ArchType");
    const std::vector<std::string> keys = entArcheTypeFactory.GetKeys();
    Combo("ArchType", &newEntityArchetypeIndex, keys);
    // The button is tested first and is therefore drawn even when no archetype is chosen; a click
    // then creates nothing.
    if (ImGui::Button("Create") && newEntityArchetypeIndex >= 0 &&
        static_cast<size_t>(newEntityArchetypeIndex) < keys.size())
        CreateEntity(newEntityName, keys[static_cast<size_t>(newEntityArchetypeIndex)]);
    ImGui::End();
}

void levelEditorSystem::DrawArchetypeEditor()
{
    ImGui::Begin("Archetype Editor", &archetypeEditorOpen);
    const std::vector<std::string> keys = entArcheTypeFactory.GetKeys();
    Combo("ArchType", &archetypeEditorIndex, keys);
    if (archetypeEditorIndex >= 0 && static_cast<size_t>(archetypeEditorIndex) < keys.size())
    {
        const std::string name = keys[static_cast<size_t>(archetypeEditorIndex)];
        // The reference into the factory stays in use to the end of the block, so the lock is held
        // for all of it, against the level loader's worker. The mutex must be recursive, because
        // SaveEntityFile locks it again on this thread.
        std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
        entity& a = entArcheTypeFactory.Get(name);
        for (const std::string& key : a.GetComponentTypes())
        {
            // Panel edits go straight into the template. Unlike in the selected entity's window,
            // no snapshot is taken around them, so undo does not cover them.
            const auto* panel = objPropertiesFactory.Find(key);
            std::shared_ptr<component> c = a.GetComponent(key);
            if (!panel || !*panel || !c)
                continue;
            (*panel)->Generate(c);
            if (ImGui::Button(("Delete " + key).c_str()))
                a.RemoveComponent(key);
        }
        DrawAddComponentMenu(a);
        if (ImGui::Button("Save"))
            SaveEntityFile(a, archetypeEntityMode);
        // Kept as the last step of the block, since nothing may use the reference to the template
        // after its deletion.
        if (ImGui::Button("Delete"))
            DeleteArchetype(name);
    }
    ImGui::End();
}

void levelEditorSystem::DrawNewArchetypeDialog()
{
    ImGui::Begin("New Archetype", &newArchetypeOpen);
    ImGui::InputText("Name:", &newArchetypeName);
    if (ImGui::Button("Create"))
        CreateArchetype(newArchetypeName);
    ImGui::End();
}

void levelEditorSystem::DrawShaderGlobalsWindow()
{
    ImGui::Begin("Shader Global Parameters", &shaderGlobalsOpen);
    ImGui::Text("Warp Values");
    // Equal limits of 0 mean no clamping in ImGui, so the values can be dragged to any size, below
    // zero too. The speed is the change per pixel: 100 pixels at 0.01 add 1.0.
    ImGui::DragFloat("Warp Color Thickness", &warpParameters.warpThickness, 0.01f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Distance", &warpParameters.warpDistance, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Intensity", &warpParameters.warpColorStrength, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Minimum", &warpParameters.minColorValue, 0.005f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Warp Color Maximum", &warpParameters.maxColorValue, 0.005f, 0.0f, 0.0f, "%.3f");
    ImGui::End();
}
