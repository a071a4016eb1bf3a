// The player's death and respawn: the character fades out where it died while the
// camera fades the screen, waits at the respawn point, fades back in with a puff of
// smoke, and gets control back.
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorparts.h"
#include "engine/component/animation/animation.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/levelloader.h"

namespace
{
const char* const cRespawnEvent = "event:/sfx/player/respawn";
const char* const cSmoke = "char_RespawnSmoke";

entity* Camera()
{
    const std::vector<entity*> cameras = FindEntitiesByArchetype("camera");
    return cameras.empty() ? nullptr : cameras.front();
}

behaviorCamera* CameraBehaviorOf(entity& camera)
{
    auto* bundle = camera.Get<behaviorBundle>(ct::behaviorBundle);
    return bundle ? dynamic_cast<behaviorCamera*>(bundle->GetBehavior(bt_camera).get()) : nullptr;
}

void SetAlpha(entity& player, float alpha)
{
    if (auto* texture = behaviorparts::Texture(player))
        texture->color.w = alpha;
}
} // namespace

// Rearms all three timers, so every death plays the full sequence. Calling it again during the
// sequence would start it over, which is why ResolveSpikes checks alive first.
void behaviorPlayer::Die()
{
    if (godMode)
        return;
    cameraEffectStarted = false;
    alive = false;
    deathFadeTimer = deathFadeDuration;
    respawnDelayTimer = respawnDelay;
    fadeInTimer = fadeInDuration;
    if (!owner)
        return;
    if (auto* anim = owner->Get<animation>(ct::animation))
        anim->SetAnimation("Death");
    if (auto* s = owner->Get<sound>(ct::sound))
        s->SetPlaying(cRespawnEvent, false);
}

// Three countdowns run one after another: fade-out, wait, fade-in. Each starts once the one before
// has dropped below zero, and the earlier steps keep running on every update. With the default 2
// seconds each, control returns after about six seconds.
void behaviorPlayer::UpdateDeathSequence(float dt)
{
    rigidBody* body = behaviorparts::Body(*owner);
    auto* s = owner->Get<sound>(ct::sound);
    auto* emitters = owner->Get<particleEmitterBundle>(ct::particleEmitters);

    deathFadeTimer -= dt;
    if (body)
    {
        // Repeated on every update, so speed picked up in between is dropped, and the zero pole
        // takes the body out of magnetic play.
        body->velocity.x = 0.0f;
        body->velocity.y = 0.0f;
        body->magneticPole = 0;
    }
    SetNeutralPolarity();
    // Opacity follows the remaining time: 0.5 of 2 seconds left gives 0.25. Once the fade-in stage
    // is reached, it overwrites this value later in the same update.
    SetAlpha(*owner, deathFadeTimer / deathFadeDuration);

    behaviorCamera* camera = nullptr;
    if (entity* cameraEntity = Camera(); cameraEntity && deathFadeTimer < 1.0f)
    {
        camera = CameraBehaviorOf(*cameraEntity);
        // Started once per death; restarting it on each update would hold the elapsed time at
        // zero.
        if (!cameraEffectStarted && camera)
        {
            camera->fadeOut.running = true;
            camera->fadeOut.elapsed = 0.0f;
            camera->fadeOut.finished = false;
            // Half for fading out and half for fading in. A respawnDelay of 2 gives 1.5 seconds
            // each, together the last second of the character's fade plus the wait.
            const float duration = (respawnDelay + 1.0f) * 0.5f;
            camera->fadeOut.duration = duration;
            camera->fadeIn.duration = duration;
            cameraEffectStarted = true;
        }
    }

    if (!(deathFadeTimer < 0.0f))
        return;
    if (body)
    {
        body->velocity.x = 0.0f;
        body->velocity.y = 0.0f;
    }
    if (camera)
        camera->followPlayer = true;
    // Set again on every update from here on, which pins the character to the respawn point until
    // it has control.
    if (auto* t = owner->Get<transform>(ct::transform))
        t->SetPosition(respawnPosition);
    if (s)
    {
        s->SetPlaying("event:/sfx/player/player_death_spikes", false);
        s->SetPlaying("event:/sfx/player/player_death_fall", false);
    }
    respawnDelayTimer -= dt;

    if (!(respawnDelayTimer < 0.0f))
        return;
    // The reverse of the fade-out: a full timer gives 0, and 0.5 of 2 seconds left gives 0.75.
    SetAlpha(*owner, 1.0f - fadeInTimer / fadeInDuration);
    if (emitters)
        emitters->RestartEmitters(cSmoke);
    if (auto* anim = owner->Get<animation>(ct::animation))
        anim->SetAnimation("Idle");
    if (s)
        s->SetPlaying(cRespawnEvent, true);
    fadeInTimer -= dt;

    if (!(fadeInTimer < 0.0f))
        return;
    if (s)
        s->SetPlaying(cRespawnEvent, true);
    if (emitters)
        emitters->StopEmitters(cSmoke);
    if (camera)
        camera->SnapToPlayer();
    // From the next update normal movement runs again, and key presses are accepted.
    alive = true;
}
