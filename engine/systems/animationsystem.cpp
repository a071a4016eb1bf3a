/*
 * Steps sprite-sheet animations and passes the current cell to the renderer's Texture handler.
 * Setup shows the cell once; after that each update runs the cell timer, and a timer that reaches
 * zero leads through NextFrame to ShowAnimationFrame. The timer and the playing state live in the
 * animation component, so the system holds none of its own.
 */
#include "engine/systems/animationsystem.h"

#include "engine/component/animation/animation.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/graphics/textureshaderhandler.h"

namespace
{
template <typename T> T* Find(const componentMap& m, const char* key)
{
    const auto found = m.find(key);
    return found == m.end() ? nullptr : dynamic_cast<T*>(found->second.get());
}
} // namespace

bool IsAnimationActive(const animation& anim)
{
    return !anim.currentAnimation.empty() && anim.currentAnimation != "none";
}

void ShowAnimationFrame(const animation& anim, renderer& r)
{
    if (anim.frames.empty())
        return;
    const animationFrame c = anim.GetFrame(static_cast<int32_t>(anim.currentFrame));
    const auto found = r.shaders.find(ShadingType::Texture);
    if (found == r.shaders.end())
        return;
    auto* texture = dynamic_cast<textureShaderHandler*>(found->second.get());
    if (!texture)
        return;
    // The handler takes the cell as two corners plus the sheet size: a 32 by 32 cell at (64, 0)
    // goes in as 64, 0, 96, 32.
    texture->SetFrame(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.x + c.w),
                      static_cast<float>(c.y + c.h), static_cast<float>(anim.sheetWidth),
                      static_cast<float>(anim.sheetHeight));
}

animationSystem::animationSystem() : entitySystem({}, {ct::animation, ct::renderer, ct::transform})
{
    SetRate(60);
    EnableFixedStep();
    pausable = false;
}

void animationSystem::SetupEntity(entity* e)
{
    if (!e)
        return;
    auto* anim = e->Get<animation>(ct::animation);
    auto* r = e->Get<renderer>(ct::renderer);
    if (anim && r && IsAnimationActive(*anim))
        ShowAnimationFrame(*anim, *r);
}

void animationSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    auto* anim = Find<animation>(b, ct::animation);
    auto* r = Find<renderer>(b, ct::renderer);
    if (anim && r && IsAnimationActive(*anim))
        AdvanceFrameTimer(*anim, *r);
}

void animationSystem::AdvanceFrameTimer(animation& anim, renderer& r)
{
    if (anim.finished || !anim.playing)
        return;
    // A run the set lacks was reported when the component was made; going on would
    // report it again on every tick.
    if (!anim.CurrentEntry())
        return;
    anim.frameTimer -= DeltaSeconds();
    if (anim.frameTimer <= 0.0f)
        NextFrame(anim, r);
}

// Playing is tested after the step because advancing may end the run; a stopped animation is left
// with a zero timer.
void animationSystem::NextFrame(animation& anim, renderer& r)
{
    ++anim;
    ShowAnimationFrame(anim, r);
    if (anim.playing)
    {
        // The duration is divided by the distance between the end frames: 0.5 s over frames 2 to 7
        // gives d = 5 and 0.1 s a cell, so a timer at -0.01 becomes 0.09. A run with d = 0 would
        // divide by zero, hence its own case.
        const auto d = static_cast<int32_t>(anim.GetEndingFrame() - anim.GetStartingFrame());
        if (d == 0)
            anim.frameTimer = 0.0f;
        else
            anim.frameTimer += anim.GetFrameDuration() / static_cast<float>(d);
    }
    else
        anim.frameTimer = 0.0f;
}
