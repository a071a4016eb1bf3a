/*
 * Finds names in a string list and shows such a list as an ImGui combo. A position from the search
 * can serve as the combo's index, with -1 showing no entry.
 */
#include "engine/editor/combolist.h"

#include <imgui.h>

#include <algorithm>

int IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

bool Combo(const char* label, int* index, const std::vector<std::string>& names)
{
    const auto entry = [](void* data, int i, const char** text)
    {
        *text = (*static_cast<const std::vector<std::string>*>(data))[static_cast<size_t>(i)].c_str();
        return true;
    };
    // ImGui passes user data as a plain void pointer, hence the const_cast; the callback only
    // reads the list.
    return ImGui::Combo(label, index, entry, const_cast<std::vector<std::string>*>(&names),
                        static_cast<int>(names.size()));
}
