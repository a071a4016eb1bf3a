/*
 * Runs the editor's UI frame and turns its input into camera moves, selection changes, saves and
 * level reloads. Update opens the ImGui frame, builds the windows and outlines and handles input;
 * PostUpdate applies undo or redo and renders that same frame, with frameStarted linking the two.
 * Reloading and playing both save first, and stop if that fails, because the level is read back
 * from its files. The selection holds indices, so it is cleared whenever the level goes, along
 * with the history that refers to the old entities.
 */
#include "engine/systems/leveleditorsystem.h"

#include "engine/cmdlineparser.h"
#include "engine/component/physics/physicsdebugdraw.h"
#include "engine/editor/entityfiles.h"
#include "engine/editor/imguibinding.h"
#include "engine/globals.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debugdrawmessages.h"
#include "engine/graphics/shaderfactory.h"
#include "engine/input/keys.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/trace.h"

#include <imgui.h>

#include <algorithm>

namespace
{
const char* const kCategory = "levelEditor";
constexpr size_t editorActionMap = 2;
constexpr float cameraSpeed = 10.0f;
constexpr float cameraResetZ = -12.0f;

bool KeyDown(int code)
{
    return ImGui::GetIO().KeysDown[code];
}

void Broadcast(const std::shared_ptr<message>& m)
{
    systemManager::BroadcastMessage(m);
}
} // namespace

levelEditorSystem::levelEditorSystem()
{
    acceptAll = true;
}

levelEditorSystem::~levelEditorSystem() = default;

void levelEditorSystem::Init()
{
    uiStarted = StartImGuiBinding();
    // The editor's bindings go into the third action map, so that map must exist before Init runs;
    // with fewer maps nothing is bound.
    if (actionMaps.size() > editorActionMap)
    {
        actionMap& map = actionMaps[editorActionMap];
        BindKey(map, 1, vk::right, keyboardKind);
        BindKey(map, 2, vk::left, keyboardKind);
        BindKey(map, 8, vk::up, keyboardKind);
        BindKey(map, 7, vk::down, keyboardKind);
    }
}

entity* levelEditorSystem::Primary() const
{
    if (selection.empty())
        return nullptr;
    const std::vector<entity*> active = GetActiveEntities();
    // The first selected index is the primary one. An index left over from a longer list yields
    // null instead of reading past the end.
    return selection[0] < active.size() ? active[selection[0]] : nullptr;
}

void levelEditorSystem::Update()
{
    if (!ImGui::GetCurrentContext())
        return;
    // ImGui needs each frame closed before the next one begins, so an unrendered frame is ended
    // here without being drawn.
    if (frameStarted)
        ImGui::EndFrame(); // a frame whose post-update never came
    const float seconds = DeltaSeconds();
    NewImGuiFrame(seconds);
    frameStarted = true;

    if (!CmdLineParser::physicsOption.flag)
        SetCameraTarget(&cameraTarget);

    // The windows come before the outlines: the selected-entity window takes the undo
    // capture of a press before anything else moves the entity.
    DrawMainMenuBar();
    DrawHierarchyWindow();
    DrawSelectedEntityWindow();
    DrawDialogs();

    if (entity* primary = Primary())
        DrawSelectionOutlines(*primary);

    if (KeyDown(vk::control) && KeyDown('S'))
        SaveAll();

    autosaveTimer += seconds;
    // Five minutes make 300 seconds of accumulated frame time. SaveAll resets the timer, so a save
    // by hand also postpones the next autosave.
    if (autosaveTimer >= autosaveMinutes * 60.0f)
        SaveAll();

    UpdateCamera();
    if (ImGui::GetIO().MouseDoubleClicked[0])
    {
        const ImVec2 m = ImGui::GetIO().MousePos;
        PickEntity({m.x, m.y, 0, 0}, KeyDown(vk::control));
    }
    Paste();

    // The list is fetched again because the windows, the gizmo and Paste may have added or removed
    // entities since the frame began.
    const std::vector<entity*> active = GetActiveEntities();
    for (uint32_t index : selection)
        if (index < active.size())
            if (auto t = std::dynamic_pointer_cast<transform>(active[index]->GetComponent("ct_transform")))
                Broadcast(std::make_shared<messageDrawWireframe>(t));
}

