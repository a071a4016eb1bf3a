#pragma once
// The shader-data panel of a Color pass: the common widgets and the blend state.
#include "engine/editor/propertiesgenerator.h"

class colorSDPropertiesGenerator : public entitySDPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
