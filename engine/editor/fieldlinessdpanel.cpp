/*
 * Draws the common shader-data widgets for the handler it gets, without checking its class.
 */
#include "engine/editor/fieldlinessdpanel.h"

#include "engine/editor/shaderdatacommon.h"

void fieldLinesEffectSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler,
                                                     const std::string& prefix)
{
    DrawShaderDataCommon(handler, prefix);
}
