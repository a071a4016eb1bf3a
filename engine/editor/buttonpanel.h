#pragma once
// The panel of "ct_button": a menu button's action and whether it starts selected.
#include "engine/editor/propertiesgenerator.h"

#include <string>
#include <vector>

class buttonPropertiesGenerator : public objPropertiesGenerator
{
public:
    // True when the action or the selection flag changed in this call.
    bool Generate(std::shared_ptr<component> c) override;
};

// The action names a button may carry, ascending.
std::vector<std::string> ListButtonFunctorNames();
