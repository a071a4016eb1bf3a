/*
 * Sets each handler's shading type and starting values, and clones through ShareHandler.
 */
#include "engine/graphics/screenpasshandlers.h"

screenSpaceHueBlending::screenSpaceHueBlending()
{
    shadingType = ShadingType::ScreenHueChanger;
}

std::shared_ptr<shaderHandler> screenSpaceHueBlending::Clone() const
{
    return ShareHandler(*this);
}

blurShaderHandler::blurShaderHandler()
{
    shadingType = ShadingType::Bloom;
    // Only passes 0 and 1 get values, matching the default numPasses of 2; passes 2 and 3 stay
    // zeroed.
    for (int pass = 0; pass < 2; ++pass)
    {
        passes[pass].numBlurNeighbors = 20.0f;
        passes[pass].distance = 0.001f;
        passes[pass].strength = 1.0f;
    }
}

std::shared_ptr<shaderHandler> blurShaderHandler::Clone() const
{
    return ShareHandler(*this);
}
