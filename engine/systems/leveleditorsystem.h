#pragma once
// The level editor, registered only with --editor and only in the editor list. Every
// loop iteration of that list it runs one UI frame over the scene: the menu bar and the
// windows, the selection's outlines, the shortcuts (Ctrl+S saves, Ctrl+Z and Ctrl+Y step
// through the edits, F resets the camera's distance), the autosave every five minutes of
// editor time, and the camera controls (arrows, wheel, middle-drag). F5 saves the level
// and plays it; Esc clears the selection. Main thread only.
//
// Shortcuts are read from ImGui's KeysDown indexed by virtual-key code, so they act
// whatever widget has the keyboard. The selection holds indices into the active list,
// checked against it before every use. An undo entry remembers the entity it was taken
// from: entries whose entity has gone are skipped, and a level load empties both stacks.
#include "engine/entity.h"
#include "engine/entitysystem.h"
#include "math/vector4.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct editorSnapshot
{
    uint32_t entityIndex = 0;
    // The entity the state was taken from; compared, never followed, before it is found
    // among the live entities.
    const entity* target = nullptr;
    // A "clean" entry carries no state; stepping over it changes nothing.
    bool clean = true;
    entity entityState;
};

class levelEditorSystem : public entitySystem
{
public:
    levelEditorSystem();
    ~levelEditorSystem() override;

    // Connects the UI renderer (the graphics system has made the GL context by now: it
    // is initialised first) and binds the editor's action-map keys.
    void Init() override;
    void Update() override;
    // Undo and redo, then the UI drawn over the frame, which then counts as finished.
    void PostUpdate() override;
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    // Closing the program while editing saves as the autosave does, then the UI renderer
    // goes while the GL context still exists.
    void Shutdown() override;
    // A level about to go: the edit history and the selection refer to its entities.
    // The sound system does not run while editing, so the sounds it made for the
    // level's entities are released here.
    void UnloadSpace(int space) override;

    void UpdateCamera();
    void PanCamera();

    // The windows.
    void DrawMainMenuBar();
    void DrawHierarchyWindow();
    void DrawSelectedEntityWindow();
    void DrawDialogs();
    void DrawShaderGlobalsWindow();
    void DrawAddComponentMenu(entity& e);
    void DrawNewLevelDialog();
    void DrawDeleteLevelPrompt();
    void DrawDeleteLevelConfirmation();
    void DrawNewEntityDialog();
    void DrawArchetypeEditor();
    void DrawNewArchetypeDialog();

    // The dialogs' actions. A name that is empty, cannot name a file, or is already an
    // entity of the level (or a listed level, or an archetype) is refused and reported.
    // New level: the level saved, its folder made, listed after the others, opened.
    bool CreateLevel(const std::string& name);
    // Drops the first listed level of that name; the folder stays, and the current index
    // keeps naming the loaded level (none when that one went).
    void DeleteLevel(const std::string& name);
    // An entity made from the archetype at the camera target, selected and added to the
    // level; an empty name or an unknown archetype does nothing.
    bool CreateEntity(const std::string& name, const std::string& archetype);
    // The new level file is written before the old one is removed; a failed write keeps
    // the old name.
    bool RenameEntity(entity& e, const std::string& name);
    // The level file removed, the entity out of every active system, the selection empty.
    void DeleteEntity(entity& e);
    // A default component of a type with a panel that the entity lacks; systems are not
    // told until the next load.
    bool AddComponent(entity& e, const std::string& key);
    // The component removed and every active system re-tests the entity.
    void RemoveComponentOf(entity& e, const std::string& key);
    // An empty archetype registered and written as "<name>_ARCH".
    bool CreateArchetype(const std::string& name);
    // The archetype's file removed and its template forgotten.
    void DeleteArchetype(const std::string& name);
    // Whether an active entity other than `except` has a name of the same file, or saves
    // to the file of that name.
    bool NameTaken(const std::string& name, const entity* except) const;
    // Whether an active entity other than `except` saves to that level file.
    bool FileTaken(const std::string& path, const entity* except) const;

