/*
 * Draws the panel of a behaviour bundle: first the editors of the behaviours it holds, then the
 * window for adding one, then the combos for the initial behaviour and for deletion. Behaviours
 * are picked by name and converted back to type numbers before the bundle is changed. The editors
 * run before any addition or removal, so the bundle is not altered while its behaviours are being
 * walked.
 */
#include "engine/editor/behaviorspanel.h"

#include "engine/behaviors/behaviortype.h"
#include "engine/behaviors/createbehavior.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/editor/behavioreditors.h"
#include "engine/editor/combolist.h"

#include <imgui.h>

bool GenerateBehaviorProperties(behaviorBundle& bundle)
{
    const behaviorsFactory editors;
    bool changed = false;
    for (const auto& [type, b] : bundle.behaviors)
        if (const behaviorEditor* edit = editors.Find(type); edit && *edit)
            changed = (*edit)(b) || changed;
    return changed;
}

bool behaviorsPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* bundle = dynamic_cast<behaviorBundle*>(c.get());
    if (!bundle || !ImGui::CollapsingHeader("Behaviors"))
        return false;
    // Short labels such as "Min" and "Sec" are kept apart from other panels' widgets.
    ImGui::PushID("behaviors");
    const bool changed = GenerateBehaviorProperties(*bundle);

    if (ImGui::Button("Add a new behavior"))
        addBehaviorOpen = true;
    if (addBehaviorOpen)
    {
        // ImGui clears the flag when the user closes the window, and End must follow Begin even
        // when Begin returns false.
        if (ImGui::Begin("Add New Behavior", &addBehaviorOpen))
        {
            const std::vector<std::string> all = GetAllBehaviorTypeNames();
            Combo("Behavior Types", &addBehaviorTypeIndex, all);
            if (ImGui::Button("Add Behavior") && addBehaviorTypeIndex >= 0 &&
                addBehaviorTypeIndex < static_cast<int>(all.size()))
            {
                const int32_t type = StringToBehaviorType(all[static_cast<size_t>(addBehaviorTypeIndex)]);
                // A type the bundle holds is refused; the window closes all the same.
                bundle->AddBehavior(type, CreateBehavior(type));
                addBehaviorOpen = false;
            }
        }
        ImGui::End();
    }

    // Read after the add window, so a behaviour added in this call is already listed.
    const std::vector<std::string> names = bundle->GetBehaviorTypeNames();
    int initial = IndexOf(names, BehaviorTypeToString(bundle->initialBehavior));
    // An index one past the end makes the combo show no entry when the initial behaviour is not in
    // the bundle.
    if (initial < 0)
        initial = static_cast<int>(names.size());
    const int shown = initial;
    Combo("Initial Behavior", &initial, names);
    // Set only on a real pick, so merely drawing the panel leaves an unlisted initial behaviour
    // alone.
    if (initial != shown && initial >= 0 && initial < static_cast<int>(names.size()))
        bundle->SetInitialBehavior(StringToBehaviorType(names[static_cast<size_t>(initial)]));

    Combo("Select a behavior to delete", &deleteBehaviorIndex, names);
    // The index outlives the bundle it was picked for, hence the range test: index 3 does nothing
    // in a bundle of two.
    if (ImGui::Button("Delete Selected Behavior") && deleteBehaviorIndex >= 0 &&
        deleteBehaviorIndex < static_cast<int>(names.size()))
        bundle->RemoveBehavior(StringToBehaviorType(names[static_cast<size_t>(deleteBehaviorIndex)]));
    ImGui::PopID();
    return changed;
}
