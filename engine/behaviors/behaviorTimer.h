#pragma once
// "bt_timer": the level's countdown on the HUD; each first checkpoint touch adds the
// bonus, and the level ends in "GameOver" when the time is up.
#include "engine/behaviors/behavior.h"

#include <cstdint>
#include <string>

class behaviorTimer : public behavior
{
public:
    behaviorTimer() = default;
    // The remaining and total time both start at min * 60 + sec seconds.
    behaviorTimer(uint32_t min_, uint32_t sec_, uint32_t bonus_);

    void BehaviorUpdate(float dt) override;
    // Writes the time left into the owner's text pass as minutes and seconds.
    void UpdateText();
    // "mm ss" of the whole seconds, truncated toward zero: 754.7 gives "12 34".
    static std::string FormatTime(float seconds);
    // Every member.
    std::shared_ptr<behavior> Clone() const override;

    uint32_t min = 0;
    uint32_t sec = 0;
    float timeLeft = 0.0f;
    float totalTime = 0.0f;
    uint32_t bonus = 10;
};
