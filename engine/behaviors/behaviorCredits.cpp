#include "engine/behaviors/behaviorCredits.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/globals.h"
#include "engine/levelloader.h"

namespace
{
// The phases after the first wait, in seconds of game time.
constexpr float cFadeInSeconds = 2.0f;
constexpr float cHoldSeconds = 67.0f;
constexpr float cFadeOutSeconds = 2.0f;
// The screen's own colour follows the button only while it is this faint.
constexpr float cFollowBelow = 0.5f;

shaderHandler* Pass(entity* e, ShadingType type)
{
    return e ? behaviorparts::Handler<shaderHandler>(*e, type) : nullptr;
}
} // namespace

void behaviorCredits::Init()
{
    // A level's entities are set up while the loading screen is the visible space.
    buttonEntity = FindEntityByArchetype("button", currentSpace != 0 ? 0 : 1);
    SetAlpha(0.0f);
}

void behaviorCredits::SetAlpha(float alpha)
{
    if (buttonEntity)
    {
        if (auto* picture = Pass(buttonEntity, ShadingType::Texture))
            picture->color.w = alpha;
        if (auto* label = Pass(buttonEntity, ShadingType::Text))
            label->color.w = alpha;
    }
    if (auto* own = Pass(owner, ShadingType::Color); own && own->color.w < cFollowBelow)
        own->color.w = alpha;
}

void behaviorCredits::BehaviorUpdate(float dt)
{
    countdown -= dt;
    if (countdown < 0.0f)
    {
        if (!fadeInStarted)
        {
            fadeInStarted = true;
            countdown = cFadeInSeconds;
        }
        else if (!holdStarted)
        {
            holdStarted = true;
            countdown = cHoldSeconds;
        }
        else if (!fadeOutStarted)
        {
            fadeOutStarted = true;
            countdown = cFadeOutSeconds;
        }
    }
    if (fadeInStarted && !holdStarted)
        if (auto* picture = Pass(buttonEntity, ShadingType::Texture))
            SetAlpha(picture->color.w + fadeRate);
    if (fadeOutStarted)
        if (auto* own = Pass(owner, ShadingType::Color); own && own->color.w > 0.0f)
            own->color.w -= fadeRate;
}

std::shared_ptr<behavior> behaviorCredits::Clone() const
{
    return std::make_shared<behaviorCredits>();
}
