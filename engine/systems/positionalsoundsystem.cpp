#include "engine/systems/positionalsoundsystem.h"

#include "engine/component/sound/sound.h"
#include "engine/component/transform/transform.h"
#include "engine/componentkeys.h"
#include "engine/entitylists.h"
#include "engine/globals.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
const char* const playerArchetype = "player";

// The first entity of the visible space made from the player archetype, whether or not
// it is one of this system's members.
const entity* FindPlayer()
{
    if (currentSpace < 0 || currentSpace >= spaceCount)
        return nullptr;
    for (const entity* e : entityLists[currentSpace])
        if (e && e->archetype == playerArchetype)
            return e;
    return nullptr;
}

// The length of the difference over all four lanes, each in single precision.
float Distance(const vector4& a, const vector4& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    const float dw = a.w - b.w;
    return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
}
} // namespace

float DistanceParameterValue(float d, float maximum)
{
    // An infinite coordinate would otherwise pass as the maximum; a broken position must
    // not move the sound at all.
    if (!std::isfinite(d))
        return std::numeric_limits<float>::quiet_NaN();
    float v = (d / 10.0f) * d;
    if (v < 0.0f)
        return 0.0f;
    return maximum < v ? maximum : v;
}

positionalSoundSystem::positionalSoundSystem() : entitySystem({}, {ct::transform, ct::sound}) {}

void positionalSoundSystem::Update()
{
    const entity* player = FindPlayer();
    const auto* playerPlace = player ? player->Get<transform>(ct::transform) : nullptr;
    if (!playerPlace)
        return;
    for (entity* e : GetActiveEntities())
    {
        if (e->archetype == playerArchetype)
            continue;
        auto* s = e->Get<sound>(ct::sound);
        const auto* place = e->Get<transform>(ct::transform);
        if (!s || !place)
            continue;
        const float d = Distance(place->position, playerPlace->position);
        for (const auto& [path, record] : s->events)
        {
            if (record.parameterCount == 0)
                continue;
            for (const auto& [name, description] : record.parameters)
                if (name.find("distance") != std::string::npos)
                    s->SetParameter(path, name, DistanceParameterValue(d, record.GetParameterMaximum(name)));
        }
    }
}
