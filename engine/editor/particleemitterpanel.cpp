/*
 * Edits a bundle's emitters in place, each under its own collapsible header. The Add button is
 * handled first, then the emitters are walked, and each open one draws its settings and the
 * renderer used for its particles. Values go straight into the settings, and the spawn period is
 * derived from them again whenever the full set of widgets is drawn.
 */
#include "engine/editor/particleemitterpanel.h"

#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/editor/rendererpanel.h"
#include "engine/editor/shaderdatacommon.h"

#include <imgui.h>
#include <imgui_stdlib.h>

namespace
{
void Drag(const std::string& label, float& value, float speed = 0.01f, float minimum = 0.0f)
{
    ImGui::DragFloat(label.c_str(), &value, speed, minimum, 0.0f, "%.3f");
}

// Only x, y and z are shown; w keeps its value.
void DragXYZ(const std::string& label, vector4& v)
{
    float xyz[3] = {v.x, v.y, v.z};
    ImGui::DragFloat3(label.c_str(), xyz, 0.01f, 0.0f, 0.0f, "%.3f");
    v.x = xyz[0];
    v.y = xyz[1];
    v.z = xyz[2];
}

// A count shown as a float; no upper bound.
void DragCount(const std::string& label, int32_t& value)
{
    float shown = static_cast<float>(value);
    ImGui::DragFloat(label.c_str(), &shown, 1.0f, 1.0f, 0.0f, "%.0f");
    value = static_cast<int32_t>(shown);
}

void DrawEmitter(particleEmitter& e, const std::string& n)
{
    emitterSettings& s = e.settings;
    if (ImGui::Button("DeleteEmitter"))
    {
        // Only marks the emitter: the caller is still walking the vector by index, so nothing is
        // erased here. The return skips the other widgets for this frame.
        s.markedForDeletion = true;
        return;
    }
    if (ImGui::Button("Restart Emitter"))
        e.Restart();
    // Edited as a string of its own size, so that long names are not cut.
    ImGui::InputText(("Emitter Name " + n).c_str(), &s.emitterName);
    ImGui::Checkbox(("Start on Trigger " + n).c_str(), &s.isStartOnTrigger);
    ImGui::Checkbox(("Particles interactable with colliders " + n).c_str(), &s.isInteractable);
    Drag("Total Lifetime " + n, s.totalLifetime);
    Drag("Total Particle Lifetime " + n, s.totalParticleLifetime);
    Drag("Particles On time " + n, s.particleOnTime);
    Drag("Particles Off time " + n, s.particleOffTime);
    Drag("Random Particle Lifetime " + n, s.randomLifetime);
    DragXYZ("Force " + n, s.constantAcceleration);
    DragXYZ("Offset" + n, s.offset);
    DragXYZ("Random position factor " + n, s.randomPosition);
    Drag("Rotational Velocity " + n, s.rotationalVelocity);
    Drag("Initial Angle " + n, s.initialAngle);
    Drag("Random angle factor " + n, s.randomAngle);
    Drag("Initial Velocity " + n, s.initialVelocity);
    Drag("Particle Restitution " + n, s.particleRestitution);
    DragCount("Number of Particles " + n, s.numberOfParticles);
    DragCount("Particles per Second " + n, s.particlesPerSecond);
    // The period is kept outside the settings, so it has to follow the rate here or it would go
    // stale after an edit.
    e.spawnPeriod = SpawnPeriodFor(s.particlesPerSecond);
    Drag("Initial Scale " + n, s.initialScale, 0.01f, 0.000001f);
    Drag("Final Scale " + n, s.finalScale, 0.01f, 0.000001f);
    Drag("Random Scale Factor " + n, s.randomScaleFactor, 0.001f);
    DrawColor4("Initial Color " + n, s.intialColor);
    DrawColor4("Final Color " + n, s.finalColor);
    // Every emitter passes the same prefix; the ID pushed by the caller keeps their widgets apart.
    DrawRendererProperties(s.particleRender, "Emitter ");
}
} // namespace

// Overrides a few of the defaults; both colours start as opaque black, and the rest stays as
// emitterSettings sets it.
emitterSettings NewEmitterSettings()
{
    emitterSettings s;
    s.randomAngle = 0.23f;
    s.intialColor = {0, 0, 0, 1};
    s.finalColor = {0, 0, 0, 1};
    s.totalLifetime = 0.0f;
    s.totalParticleLifetime = 1.5f;
    s.particlesPerSecond = 20;
    return s;
}

bool particleEmitterPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* bundle = dynamic_cast<particleEmitterBundle*>(c.get());
    if (!bundle)
        return true;
    // Adding comes before the loop, so the new emitter appears in the same frame and the vector
    // does not grow while a reference into it is in use.
    if (ImGui::Button("Add Emitter"))
        bundle->emitters.emplace_back(NewEmitterSettings());
    for (size_t i = 0; i < bundle->emitters.size(); ++i)
    {
        // The numbers shown count from 1, so index 0 is headed Emitter1.
        const std::string n = std::to_string(i + 1);
        if (!ImGui::CollapsingHeader(("Emitter" + n).c_str()))
            continue;
        // The buttons and the renderer panel carry the same labels under every header.
        ImGui::PushID(static_cast<int>(i));
        DrawEmitter(bundle->emitters[i], n);
        ImGui::PopID();
    }
    return true;
}
