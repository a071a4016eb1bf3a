#include "engine/behaviors/behaviorTimer.h"

#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorparts.h"
#include "engine/component/animation/animation.h"
#include "engine/component/sound/sound.h"
#include "engine/graphics/text.h"
#include "engine/systemmanager.h"

#include <string>

namespace
{
constexpr float cWarningSeconds = 30.0f;
constexpr float cCountdownSeconds = 10.0f;
constexpr vector4 cCountdownColor{1.0f, 0.0f, 0.0f, 1.0f};

// Two digits or more, with a "0" before any value under ten (negative ones too).
std::string Padded(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}
} // namespace

behaviorTimer::behaviorTimer(uint32_t min_, uint32_t sec_, uint32_t bonus_)
    : min(min_), sec(sec_), timeLeft(static_cast<float>(min_ * 60u + sec_)), totalTime(timeLeft),
      bonus(bonus_)
{
}

std::string behaviorTimer::FormatTime(float seconds)
{
    // Beyond the 32-bit range the count would be undefined; such a time is shown clamped.
    const float bounded =
        seconds < -2147483520.0f ? -2147483520.0f : (seconds > 2147483520.0f ? 2147483520.0f : seconds);
    const int n = static_cast<int>(bounded);
    return Padded(n / 60) + " " + Padded(n % 60);
}

void behaviorTimer::BehaviorUpdate(float dt)
{
    timeLeft -= dt;
    if (timeLeft <= 0.0f && !debugGodMode)
        if (auto* manager = systemManager::Instance())
            manager->ChangeLevel("GameOver");
    UpdateText();

    auto* progress = owner ? owner->Get<animation>(ct::animation) : nullptr;
    if (!progress)
        return;
    // A level without time has no share of it elapsed: its bar stays where it is.
    if (totalTime > 0.0f)
    {
        const float share =
            (totalTime - timeLeft) / totalTime * static_cast<float>(progress->GetEndingFrame());
        // Time added beyond the total gives a negative index, which as an unsigned value
        // is no cell and leaves the frame alone.
        if (share > -2147483520.0f && share < 2147483520.0f)
            progress->SetCurrentFrame(static_cast<uint32_t>(static_cast<int32_t>(share)));
    }
    auto* s = owner->Get<sound>(ct::sound);
    if (timeLeft < cWarningSeconds && s)
        s->SetPlaying("event:/sfx/UI&HUD/warning", true);
    if (timeLeft < cCountdownSeconds)
    {
        if (s)
            s->SetPlaying("event:/sfx/UI&HUD/countdown", true);
        if (auto* label = behaviorparts::Handler<shaderHandler>(*owner, ShadingType::Text))
            label->color = cCountdownColor;
    }
}

void behaviorTimer::UpdateText()
{
    if (auto* label = owner ? behaviorparts::Handler<text>(*owner, ShadingType::Text) : nullptr)
        label->textString = FormatTime(timeLeft);
}

std::shared_ptr<behavior> behaviorTimer::Clone() const
{
    return std::make_shared<behaviorTimer>(*this);
}
