#include "engine/editor/panelregistries.h"

#include "engine/editor/transformpanel.h"

// Defined in this order so that the shader-data panels exist first and go last.
SDImguiPropertiesGenFactory sDImguiPropertiesGenFactory;
ObjPropertiesFactory objPropertiesFactory;

ObjPropertiesFactory::ObjPropertiesFactory()
{
    Register("ct_transform", std::make_shared<transformPropertiesGenerator>());
}

SDImguiPropertiesGenFactory::SDImguiPropertiesGenFactory() = default;

std::vector<std::string> ListComponentPanelNames()
{
    std::vector<std::string> names;
    names.reserve(objPropertiesFactory.Entries().size());
    for (const auto& entry : objPropertiesFactory.Entries())
        names.push_back(entry.first);
    return names;
}

bool HasComponentPanel(const std::string& name)
{
    return objPropertiesFactory.Find(name) != nullptr;
}