void levelEditorSystem::DrawSelectionOutlines(entity& primary)
{
    auto t = std::dynamic_pointer_cast<transform>(primary.GetComponent("ct_transform"));
    if (!t)
        return;
    Broadcast(std::make_shared<messageDrawWireframe>(t));
    UpdateGizmo();
    if (std::shared_ptr<component> body = primary.GetComponent("ct_physics"))
        for (const auto& m : physicsDebugDraw().BuildDrawMessages(t, body, debugDrawKeys))
            Broadcast(m);
}

void levelEditorSystem::UpdateCamera()
{
    const float step = cameraSpeed * DeltaSeconds();
    // Arrow keys belong to a widget while one is active, for example a text field being edited.
    // The chain moves along one direction per frame, left taking precedence; at 10 units per
    // second a frame of 0.02 s moves the target 0.2 units.
    if (!ImGui::IsAnyItemActive())
    {
        if (KeyDown(vk::left))
            cameraTarget.x -= step;
        else if (KeyDown(vk::right))
            cameraTarget.x += step;
        else if (KeyDown(vk::up))
            cameraTarget.y += step;
        else if (KeyDown(vk::down))
            cameraTarget.y -= step;
    }
    // The extra flags count a window as hovered even when an active item or a popup would block
    // it, so the wheel does not move the camera while the cursor is over the UI.
    const ImGuiHoveredFlags anyWindow = ImGuiHoveredFlags_AnyWindow |
                                        ImGuiHoveredFlags_AllowWhenBlockedByActiveItem |
                                        ImGuiHoveredFlags_AllowWhenBlockedByPopup;
    if (cameraTransform && !ImGui::IsWindowHovered(anyWindow))
    {
        cameraTransform->position.z += ImGui::GetIO().MouseWheel;
        cameraTransform->dirty = true;
    }
    if (cameraTransform && ImGui::IsKeyPressed('F', true))
    {
        cameraTransform->position.z = cameraResetZ;
        cameraTransform->dirty = true;
    }
    if (ImGui::IsMouseDragging(ImGuiMouseButton_Middle))
        PanCamera();
}

void levelEditorSystem::PanCamera()
{
    const ImVec2 d = ImGui::GetMouseDragDelta(ImGuiMouseButton_Middle);
    // Resetting the delta makes each frame see only the new motion; otherwise the whole drag so
    // far would be applied again every frame.
    ImGui::ResetMouseDragDelta(ImGuiMouseButton_Middle);
    const vector4 plane{0, 0, 0, 0};
    vector4 origin{0, 0, 0, 0};
    vector4 offset{d.x, d.y, 0, 0};
    // Both screen points are projected with the same camera and plane, so their difference is the
    // drag in world units. Subtracting it lets the scene follow the cursor: a drag to the right
    // worth 2 units lowers the target's x by 2.
    const vector4 a = ScreenToWorld(origin, plane);
    const vector4 b = ScreenToWorld(offset, plane);
    cameraTarget = cameraTarget - (b - a);
}

void levelEditorSystem::PostUpdate()
{
    if (frameStarted)
    {
        if (KeyDown(vk::control))
        {
            if (ImGui::IsKeyPressed('Z', true))
                Undo();
            else if (ImGui::IsKeyPressed('Y', true))
                Redo();
        }
        RenderImGuiFrame();
        frameStarted = false;
    }
    frameRendered = true;
}

bool levelEditorSystem::SaveLevel()
{
    size_t failed = 0, total = 0;
    std::string firstFailure;
    for (size_t i = 0; i < GetActiveEntities().size(); ++i)
    {
        const std::vector<entity*> active = GetActiveEntities();
        std::string failure;
        ++total;
        // The counter is touched only when a save fails, and its old value is zero only for the
        // first failure. If the second and fourth of five entities fail, the report says 2 of 5
        // and names the second. The loop carries on, so one failure does not keep the others from
        // being written.
        if (!SaveEntityFile(*active[i], levelEntityMode, failure) && failed++ == 0)
            firstFailure = "\"" + active[i]->name + "\": " + failure;
    }
    if (failed == 0)
        return true;
    LvlMngr& levels = LvlMngr::GetInstance();
    Trace(0,
          "The level \"" + (isPaused ? levels.currentOverlay : levels.currentLevel) +
              "\" was not saved whole: " + std::to_string(failed) + " of " + std::to_string(total) +
              " entity files were not written (" + firstFailure + ")",
          kCategory);
    return false;
}

