#pragma once
// The panel of "ct_particleEmitters": adding emitters, and for each its restart, its
// settings and the renderer its particles are drawn with.
#include "engine/editor/propertiesgenerator.h"

class particleEmitterPropertiesGenerator : public objPropertiesGenerator
{
public:
    // Every call counts as a change.
    bool Generate(std::shared_ptr<component> c) override;
};

// The settings of an emitter the panel adds.
struct emitterSettings;
emitterSettings NewEmitterSettings();
