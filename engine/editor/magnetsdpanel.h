#pragma once
// The shader-data panel of the MagnetEffect pass: the common widgets, the ring's offsets and
// the warp's strength, frequency, offset and speed.
#include "engine/editor/propertiesgenerator.h"

class magneticEffectSDPropertiesGenerator : public shaderHandlerPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
