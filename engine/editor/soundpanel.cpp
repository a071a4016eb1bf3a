/*
 * Lists a sound component's events by path and lets the user add one, delete the selected one or
 * edit its start flag and volume. The list is rebuilt from the component in each frame, while the
 * selected row outlives both frame and entity, so it is checked against the current list before
 * use.
 */
#include "engine/editor/soundpanel.h"

#include "engine/component/sound/sound.h"
#include "engine/editor/combolist.h"
#include "engine/systems/soundsystem.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace
{
// The row selected in the events list, shared by every sound the panel shows: choosing
// another entity keeps the row number.
int selectedRow = -1;
} // namespace

bool soundPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* s = dynamic_cast<sound*>(c.get());
    if (!s || !ImGui::CollapsingHeader("Sound"))
        return false;

    std::vector<std::string> paths;
    for (const auto& event : s->events)
        paths.push_back(event.first);
    // Captures nothing, so that it converts to the plain function pointer ImGui takes; the paths
    // arrive through `data`.
    const auto item = [](void* data, int i, const char** text)
    {
        *text = (*static_cast<std::vector<std::string>*>(data))[static_cast<size_t>(i)].c_str();
        return true;
    };
    ImGui::ListBox("Current Sound Events", &selectedRow, item, &paths, static_cast<int>(paths.size()));

    // Starts at -1 in each frame, so the combo works as a menu of events to add.
    int chosen = -1;
    if (Combo("All Event IDs", &chosen, soundEventNames) && chosen >= 0)
        s->AddEvent(soundEventNames[static_cast<size_t>(chosen)], false);

    if (selectedRow == -1)
        return false;
    const bool rowValid = selectedRow >= 0 && selectedRow < static_cast<int>(paths.size());
    if (ImGui::Button("Delete Selected Event"))
    {
        if (rowValid)
            s->events.erase(paths[static_cast<size_t>(selectedRow)]);
        // The row number stays: after deleting row 1 of 3, the next frame has the former row 2
        // selected.
        return false;
    }
    if (!rowValid)
        return false;
    soundEvent* event = s->FindEvent(paths[static_cast<size_t>(selectedRow)]);
    if (!event)
        return false;
    ImGui::Checkbox("Start", &event->autoPlay);
    ImGui::Text("Volume (0 = silent; 1 = full):");
    float volume = event->volume;
    ImGui::DragFloat("Sound Volume:", &volume, 0.05f, 0.0f, 1.0f, "%.3f", ImGuiSliderFlags_AlwaysClamp);
    s->SetVolume(paths[static_cast<size_t>(selectedRow)], volume);
    return false;
}
