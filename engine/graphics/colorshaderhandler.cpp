/*
 * Ties the Color shading type to the shared instanced pass; drawing ignores the frame time, and
 * cloning goes through ShareHandler.
 */
#include "engine/graphics/colorshaderhandler.h"

colorShaderHandler::colorShaderHandler()
{
    shadingType = ShadingType::Color;
}

void colorShaderHandler::Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count,
                              float /*dt*/)
{
    DrawInstancedPass(r, instances, count);
}

std::shared_ptr<shaderHandler> colorShaderHandler::Clone() const
{
    return ShareHandler(*this);
}
