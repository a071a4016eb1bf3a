/*
 * Draws the widgets for a particle component's frame list and emitter name and writes the edits
 * straight into the component. The list is drawn first, then a frame may be appended, and negative
 * frames are dropped last, so an appended negative frame is gone before the call ends.
 */
#include "engine/editor/animationparticlespanel.h"

#include "engine/component/animationparticles/animationparticles.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace
{
// The frame "Add Frame" appends, shared by every component the panel shows.
int32_t newParticleFrame = 0;
} // namespace

bool animationParticlesPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* a = dynamic_cast<animationParticles*>(c.get());
    if (!a || !ImGui::CollapsingHeader("Animation Particles"))
        return false;
    std::vector<int32_t>& frames = a->framesList;
    // DragScalarN needs at least one value to draw, so an emptied list gets frame 0 back.
    if (frames.empty())
        frames.push_back(0);
    const int32_t lowest = 0, highest = 200;
    ImGui::DragScalarN("Animation Frames for Particle Effects", ImGuiDataType_S32, frames.data(),
                       static_cast<int>(frames.size()), 1.0f, &lowest, &highest, "%d");

    float next = static_cast<float>(newParticleFrame);
    ImGui::DragFloat("New frame", &next, 1.0f, 1.0f, 0.0f, "%.0f");
    newParticleFrame = static_cast<int32_t>(next);
    if (ImGui::Button("Add Frame"))
        frames.push_back(newParticleFrame);
    // The last frame fills the gap and the same index is tested again, so order is not kept: {-1,
    // 5, 7} becomes {7, 5}.
    for (size_t i = 0; i < frames.size();)
        if (frames[i] < 0)
        {
            frames[i] = frames.back();
            frames.pop_back();
        }
        else
            ++i;
    ImGui::InputText("Effect name", &a->emitterName);
    return false;
}
