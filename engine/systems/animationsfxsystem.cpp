/*
 * Turns animation frames into on and off requests for one named event of the entity's sound
 * component. It plays nothing itself: it only sets what is wanted, and frames that match neither
 * test leave the last request standing.
 */
#include "engine/systems/animationsfxsystem.h"

#include "engine/component/animation/animation.h"
#include "engine/component/animationsfx/animationsfx.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"

#include <algorithm>

namespace
{
template <typename T>
T* Find(const componentMap& components, const char* key)
{
    auto it = components.find(key);
    return it == components.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

bool Listed(const std::vector<int32_t>& frames, int64_t frame)
{
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}
} // namespace

animationSfxSystem::animationSfxSystem() : entitySystem({}, {ct::animation, ct::sound, ct::animationSfx})
{
    SetRate(60);
    EnableFixedStep();
}

void animationSfxSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    const auto* shown = Find<animation>(b, ct::animation);
    auto* s = Find<sound>(b, ct::sound);
    const auto* sfx = Find<animationSfx>(b, ct::animationSfx);
    if (!shown || !s || !sfx)
        return;
    // In 64 bits, so that eight before the lowest frame number cannot wrap round.
    const int64_t f = shown->currentFrame;
    // With frame 10 listed, frame 10 asks for the event, 11 to 17 change nothing and 18 withdraws
    // it, since 18 - 8 = 10.
    if (Listed(sfx->framesList, f))
        s->SetPlaying(sfx->soundEffectName, true);
    if (Listed(sfx->framesList, f - 8))
        s->SetPlaying(sfx->soundEffectName, false);
}
