#pragma once
// The flat-coloured pass: the renderer's mesh in the pass colour.
#include "engine/graphics/shaderhandler.h"

class colorShaderHandler : public entityShaderHandler
{
public:
    colorShaderHandler();

    void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt) override;
    std::shared_ptr<shaderHandler> Clone() const override;
};
