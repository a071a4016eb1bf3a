#pragma once
// The shader-data panel of the Screen Hue Changer pass: its colour and hue blend mode.
#include "engine/editor/propertiesgenerator.h"

class postProcHueSDPropGen : public entitySDPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
