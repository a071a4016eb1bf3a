#pragma once
// The panel of "ct_animationParticles": the animation frames on which the named emitters
// restart, and their name.
#include "engine/editor/propertiesgenerator.h"

class animationParticlesPropertiesGenerator : public objPropertiesGenerator
{
public:
    // Edits the component in place and never reports a change.
    bool Generate(std::shared_ptr<component> c) override;
};
