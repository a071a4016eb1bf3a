/*
 * Edits a parent component in place and reports a change by comparing it with a copy taken before
 * the widgets. The link is kept twice, as a name and as an entity pointer, and choosing a name
 * updates both.
 */
#include "engine/editor/parentpanel.h"

#include "engine/component/parent/parent.h"
#include "engine/editor/combolist.h"
#include "engine/entitylists.h"

#include <imgui.h>

#include <algorithm>

bool parentPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* p = dynamic_cast<parent*>(c.get());
    if (!p)
        return false;
    const parent before = *p;
    if (ImGui::CollapsingHeader("Parent"))
    {
        // A copy: choosing a parent must not see the list change under the combo.
        const std::vector<std::string> names = levelEntityNames;
        // A parent name missing from the list gives an index one past the end, for example 3 with
        // three names, so no entry matches; the name then stays until an entry is picked.
        int index = static_cast<int>(std::find(names.begin(), names.end(), p->parentName) - names.begin());
        const int shown = index;
        Combo("Parents", &index, names);
        if (index != shown && index >= 0 && index < static_cast<int>(names.size()))
        {
            p->parentName = names[index];
            const auto& level = entityLists[0];
            // Looks the entity up in list 0; a name with no entity there leaves the pointer null.
            const auto found = std::find_if(level.begin(), level.end(),
                                            [&](const entity* e) { return e && e->name == p->parentName; });
            p->parentEntity = found != level.end() ? *found : nullptr;
        }
        float offset[3] = {p->offset.x, p->offset.y, p->offset.z};
        ImGui::DragFloat3("Offset", offset, 0.5f, 0.0f, 0.0f, "%.3f");
        p->offset.x = offset[0];
        p->offset.y = offset[1];
        p->offset.z = offset[2];
        ImGui::Checkbox("Update child relative to parent's position", &p->relativeToParent);
    }
    // Exact comparison is enough, since an untouched offset is written back with the same values.
    const auto same = [](const vector4& a, const vector4& b)
    { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    return p->parentEntity != before.parentEntity || p->parentName != before.parentName ||
           !same(p->offset, before.offset) || p->relativeToParent != before.relativeToParent;
}
