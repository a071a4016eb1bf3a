#include "engine/systems/physicssystem.h"

#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/systemmanager.h"

namespace
{
const char* const cMagnetEvent = "event:/sfx/player/magnet";

// Hands the step's news to the system manager, the renderers and the player's sound.
class systemOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<message>& m) override { systemManager::BroadcastMessage(m); }

    void PlayerMagnetSound(component& c, bool inRange, float envBlueRed) override
    {
        auto* s = dynamic_cast<sound*>(&c);
        if (!s)
            return;
        // Leaving the range only turns the parameter down; the sound itself plays on.
        if (inRange)
            s->SetPlaying(cMagnetEvent, true);
        s->SetParameter(cMagnetEvent, "env_blue_red", envBlueRed);
    }

    void MagnetVisual(entity& body, int32_t pole, bool inRange) override
    {
        if (auto* r = body.Get<renderer>(ct::renderer))
            physicsSystem::SetMagnetFieldParams(*r, pole, inRange);
    }
};
} // namespace

// The step walks its bodies itself: a per-body pass would only fill component maps for
// an update that does nothing.
physicsSystem::physicsSystem() : entitySystem({}, {ct::transform, ct::physics})
{
    updatesEntities = false;
}

physicsSystem::~physicsSystem() = default;

void physicsSystem::Update()
{
    // The active members as GetActiveEntities lists them, gathered into a kept list so
    // that a step allocates nothing for it.
    bodies_.clear();
    if (currentSpace >= 0 && currentSpace < spaceCount)
        bodies_.insert(bodies_.end(), membersBySpace[currentSpace].begin(),
                       membersBySpace[currentSpace].end());
    if (isPaused)
    {
        const auto& overlay = membersBySpace[OverlaySpaceForName(Levels().CurrentOverlay())];
        bodies_.insert(bodies_.end(), overlay.begin(), overlay.end());
    }

    systemOutlet outlet;
    step.Run(bodies_, DeltaSeconds(), outlet);
}

void physicsSystem::SetMagnetFieldParams(renderer& r, int32_t pole, bool inRange)
{
    const auto found = r.shaders.find(ShadingType::MagnetEffect);
    auto* field = found == r.shaders.end()
                      ? nullptr
                      : dynamic_cast<MagStrVectorfieldShaderHandler*>(found->second.get());
    if (!field)
        return;
    const float speed = inRange ? 26.0f : 4.85f;
    field->pixelBlock.warpFrequency = 7.5f;
    field->pixelBlock.warpSpeed = pole == magneticPoleValue::Negative ? -speed : speed;
}

void physicsSystem::ResetMagnetVisuals()
{
    for (entity* e : GetActiveEntities())
    {
        const auto* p = e ? e->Get<physics>(ct::physics) : nullptr;
        if (!p || !p->rigidBody || p->rigidBody->magneticPole == magneticPoleValue::Neutral)
            continue;
        if (auto* r = e->Get<renderer>(ct::renderer))
            SetMagnetFieldParams(*r, p->rigidBody->magneticPole, false);
    }
}
