#pragma once
// The shader-data panel of the MagFieldLines pass: the common widgets only.
#include "engine/editor/propertiesgenerator.h"

class fieldLinesEffectSDPropertiesGenerator : public shaderHandlerPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
