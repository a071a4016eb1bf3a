#pragma once
// The parent panel: the entity this one follows, chosen among the level's entity names,
// the offset kept from it and whether it follows at all.
#include "engine/editor/propertiesgenerator.h"

class parentPropertiesGenerator : public objPropertiesGenerator
{
public:
    // True when this call changed the parent link, its name, the offset or the follow
    // flag; false for an empty pointer or a closed header.
    bool Generate(std::shared_ptr<component> c) override;
};