    // The shader parameters and every active entity's level file; the autosave timer
    // restarts. One report for the whole operation when anything was not written.
    bool SaveAll();
    // Every active entity's level file only (F5, "Save Level"); one report on failure.
    bool SaveLevel();
    // Saves, then reloads the named level with the editor's list.
    void ReloadIntoEditor(const std::string& name);

    void Undo();
    void Redo();
    std::set<int> CollectNameSuffixes(const std::string& base) const;
    // A deep copy named after the source with the next counter, added to space 0.
    void DuplicateEntity(const entity& source);

    // Selects among the entities whose mesh lies under the client pixel: the nearest is
    // added (additive or nothing selected), or the primary steps to the next entity under
    // the cursor; nothing under it changes nothing.
    void PickEntity(const vector4& point, bool additive);
    // The gizmo's handles for the active entity at that index.
    void DrawGizmo(uint32_t index);
    // Draws the primary's gizmo, grabs a handle on a press outside the editor windows,
    // duplicates the selection once per Shift-drag, and drags the selection.
    void UpdateGizmo();
    // Moves the position to the cursor minus the offset along the grabbed axis, snapped
    // to halves while Ctrl is down.
    void DragSelection(vector4& position, const vector4& offset, int32_t coordSystem);

    // The primary selected entity, or null when nothing valid is selected.
    entity* Primary() const;

    bool duplicateLatch = false;
    std::vector<uint32_t> selection;
    editorSnapshot pendingSnapshot;
    bool snapshotTaken = false;
    std::vector<editorSnapshot> undoStack;
    std::vector<editorSnapshot> redoStack;
    bool editChanged = false;
    bool newEntityOpen = false;
    bool newLevelOpen = false;
    bool deleteLevelPromptOpen = false;
    bool archetypeEditorOpen = false;
    bool shaderGlobalsOpen = false;
    bool newArchetypeOpen = false;
    std::string levelToDelete;
    // What the dialogs hold between frames.
    std::string newEntityName = "NewEntity";
    std::string newLevelName = "newLevelName";
    std::string newArchetypeName = "NewEntityArchytype";
    int newEntityArchetypeIndex = -1;
    int archetypeEditorIndex = 1;
    int deleteLevelIndex = -1;
    // The selected entity's name as typed; taken from the entity while not being edited.
    std::string nameEdit;
    bool nameEditActive = false;
    vector4 cameraTarget{0, 0, 0, 0};
    float autosaveMinutes = 5.0f;
    float autosaveTimer = 0.0f;
    // The outline switches handed to the physics drawer.
    std::map<std::string, bool> debugDrawKeys{{"ct_physics", true}};
    // What Ctrl+V duplicates into the level; nothing fills it yet.
    std::vector<entity> pasteList;
    bool pasteLatch = false;

private:
    void Paste();
    // Moves the top of `from` onto `to`, restoring it into its entity first.
    void StepHistory(std::vector<editorSnapshot>& from, std::vector<editorSnapshot>& to);
    // False when the entry's entity is no longer among the active ones.
    bool Restore(const editorSnapshot& snapshot);
    // Writes the entity, under its new name, to the file of that name, then removes
    // `oldFile` unless it is that file or another live entity's; a failed write keeps
    // everything as it was.
    bool MoveEntityFile(entity& e, const std::string& oldFile, std::string& failure);
    // Around each component panel of the selected-entity window: the state before a
    // press, and at the release an undo entry when a panel or the gizmo changed it.
    void CaptureSnapshot(const entity& primary);
    void CommitSnapshot(const entity& primary);
    void DrawSelectionOutlines(entity& primary);
    // Selects the last `count` entries of the active list, last first.
    void SelectLast(size_t count);

    bool uiStarted = false;
    bool frameStarted = false;
};
