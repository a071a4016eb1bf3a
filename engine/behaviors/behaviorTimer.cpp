#include "engine/behaviors/behaviorTimer.h"

behaviorTimer::behaviorTimer(uint32_t min_, uint32_t sec_, uint32_t bonus_)
    : min(min_), sec(sec_), timeLeft(static_cast<float>(min_ * 60u + sec_)), totalTime(timeLeft),
      bonus(bonus_)
{
}

// The countdown is not built yet: the body below that would hold it is empty.

void behaviorTimer::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorTimer::Clone() const
{
    return std::make_shared<behaviorTimer>(*this);
}
