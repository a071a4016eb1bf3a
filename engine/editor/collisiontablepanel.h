#pragma once
// The panel of "ct_collision_table": which named table the entity answers contacts with,
// and for a level trigger the level it leads to.
#include "engine/editor/propertiesgenerator.h"

class collisionTablePropertiesGenerator : public objPropertiesGenerator
{
public:
    // True when the name, the responses or the level changed in this call; a closed
    // header changes nothing.
    bool Generate(std::shared_ptr<component> c) override;
};
