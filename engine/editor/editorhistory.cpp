// The editor's edit history (the snapshots of the primary entity around each click, undo
// and redo) and the duplication of entities.
#include "engine/editor/entityfiles.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/trace.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace
{
const char* const kTelemetryKey = "ct_telemetry";

// A deep copy of the entity's state as a history entry.
editorSnapshot Capture(const entity& e, uint32_t index)
{
    editorSnapshot s;
    s.entityIndex = index;
    s.target = &e;
    s.clean = false;
    s.entityState.components.clear();
    s.entityState.CopyComponentsFrom(e);
    s.entityState.name = e.name;
    return s;
}

editorSnapshot DeepCopy(const editorSnapshot& from)
{
    if (from.clean)
    {
        editorSnapshot s;
        s.entityIndex = from.entityIndex;
        return s;
    }
    editorSnapshot s = Capture(from.entityState, from.entityIndex);
    s.target = from.target;
    return s;
}

// The value strtol would read from the two characters (blanks, one sign, digits), or
// nothing when no digit is there.
bool ReadCounter(const char* two, int& value)
{
    size_t i = 0;
    while (i < 2 && std::isspace(static_cast<unsigned char>(two[i])))
        ++i;
    bool negative = false;
    if (i < 2 && (two[i] == '+' || two[i] == '-'))
        negative = two[i++] == '-';
    int read = 0, digits = 0;
    for (; i < 2 && std::isdigit(static_cast<unsigned char>(two[i])); ++i, ++digits)
        read = read * 10 + (two[i] - '0');
    if (digits == 0)
        return false;
    value = negative ? -read : read;
    return true;
}

bool EndsInTwoDigits(const std::string& name)
{
    return name.size() >= 2 && std::isdigit(static_cast<unsigned char>(name[name.size() - 1])) &&
           std::isdigit(static_cast<unsigned char>(name[name.size() - 2]));
}
} // namespace

void levelEditorSystem::CaptureSnapshot(const entity& primary)
{
    if (!ImGui::GetIO().MouseDown[0] || snapshotTaken || selection.empty())
        return;
    pendingSnapshot = Capture(primary, selection[0]);
    snapshotTaken = true;
}

void levelEditorSystem::CommitSnapshot(const entity& primary)
{
    if (!ImGui::GetIO().MouseReleased[0] || selection.empty())
        return;
    if (editChanged)
    {
        undoStack.push_back(DeepCopy(pendingSnapshot));
        redoStack.clear();
        redoStack.push_back(Capture(primary, selection[0]));
        editChanged = false;
    }
    else
        pendingSnapshot = {};
    snapshotTaken = false;
}

bool levelEditorSystem::Restore(const editorSnapshot& snapshot)
{
    const std::vector<entity*> active = GetActiveEntities();
    const auto found = std::find(active.begin(), active.end(), snapshot.target);
    if (found == active.end())
        return false;
    entity& e = **found;
    const std::string oldName = e.name;
    const std::string oldFile = EntityFileOf(e, levelEntityMode);
    e.components.clear();
    e.name = snapshot.entityState.name;
    for (const std::string& key : snapshot.entityState.GetComponentTypes())
        if (key != kTelemetryKey)
            if (std::shared_ptr<component> c = snapshot.entityState.GetComponent(key))
                e.SetComponent(key, c->Clone());
    if (systemManager* manager = systemManager::Instance())
        manager->UpdateEntityMembership(&e);
    // The file follows the name back, unless that name's file is another entity's now:
    // then the entity stays in the file it has, rewritten, and the other keeps its own.
    std::string failure;
    if (oldName != e.name)
    {
        const bool saved = FileTaken(EntityFilePath(e.name, levelEntityMode), &e)
                               ? SaveEntityFile(e, levelEntityMode, failure)
                               : MoveEntityFile(e, oldFile, failure);
        if (!saved)
            Trace(0, "Could not save the entity \"" + e.name + "\": " + failure, "levelEditor");
    }
    return true;
}

void levelEditorSystem::StepHistory(std::vector<editorSnapshot>& from, std::vector<editorSnapshot>& to)
{
    while (!from.empty())
    {
        editorSnapshot top = std::move(from.back());
        from.pop_back();
        // An entry of an entity that has since been deleted is dropped, and the step goes
        // on to the next one.
        if (!top.clean && !Restore(top))
            continue;
        to.push_back(std::move(top));
        return;
    }
}

void levelEditorSystem::Undo()
{
    StepHistory(undoStack, redoStack);
}

void levelEditorSystem::Redo()
{
    StepHistory(redoStack, undoStack);
}

std::set<int> levelEditorSystem::CollectNameSuffixes(const std::string& base) const
{
    std::set<int> counters;
    for (const entity* e : GetActiveEntities())
    {
        const std::string& n = e->name;
        if (n.size() < 2)
            continue;
        const size_t stem = n.size() - 2;
        if (base.size() < stem || base.compare(0, stem, n, 0, stem) != 0)
            continue;
        int value = 0;
        if (ReadCounter(n.c_str() + stem, value))
            counters.insert(value);
    }
    return counters;
}

void levelEditorSystem::DuplicateEntity(const entity& source)
{
    auto copy = std::make_unique<entity>();
    copy->components.clear();
    copy->CopyComponentsFrom(source);
    std::string stem = source.name;
    const std::set<int> counters = CollectNameSuffixes(stem);
    int next = 0;
    if (counters.empty())
    {
        while (stem.size() >= 31)
            stem.pop_back();
    }
    else
    {
        // Only a counter is replaced: a name without one keeps all its letters.
        if (EndsInTwoDigits(stem))
            stem.erase(stem.size() - 2);
        while (stem.size() >= 31)
            stem.erase(stem.size() - 2);
        next = *counters.rbegin() + 1;
    }
    const auto numbered = [&](int n) { return stem + (n < 10 ? "0" : "") + std::to_string(n); };
    std::string name = numbered(next);
    // A free counter can still name another entity's file (one read from a file named
    // otherwise): the count goes on until both the name and its file are free.
    while (NameTaken(name, nullptr))
        name = numbered(++next);
    copy->name = name;
    AddEntityToSpace(copy.release(), 0);
}

void levelEditorSystem::SelectLast(size_t count)
{
    const size_t size = GetActiveEntities().size();
    selection.clear();
    for (size_t i = 0; i < count && i < size; ++i)
        selection.push_back(static_cast<uint32_t>(size - 1 - i));
}

void levelEditorSystem::Paste()
{
    const ImGuiIO& io = ImGui::GetIO();
    if (!pasteLatch && io.KeysDown[17] && io.KeysDown['V'])
    {
        if (!pasteList.empty())
        {
            for (const entity& e : pasteList)
                DuplicateEntity(e);
            SelectLast(pasteList.size());
        }
        pasteLatch = true;
    }
    if (ImGui::IsKeyReleased('V'))
        pasteLatch = false;
}
