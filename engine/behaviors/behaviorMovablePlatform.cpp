/*
 * Keeps a platform travelling between two bounds on one axis. Init derives the bounds from the
 * starting position and gives the body its first velocity, so it has to run before the updates,
 * which compare the position with those bounds and reverse the velocity beyond them.
 */
#include "engine/behaviors/behaviorMovablePlatform.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"

// The physics system moves the platform by the velocity set here (a static body still
// travels by its own velocity); the behaviour only turns it round past a bound.

void behaviorMovablePlatform::Init()
{
    auto* t = owner ? owner->Get<transform>(ct::transform) : nullptr;
    if (!t)
        return;
    startPosition = t->position;
    t->dirty = true;
    // The ranges are distances, subtracted on the negative side: a start x of 4 with posXRange 3
    // and negXRange 1 gives the bounds 7 and 3.
    maxX = startPosition.x + posXRange;
    minX = startPosition.x - negXRange;
    maxY = startPosition.y + posYRange;
    minY = startPosition.y - negYRange;
    if (rigidBody* body = behaviorparts::Body(*owner))
    {
        const float speed = isMovingRight ? platformSpeed : -platformSpeed;
        body->velocity.x = movesHorizontally ? speed : 0.0f;
        body->velocity.y = movesHorizontally ? 0.0f : speed;
    }
}

void behaviorMovablePlatform::BehaviorUpdate(float /*dt*/)
{
    auto* t = owner ? owner->Get<transform>(ct::transform) : nullptr;
    rigidBody* body = owner ? behaviorparts::Body(*owner) : nullptr;
    if (!t || !body)
        return;
    t->dirty = true;
    const vector4& p = t->position;
    const auto reverse = [&](bool positive, float vx, float vy)
    {
        movingPositive = positive;
        body->velocity.x = vx;
        body->velocity.y = vy;
    };
    if (movesHorizontally)
    {
        // The test looks at the position, not the direction: a platform still past the bound on
        // the next step gets the same velocity again instead of flipping back.
        if (p.x > maxX)
            reverse(false, -platformSpeed, 0.0f);
        else if (p.x < minX)
            reverse(true, platformSpeed, 0.0f);
    }
    else
    {
        if (p.y > maxY)
            reverse(false, 0.0f, -platformSpeed);
        else if (p.y < minY)
            reverse(true, 0.0f, platformSpeed);
    }
}

void behaviorMovablePlatform::Stop()
{
    // The bounds stay as they are, and BehaviorUpdate leaves a platform stopped between them at
    // rest.
    if (rigidBody* body = owner ? behaviorparts::Body(*owner) : nullptr)
    {
        body->velocity.x = 0.0f;
        body->velocity.y = 0.0f;
    }
}

std::shared_ptr<behavior> behaviorMovablePlatform::Clone() const
{
    return std::make_shared<behaviorMovablePlatform>(*this);
}