bool levelEditorSystem::SaveAll()
{
    for (const auto& entry : shaderFactory.Entries())
        if (entry.second)
            entry.second->SaveParameters(shaderParameterFolder);
    const bool saved = SaveLevel();
    // The timer restarts even after a failed save, so the next automatic attempt comes a full
    // interval later and not on the next frame.
    autosaveTimer = 0.0f;
    return saved;
}

void levelEditorSystem::ReloadIntoEditor(const std::string& name)
{
    systemManager* manager = systemManager::Instance();
    // Outside the Running state nothing is saved or requested, which keeps this from interfering
    // with a change already under way.
    if (!manager || manager->state.load() != managerState::Running)
        return;
    // What was edited since the last save would be lost with the level.
    if (!SaveLevel())
        return;
    manager->ChangeLevel(name);
    selection.clear();
    cameraTarget = {0, 0, 0, 0};
    // List 1 is the editor's and 0 the game's; F5 requests the other one.
    manager->requestedList = 1;
}

bool levelEditorSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    if (const auto* down = dynamic_cast<const messageKeyDown*>(m.get()); down && down->keyCode == vk::f5)
    {
        systemManager* manager = systemManager::Instance();
        if (!manager || manager->state.load() != managerState::Running)
            return false;
        // Playing reloads the level from its files: a level that could not be saved stays
        // in the editor, edits and all.
        if (!SaveLevel())
            return false;
        LvlMngr& levels = LvlMngr::GetInstance();
        // The index can be negative or past the list when the loaded level is not listed; its own
        // name is used then. With two listed levels, index 1 is accepted and 2 falls back.
        const bool listed =
            levels.currentIndex >= 0 && static_cast<size_t>(levels.currentIndex) < levels.levels.size();
        manager->ChangeLevel(listed ? levels.levels[static_cast<size_t>(levels.currentIndex)]
                                    : levels.currentLevel);
        selection.clear();
        cameraTarget = {0, 0, 0, 0};
        manager->requestedList = 0;
        managerState running = managerState::Running;
        // The state moves on only if it is still Running, so a state set by someone else since the
        // check above is not overwritten. A failed exchange writes the actual state into the local
        // variable, which is why a named copy is needed.
        manager->state.compare_exchange_strong(running, managerState::LevelChangeRequested);
        return false;
    }
    if (const auto* up = dynamic_cast<const messageKeyUp*>(m.get()); up && up->keyCode == vk::escape)
    {
        selection.clear();
        return true;
    }
    return false;
}

void levelEditorSystem::UnloadSpace(int space)
{
    // The selection and history refer to entities of space 0, so unloading another space leaves
    // them alone.
    if (space != 0)
        return;
    selection.clear();
    undoStack.clear();
    redoStack.clear();
    pendingSnapshot = {};
    snapshotTaken = false;
    editChanged = false;

    systemManager* manager = systemManager::Instance();
    entitySystem* sound = manager ? manager->GetSystem("soundSystem") : nullptr;
    if (!sound)
        return;
    const std::vector<entitySystem*>& running = *manager->systemLists[manager->activeList == 1 ? 1 : 0];
    if (std::find(running.begin(), running.end(), sound) != running.end())
        return; // the manager unloads it itself
    sound->UnloadSpace(space);
    // The loop walks a copy, so it stays valid if unloading an entity changes the sound system's
    // own member list.
    const std::vector<entity*> members = sound->membersBySpace[space];
    for (entity* e : members)
        sound->UnloadEntity(e);
}

void levelEditorSystem::Shutdown()
{
    systemManager* manager = systemManager::Instance();
    // Saving is limited to the editor list in the Running state, so closing during play or a level
    // change does not write the entities to the level files.
    if (manager && manager->activeList == 1 && manager->state.load() == managerState::Running)
        SaveAll();
    StopImGuiBinding();
    uiStarted = false;
}
