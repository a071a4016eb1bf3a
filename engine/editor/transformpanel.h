#pragma once
// The placement panel: position, scale, rotation in degrees and the coordinate system of
// a transform, under a collapsing header named by the label prefix.
#include "engine/component/transform/transform.h"
#include "engine/editor/propertiesgenerator.h"

class transformPropertiesGenerator : public objPropertiesGenerator
{
public:
    // GenerateLabeled with the prefix "Transform ".
    bool Generate(std::shared_ptr<component> c) override;
    // True when the position, rotation or scale changed in this call; a change of the
    // coordinate system alone is not counted. Closed header: false, nothing drawn.
    virtual bool GenerateLabeled(transform& t, const std::string& prefix);
};
