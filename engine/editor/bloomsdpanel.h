#pragma once
// The shader-data panel of the Bloom pass: its blur passes, target colour and distribution.
#include "engine/editor/propertiesgenerator.h"

class bloomSDPropertiesGenerator : public entitySDPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
