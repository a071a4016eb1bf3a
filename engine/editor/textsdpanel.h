#pragma once
// The shader-data panel of a Text pass: its font image, spacing, scale, offset and text.
#include "engine/editor/propertiesgenerator.h"

class textSDPropertiesGenerator : public entitySDPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
