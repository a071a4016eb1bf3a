#pragma once
// The shader-data panel of a Texture or TextureWarp pass: blend state (Texture), hue blend
// mode (Texture), warp strength (TextureWarp), sampler, image, texture offset and scale,
// scale lock and flips.
#include "engine/editor/propertiesgenerator.h"

class textureSDPropertiesGenerator : public entitySDPropertiesGenerator
{
public:
    void Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix) override;
};
