/*
 * Slides the view toward a goal ahead of the player and tints the screen during fades. Each update
 * steps the fades first, then picks an offset and a slide time from the player's velocity, mirrors
 * the offset with the sprite, lets a zone override it, and moves cameraPosition toward player plus
 * offset. lastOffset ties the steps together: a changed offset restarts the slide from the present
 * camera position. While followPlayer is set, the offset and the slide are bypassed.
 */
#include "engine/behaviors/behaviorCamera.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/component/cameraweight/cameraweight.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/levelloader.h"

#include <algorithm>
#include <cmath>

namespace
{
entity* Player()
{
    const std::vector<entity*> players = FindEntitiesByArchetype("player");
    return players.empty() ? nullptr : players.front();
}

} // namespace

behaviorCamera::behaviorCamera()
{
    fadeOut.target = &screenHue;
    fadeOut.from = {1, 1, 1, 1};
    fadeOut.to = {0, 0, 0, 0};
    fadeIn.target = &screenHue;
    fadeIn.from = {0, 0, 0, 0};
    fadeIn.to = {1, 1, 1, 1};
}

void behaviorCamera::InterpolationStep(timedInterpolation& r, float dt)
{
    if (!r.running)
        return;
    r.elapsed += dt;
    // A fade of no length is over at once rather than a division by zero.
    const float t = r.duration > 0.0f ? r.elapsed / r.duration : 1.0f;
    // A long last step can overshoot: at 0.9 s of a 1 s fade, a dt of 0.2 gives a t of 1.1. The
    // end test below then puts the target exactly on its end value.
    if (r.target)
        *r.target = r.from + (r.to - r.from) * t;
    if (t >= 1.0f)
    {
        r.running = false;
        if (r.target)
            *r.target = r.to;
        // Stays set until the caller clears it. The elapsed time is not reset here, so whoever
        // starts the fade again must zero it as well.
        r.finished = true;
    }
}

void behaviorCamera::Init()
{
    auto* t = owner ? owner->Get<transform>(ct::transform) : nullptr;
    if (!t)
        return;
    cameraPosition = t->position;
    SetCameraTarget(&cameraPosition);
}

void behaviorCamera::BehaviorUpdate(float dt)
{
    if (!owner)
        return;
    InterpolationStep(fadeOut, dt);
    InterpolationStep(fadeIn, dt);
    if (fadeOut.finished)
    {
        fadeOut.finished = false;
        fadeIn.running = true;
        fadeIn.elapsed = 0.0f;
        fadeIn.finished = false;
    }
    if (fadeOut.running || fadeIn.running)
        if (auto* hue = behaviorparts::Handler<shaderHandler>(*owner, ShadingType::ScreenHueChanger))
            hue->color = screenHue;

    entity* player = Player();
    auto* playerTransform = player ? player->Get<transform>(ct::transform) : nullptr;
    if (!playerTransform)
        return;
    const vector4 p = playerTransform->position;
    auto* own = owner->Get<transform>(ct::transform);

    if (followPlayer)
    {
        SetCameraTarget(&playerTransform->position);
        if (own)
            own->SetPosition(p);
        return;
    }

    vector4 o{distRunning, 0, 0, 0};
    float T = timeToGetToDistRunning;
    if (const rigidBody* body = behaviorparts::Body(*player))
    {
        const vector4& v = body->velocity;
        if (std::fabs(static_cast<double>(v.x)) <= 0.07 && std::fabs(static_cast<double>(v.y)) <= 0.07)
        {
            o = {distanceIdle, 0, 0, 0};
            T = timeToDistlIdle;
        }
        if (v.y < -yVelocityTrigger)
        {
            o = distFalling;
            T = timeToDistFalling;
        }
        if (v.y > yVelocityTrigger)
        {
            o = {distFalling.x, -distFalling.y, distFalling.z, distFalling.w};
            T = timeToDistFalling;
        }
    }
    // Done before the zones are applied, since a locked axis holds a world coordinate that must
    // not be mirrored.
    if (const auto* texture = behaviorparts::Texture(*player); texture && texture->texFlip.horizontal)
        o.x = -o.x;

    vector4 g = p + o;
    ApplyCameraWeights(p, o, g, T);

    if (o != lastOffset) // a NaN lane counts as a change
    {
        lastOffset = o;
        moveElapsed = 0.0f;
        moveStart = cameraPosition;
    }
    // With the player at x 10 and an offset of 3 the goal is 13; 0.5 s into a 2 s slide from 8, f
    // is 0.25 and x is 9.25. Once f reaches 1, the camera keeps to the goal as the player moves.
    moveElapsed = std::min(moveElapsed + dt, T);
    // A slide of no length arrives at once rather than dividing by zero.
    const float f = T > 0.0f ? moveElapsed / T : 1.0f;
    const vector4& s = moveStart;
    cameraPosition = {s.x + (g.x - s.x) * f, s.y + (g.y - s.y) * f, 0.0f, s.w + (g.w - s.w) * f};
    SetCameraTarget(&cameraPosition);
    if (own)
        own->SetPosition(cameraPosition);
}

void behaviorCamera::ApplyCameraWeights(const vector4& p, vector4& o, vector4& g, float& T) const
{
    for (entity* zone : FindEntitiesByArchetype("cam_weight"))
    {
        const auto* t = zone->Get<transform>(ct::transform);
        if (!t)
            continue;
        const vector4& c = t->position;
        const vector4& size = t->scale;
        // The scale is the zone's full size: centre 10 and width 8 cover x from 6 to 14, edges
        // excluded.
        if (!(std::fabs(c.x - p.x) < size.x * 0.5f && std::fabs(c.y - p.y) < size.y * 0.5f))
            continue;
        if (const auto* weight = zone->Get<cameraWeight>(ct::cameraWeight))
        {
            // The offset takes the goal's world coordinate too, so a locked axis stays constant
            // inside the zone and does not restart the slide as the player moves.
            if (weight->xLock)
                o.x = g.x = c.x + weight->offset.x;
            if (weight->yLock)
                o.y = g.y = c.y + weight->offset.y;
            T = weightTime;
            return;
        }
        // A zone without a weight centres the view but does not end the search, so a later zone
        // around the player can override it.
        o = c;
        g = c;
        T = weightTime;
    }
}

void behaviorCamera::SnapToPlayer()
{
    followPlayer = false;
    entity* player = Player();
    const auto* t = player ? player->Get<transform>(ct::transform) : nullptr;
    if (!t)
        return;
    // Whether or not the next offset equals this value, the slide begins at the player, since
    // moveStart and cameraPosition are both set there.
    lastOffset = t->position;
    moveElapsed = 0.0f;
    moveStart = t->position;
    cameraPosition = t->position;
}

std::shared_ptr<behavior> behaviorCamera::Clone() const
{
    auto copy = std::make_shared<behaviorCamera>();
    copy->distRunning = distRunning;
    copy->distFalling = distFalling;
    copy->yVelocityTrigger = yVelocityTrigger;
    copy->distanceIdle = distanceIdle;
    copy->timeToGetToDistRunning = timeToGetToDistRunning;
    copy->timeToDistFalling = timeToDistFalling;
    copy->timeToDistlIdle = timeToDistlIdle;
    return copy;
}
