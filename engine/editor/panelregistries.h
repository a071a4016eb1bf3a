#pragma once
// The two registries of editing panels: component type name -> component panel, and
// shading type -> shader-data panel. Both are filled by their constructors during static
// initialisation and only read afterwards (main thread).
#include "engine/editor/propertiesgenerator.h"
#include "engine/factory.h"
#include "engine/graphics/shadingtype.h"

#include <memory>
#include <string>
#include <vector>

class ObjPropertiesFactory : public factory<std::string, std::shared_ptr<objPropertiesGenerator>>
{
public:
    // The panels of the component types the editor shows, under their "ct_*" keys.
    ObjPropertiesFactory();
};

class SDImguiPropertiesGenFactory
    : public factory<ShadingType, std::shared_ptr<shaderHandlerPropertiesGenerator>>
{
public:
    // The panels of the entity shader passes, under their shading types.
    SDImguiPropertiesGenFactory();
};

// Get inserts an empty panel for an absent key: ask HasComponentPanel first.
extern SDImguiPropertiesGenFactory sDImguiPropertiesGenFactory;
extern ObjPropertiesFactory objPropertiesFactory;

// Every component type name with a panel, ascending (the "Add Component" menu's items).
std::vector<std::string> ListComponentPanelNames();

// Whether the component type has a panel; inserts nothing.
bool HasComponentPanel(const std::string& name);
