#pragma once
// The panel of "ct_cameraWeight": the locked axes and the offset of a camera-weight zone.
#include "engine/editor/propertiesgenerator.h"

class cameraWeightGenerator : public objPropertiesGenerator
{
public:
    // The weight has no comparison of its own, so every call counts as a change, with
    // the header open or closed.
    bool Generate(std::shared_ptr<component> c) override;
};
