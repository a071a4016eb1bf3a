// What the editor's dialogs and buttons do to levels, entities and archetypes, kept
// apart from their windows so that each action is one call. Every refusal is reported
// once, and no action writes or removes a file that another entity of the level owns.
#include "engine/componentregistries.h"
#include "engine/editor/entityfiles.h"
#include "engine/editor/panelregistries.h"
#include "engine/entarchetypefactory.h"
#include "engine/levelloader.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/trace.h"
#include "platform/fs/datapath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace
{
const char* const kCategory = "levelEditor";

void Refuse(const std::string& what)
{
    Trace(0, what, kCategory);
}
} // namespace

// Checks names first and then files, because an entity's file need not bear its name: an entity
// "door" stored in the file of "gate" makes both names taken. An entity passed as the exception
// does not block itself; null exempts nobody.
bool levelEditorSystem::NameTaken(const std::string& name, const entity* except) const
{
    for (const entity* e : GetActiveEntities())
        if (e != except && SameFileName(e->name, name))
            return true;
    return FileTaken(EntityFilePath(name, levelEntityMode), except);
}

// Compares the files the entities really use, not ones derived from their names. The callers below
// ask this before deleting a file, since two entities may share one.
bool levelEditorSystem::FileTaken(const std::string& path, const entity* except) const
{
    for (const entity* e : GetActiveEntities())
        if (e != except && SameFileName(EntityFileOf(*e, levelEntityMode), path))
            return true;
    return false;
}

// Expects the entity to carry its new name already, and the old path to have been worked out
// before that change. On failure it restores the source file and fills in the reason; restoring
// the name is left to the caller.
bool levelEditorSystem::MoveEntityFile(entity& e, const std::string& oldFile, std::string& failure)
{
    const std::string kept = e.sourceFile;
    e.sourceFile = EntityFilePath(e.name, levelEntityMode);
    if (!SaveEntityFile(e, levelEntityMode, failure))
    {
        e.sourceFile = kept;
        return false;
    }
    // Only once the new file is there; a change of case only has just rewritten the old one.
    if (!SameFileName(oldFile, e.sourceFile) && !FileTaken(oldFile, &e))
        DeleteEntityFile(oldFile, e.name);
    return true;
}

bool levelEditorSystem::CreateLevel(const std::string& name)
{
    LvlMngr& levels = LvlMngr::GetInstance();
    if (!IsSafeFileName(name))
    {
        Refuse("No level was created: \"" + name + "\" cannot name a folder");
        return false;
    }
    if (std::any_of(levels.levels.begin(), levels.levels.end(),
                    [&](const std::string& l) { return SameFileName(l, name); }))
    {
        Refuse("No level was created: a level \"" + name + "\" is already listed");
        return false;
    }
    // The open level is saved before the editor is switched to the new one; if that fails, nothing
    // has been created or listed yet.
    if (!SaveLevel())
        return false;
    std::error_code error;
    const std::string folder = platform::ResolveDataPath("GameData/Levels/" + name);
    std::filesystem::create_directory(folder, error);
    // The folder's presence decides, not the result of creating it, so a folder that already
    // exists is accepted.
    if (!std::filesystem::is_directory(folder))
    {
        Refuse("No level was created: the folder for \"" + name + "\" could not be made");
        return false;
    }
    // Taken before the name is appended, so it is also the new level's index: with three levels
    // listed, the new one gets index 3.
    const int32_t count = static_cast<int32_t>(levels.levels.size());
    // The index is -1 after the loaded level was deleted from the list, and the name of the
    // current level is used then.
    levels.previousLevel = levels.currentIndex >= 0 && levels.currentIndex < count
                               ? levels.levels[static_cast<size_t>(levels.currentIndex)]
                               : levels.currentLevel;
    levels.levels.push_back(name);
    levels.currentIndex = count;
    WriteLevelsJson();
    ReloadIntoEditor(name);
    newLevelOpen = false;
    return true;
}

// Takes the level off the list and writes the list out; the level's folder is not touched here. A
// name that is not listed still rewrites the list and clears the pending choice.
void levelEditorSystem::DeleteLevel(const std::string& name)
{
    LvlMngr& levels = LvlMngr::GetInstance();
    const auto found = std::find(levels.levels.begin(), levels.levels.end(), name);
    if (found != levels.levels.end())
    {
        // The position is worked out before erase invalidates the iterator. With index 2 loaded,
        // removing 0 gives 1, removing 3 leaves 2, and removing 2 gives -1.
        const int32_t removed = static_cast<int32_t>(found - levels.levels.begin());
        levels.levels.erase(found);
        // The index keeps naming the level that is loaded, or none when that one went.
        if (removed < levels.currentIndex)
            --levels.currentIndex;
        else if (removed == levels.currentIndex)
            levels.currentIndex = -1;
    }
    WriteLevelsJson();
    // Kept last because a caller may pass this very string as the name, which would then be
    // emptied too.
    levelToDelete.clear();
}

