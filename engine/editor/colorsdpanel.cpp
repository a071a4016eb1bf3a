/*
 * Hands the handler and the label prefix on to the shared shader-data widgets.
 */
#include "engine/editor/colorsdpanel.h"

#include "engine/editor/shaderdatacommon.h"

void colorSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix)
{
    DrawEntityShaderDataProperties(handler, prefix);
}
