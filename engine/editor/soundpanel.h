#pragma once
// The panel of "ct_sound": the entity's events, adding one of the known event paths,
// deleting the selected one, and the selected one's start flag and volume.
#include "engine/editor/propertiesgenerator.h"

class soundPropertiesGenerator : public objPropertiesGenerator
{
public:
    // Edits the sound in place and never reports a change.
    bool Generate(std::shared_ptr<component> c) override;
};