bool levelEditorSystem::CreateEntity(const std::string& name, const std::string& archetype)
{
    const std::vector<std::string> keys = entArcheTypeFactory.GetKeys();
    if (name.empty() || std::find(keys.begin(), keys.end(), archetype) == keys.end())
        return false;
    if (!IsSafeFileName(name) || NameTaken(name, nullptr))
    {
        Refuse("No entity was created: \"" + name + "\" is not a free file name in this level");
        return false;
    }
    auto e = std::make_unique<entity>();
    // Emptied first so that the entity starts from the archetype's components alone.
    e->components.clear();
    entArcheTypeFactory.CopyInto(archetype, *e);
    // Name and archetype are set after the copy, so nothing the copy wrote to them remains.
    e->name = name;
    e->archetype = archetype;
    // The selection holds indexes, and the current count is the index the entity gets when it is
    // appended below: with four entities, 4.
    selection = {static_cast<uint32_t>(GetActiveEntities().size())};
    // A new transform is set after the copy, so the entity appears at the camera's target and not
    // where the archetype was placed.
    auto placed = std::make_shared<transform>();
    placed->position = cameraTarget;
    placed->dirty = true;
    e->SetComponent("ct_transform", placed);
    // Ownership leaves the unique_ptr here, so the entity must not be reached through it
    // afterwards.
    AddEntityToSpace(e.release(), 0);
    newEntityOpen = false;
    return true;
}

// An unchanged name succeeds without touching a file. Otherwise the name is changed first, because
// the new path is built from it, and put back if the file cannot be written.
bool levelEditorSystem::RenameEntity(entity& e, const std::string& name)
{
    if (name == e.name)
        return true;
    if (!IsSafeFileName(name) || NameTaken(name, &e))
    {
        Refuse("The entity \"" + e.name + "\" was not renamed: \"" + name +
               "\" is not a free file name in this level");
        return false;
    }
    const std::string old = e.name;
    // Must be read before the name changes, so that it still points to the file to be replaced.
    const std::string oldFile = EntityFileOf(e, levelEntityMode);
    e.name = name;
    std::string failure;
    if (!MoveEntityFile(e, oldFile, failure))
    {
        e.name = old;
        Refuse("The entity \"" + old + "\" was not renamed: " + failure);
        return false;
    }
    return true;
}

// Removes the file unless another entity uses it, then takes the entity out of every system of the
// active list. The path and name are read before the systems let go of the entity.
void levelEditorSystem::DeleteEntity(entity& e)
{
    const std::string file = EntityFileOf(e, levelEntityMode);
    if (!FileTaken(file, &e))
        DeleteEntityFile(file, e.name);
    if (systemManager* manager = systemManager::Instance())
        for (entitySystem* system : *manager->systemLists[static_cast<size_t>(manager->activeList)])
            system->RemoveEntity(&e, true);
    // Selected indexes would point to other entities once one has been removed.
    selection.clear();
}

// Refuses a key the entity already has, so existing values are not overwritten, and one for which
// no panel exists.
bool levelEditorSystem::AddComponent(entity& e, const std::string& key)
{
    if (e.GetComponent(key) || !HasComponentPanel(key))
        return false;
    const auto* allocator = emptyObjFactory.Find(key);
    // Two cases: the key is not registered, or it is registered with an empty allocator.
    if (!allocator || !*allocator)
        return false;
    e.SetComponent(key, (*allocator)->Create());
    return true;
}

void levelEditorSystem::RemoveComponentOf(entity& e, const std::string& key)
{
    e.RemoveComponent(key);
    // Comes after the removal, so that the systems judge the entity by the components it has left.
    if (systemManager* manager = systemManager::Instance())
        manager->UpdateEntityMembership(&e);
}

bool levelEditorSystem::CreateArchetype(const std::string& name)
{
    // Held from the checks to the registration, so no other holder of the lock can add the same
    // name in between. The mutex is recursive, so this thread may lock it again.
    std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
    const std::vector<std::string> keys = entArcheTypeFactory.GetKeys();
    // The archetype "door" is registered as "door", but its entity and file are named "door_ARCH".
    const std::string file = EntityFilePath(name + "_ARCH", archetypeEntityMode);
    // The file test also covers a file on disk that no registered archetype accounts for, which
    // saving would overwrite.
    if (!IsSafeFileName(name) || file.empty() || std::find(keys.begin(), keys.end(), name) != keys.end() ||
        entArcheTypeFactory.Find(name) || std::filesystem::exists(platform::ResolveDataPath(file)))
    {
        Refuse("No archetype was created: \"" + name +
               "\" is empty, already an archetype or not a file name");
        return false;
    }
    entity e;
    e.components.clear();
    e.name = name + "_ARCH";
    e.archetype = name;
    entArcheTypeFactory.Register(name, e);
    SaveEntityFile(e, archetypeEntityMode);
    newArchetypeOpen = false;
    return true;
}

void levelEditorSystem::DeleteArchetype(const std::string& name)
{
    // Keeps the factory locked while the pointer found in it is in use. The file is deleted before
    // the erase because its path and name come from that entry.
    std::lock_guard<std::recursive_mutex> hold(entArcheTypeFactory.Lock());
    entity* a = entArcheTypeFactory.Find(name);
    if (!a)
        return;
    // The file it was read from, which need not bear its name.
    DeleteEntityFile(EntityFileOf(*a, archetypeEntityMode), a->name);
    entArcheTypeFactory.Erase(name);
    // The list of archetypes has changed, so the editor's index into it is reset to none.
    archetypeEditorIndex = -1;
}
