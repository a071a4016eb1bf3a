#include "engine/systems/physicssystem.h"

#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systemmanager.h"

namespace
{
magnetFieldWriter& FieldWriter()
{
    static magnetFieldWriter writer;
    return writer;
}

// The player's magnet sound, on its "ct_sound" component: in range the sound is to play
// and its "env_blue_red" parameter to follow the pole; out of range only the parameter
// changes (to 0).
// The "ct_sound" class is not part of the build yet, so there is nothing to call: the
// sound stays silent until it is, and this is the one place that then calls
// sound::SetPlaying("event:/sfx/player/magnet", true) when in range and
// sound::SetParameter("event:/sfx/player/magnet", "env_blue_red", envBlueRed).
void PlayPlayerMagnetSound(component& /*sound*/, bool /*inRange*/, float /*envBlueRed*/) {}

// Hands the step's news to the system manager, the renderers and the sounds.
class systemOutlet : public physicsStepOutlet
{
public:
    void Collision(const std::shared_ptr<messageCollisionDetected>& m) override
    {
        systemManager::BroadcastMessage(m);
    }

    void PlayerMagnetSound(component& sound, bool inRange, float envBlueRed) override
    {
        PlayPlayerMagnetSound(sound, inRange, envBlueRed);
    }

    void MagnetVisual(entity& body, int32_t pole, bool inRange) override
    {
        if (component* renderer = body.FindComponent(ct::renderer))
            physicsSystem::SetMagnetFieldParams(*renderer, pole, inRange);
    }
};
} // namespace

void SetMagnetFieldWriter(magnetFieldWriter writer)
{
    FieldWriter() = std::move(writer);
}

physicsSystem::physicsSystem() : entitySystem({}, {ct::transform, ct::physics}) {}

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

void physicsSystem::SetMagnetFieldParams(component& renderer, int32_t pole, bool inRange)
{
    const magnetFieldWriter& writer = FieldWriter();
    if (!writer)
        return;
    const float speed = inRange ? 26.0f : 4.85f;
    writer(renderer, "warpFrequency", 7.5f);
    writer(renderer, "warpSpeed", pole == magneticPoleValue::Negative ? -speed : speed);
}

void physicsSystem::ResetMagnetVisuals()
{
    for (entity* e : GetActiveEntities())
    {
        const auto* p = e ? e->Get<physics>(ct::physics) : nullptr;
        if (!p || !p->rigidBody || p->rigidBody->magneticPole == magneticPoleValue::Neutral)
            continue;
        if (component* renderer = e->FindComponent(ct::renderer))
            SetMagnetFieldParams(*renderer, p->rigidBody->magneticPole, false);
    }
}
