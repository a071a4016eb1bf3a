/*
 * Edits a camera weight's axis locks and offset, then asks the weight whether it differs from a
 * copy taken before the widgets. A component of another class returns false.
 */
#include "engine/editor/cameraweightpanel.h"

#include "engine/component/cameraweight/cameraweight.h"

#include <imgui.h>

bool cameraWeightGenerator::Generate(std::shared_ptr<component> c)
{
    auto* weight = dynamic_cast<cameraWeight*>(c.get());
    if (!weight)
        return false;
    const cameraWeight before = *weight;
    if (ImGui::CollapsingHeader("ct_cameraWeight"))
    {
        ImGui::Checkbox("xLock", &weight->xLock);
        ImGui::Checkbox("yLock", &weight->yLock);
        // DragFloat2 works on two adjacent floats, so the offset is copied out and stored back
        // only after an edit.
        float offset[2] = {weight->offset.x, weight->offset.y};
        if (ImGui::DragFloat2("ofset", offset, 1.0f, 0.0f, 0.0f, "%.3f"))
        {
            weight->offset.x = offset[0];
            weight->offset.y = offset[1];
        }
    }
    return weight->Differs(before);
}
