/*
 * Lets the user choose a button's action from the registered names and set its default selection.
 * Both values are copied before the widgets and compared afterwards, so the result covers just
 * this call.
 */
#include "engine/editor/buttonpanel.h"

#include "engine/behaviors/buttonfunctorfactory.h"
#include "engine/component/button/button.h"
#include "engine/editor/combolist.h"

#include <imgui.h>

std::vector<std::string> ListButtonFunctorNames()
{
    std::vector<std::string> names;
    for (const auto& entry : buttonFunctors.Entries())
        names.push_back(entry.first);
    return names;
}

bool buttonPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* b = dynamic_cast<button*>(c.get());
    if (!b || !ImGui::CollapsingHeader("button"))
        return false;
    const std::string functorID = b->functorID;
    const bool isSelected = b->isSelected;

    const std::vector<std::string> names = ListButtonFunctorNames();
    // An unknown action shows no entry and stays until the user picks one.
    int index = IndexOf(names, b->functorID);
    if (index < 0)
        index = static_cast<int>(names.size());
    Combo("Functionality", &index, names);
    // Runs without a pick too, when it writes back the name already held.
    if (index >= 0 && index < static_cast<int>(names.size()))
        b->functorID = names[static_cast<size_t>(index)];
    ImGui::Checkbox("Selected by default", &b->isSelected);
    return b->isSelected != isSelected || b->functorID != functorID;
}
