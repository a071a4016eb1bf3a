#pragma once
// The ids Dear ImGui gives items, so that tests find a widget by its label as ImGui does.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <variant>
#include <vector>

namespace imguitest
{

// One step of an item's identity: a label or an index pushed with PushID.
using idPart = std::variant<std::string, int>;

// The id that ImGui gives the item at `path` below `seed` (a window's id).
inline ImGuiID IdBelow(ImGuiID seed, const std::vector<idPart>& path)
{
    for (const auto& part : path)
    {
        if (const auto* label = std::get_if<std::string>(&part))
            seed = ImHashStr(label->c_str(), 0, seed);
        else
        {
            const int index = std::get<int>(part);
            seed = ImHashData(&index, sizeof index, seed);
        }
    }
    return seed;
}

} // namespace imguitest
