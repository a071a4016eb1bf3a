/*
 * Copies a whole bundle, and restarts or stops emitters by comparing each one's name exactly, case
 * included; a name that matches none changes nothing.
 */
#include "engine/component/particleemitters/particleemitterbundle.h"

std::shared_ptr<component> particleEmitterBundle::Clone() const
{
    return std::make_shared<particleEmitterBundle>(*this);
}

void particleEmitterBundle::RestartEmitters(const std::string& name)
{
    for (auto& e : emitters)
        if (e.settings.emitterName == name)
            e.Restart();
}

void particleEmitterBundle::StopEmitters(const std::string& name)
{
    for (auto& e : emitters)
        if (e.settings.emitterName == name)
            e.Stop();
}
