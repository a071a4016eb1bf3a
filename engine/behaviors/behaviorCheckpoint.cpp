/*
 * Holds a checkpoint's animation still until Activate starts it; the first activation also plays
 * the sound and moves the background music on. The activated flag separates those one-time effects
 * from the animation, which is set playing on each call.
 */
#include "engine/behaviors/behaviorCheckpoint.h"

#include "engine/component/animation/animation.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/levelloader.h"

namespace
{
// Moves the background music one checkpoint on: every "Checkpoint" parameter of its
// first event goes up by one, as far as the parameter's range allows.
void AdvanceMusic()
{
    const std::vector<entity*> music = FindEntitiesByArchetype("BackgroundMusic");
    auto* s = music.empty() ? nullptr : music.front()->Get<sound>(ct::sound);
    if (!s || s->events.empty())
        return;
    auto& [path, event] = *s->events.begin();
    for (const auto& [name, description] : event.parameters)
    {
        if (name.find("Checkpoint") == std::string::npos)
            continue;
        float value = 0.0f;
        // A failed read counts as 0, so the parameter is set to 1; a value read as 2 is set to 3.
        if (event.instance.getParameterValue(name, &value) != platform::audio::Result::Ok)
            value = 0.0f;
        s->SetParameter(path, name, value + 1.0f);
    }
}
} // namespace

void behaviorCheckpoint::Init()
{
    if (auto* anim = owner ? owner->Get<animation>(ct::animation) : nullptr)
        anim->playing = false;
}

void behaviorCheckpoint::Activate()
{
    if (!owner)
        return;
    if (auto* anim = owner->Get<animation>(ct::animation))
        anim->playing = true;
    // The music moves only if the checkpoint has a sound component. The flag is set either way, so
    // a later call does not try again.
    if (!activated)
        if (auto* s = owner->Get<sound>(ct::sound))
        {
            s->SetPlaying("event:/sfx/environment/checkpoint", true);
            AdvanceMusic();
        }
    activated = true;
}

std::shared_ptr<behavior> behaviorCheckpoint::Clone() const
{
    return std::make_shared<behaviorCheckpoint>(*this);
}
