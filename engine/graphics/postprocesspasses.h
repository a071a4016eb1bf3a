#pragma once
// The named full-screen passes the shader registry holds beside the shaders, and their
// global parameter blocks (the layouts of their shaders' second constant buffers).
#include "engine/graphics/shaderhandler.h"

struct warpParameterBlock
{
    float warpThickness = 0.0f;
    float warpDistance = 0.0f;
    float warpColorStrength = 0.0f;
    float minColorValue = 0.0f;
    float maxColorValue = 0.0f;
    float padding[3] = {0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(warpParameterBlock) == 32, "the warp block is 32 bytes");

struct ghostParameterBlock
{
    float ghostFactor = 0.0f;
    float padding[3] = {0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(ghostParameterBlock) == 16, "the ghost block is 16 bytes");

// Read by the warp pass every frame; the level editor edits it in place.
extern warpParameterBlock warpParameters;
extern ghostParameterBlock ghostParameters;

// A pass over the whole screen, run by name rather than drawn for an entity.
class postProcessingShaderHandler : public shaderHandler
{
public:
    // Draws the pass.
    virtual void Apply();
    // Copies the pass's parameter block into its shader's second constant buffer and binds
    // it to pixel-stage slot 0; nothing for passes without one.
    virtual void UploadParameters();
};

class warpEffectShaderHandler : public postProcessingShaderHandler
{
public:
    warpEffectShaderHandler();
    void UploadParameters() override;
};

class textureToBackBufferShaderHandler : public postProcessingShaderHandler
{
public:
    textureToBackBufferShaderHandler();
};

class TwoTextureCombinationShaderHandler : public postProcessingShaderHandler
{
public:
    TwoTextureCombinationShaderHandler();
};

class ghostingShaderHandler : public postProcessingShaderHandler
{
public:
    ghostingShaderHandler();
    void UploadParameters() override;
};
