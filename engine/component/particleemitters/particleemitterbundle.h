#pragma once
// "ct_particleEmitters": any number of particle emitters of one entity, in file order.
#include "engine/component.h"
#include "engine/component/particleemitters/particleemitter.h"

#include <memory>
#include <string>
#include <vector>

class particleEmitterBundle : public component
{
public:
    std::vector<particleEmitter> emitters;

    // Every emitter with its pools, clocks and settings.
    std::shared_ptr<component> Clone() const override;

    // Restart or Stop every emitter named `name` (gameplay and the editor find emitters
    // by name; all of that name are affected).
    void RestartEmitters(const std::string& name);
    void StopEmitters(const std::string& name);
};
