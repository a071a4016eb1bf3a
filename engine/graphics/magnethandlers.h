#pragma once
// The two passes that show a magnetic body's field around it: the field-strength vectors
// drawn into the warp targets, and the field lines drawn into the scene. Both draw the
// shared "magnetEffectVectorMesh".
#include "engine/graphics/shaderhandler.h"

// The 48 bytes the magnet pixel stage reads.
struct magnetPixelBlock
{
    float magneticPole = 0.0f; // the pole as a float, refreshed at every draw
    float warpFrequency = 0.0f;
    float warpOffset = 0.0f; // advanced at every draw
    float warpSpeed = 0.0f;
    vector4 color{0.0f, 0.0f, 0.0f, 0.0f};
    float warpStrength[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
static_assert(sizeof(magnetPixelBlock) == 48, "the magnet block is 48 bytes");

class MagStrVectorfieldShaderHandler : public entityShaderHandler
{
public:
    MagStrVectorfieldShaderHandler();

    std::shared_ptr<shaderHandler> Clone() const override;
    // The base comparison (not blendStateID), then the offsets, the strength floats,
    // magnetRange, magneticPole and every float of the pixel block; not magneticStrength.
    bool Differs(const shaderHandler& other) const override;
    std::string GetMeshName() const override;

    float warpStrength = 0.8f;
    float strengthPadding[3] = {0.0f, 0.0f, 0.0f}; // follow warpStrength into the block
    std::string meshName = "magnetEffectVectorMesh";
    float magnetRange = 0.1f;
    float magneticStrength = 0.0f;
    vector4 innerOffset{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 outerOffset{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t magneticPole = 1;
    magnetPixelBlock pixelBlock;
};

class vTBasedFieldLinesShaderHandler : public entityShaderHandler
{
public:
    vTBasedFieldLinesShaderHandler();

    std::shared_ptr<shaderHandler> Clone() const override;
    std::string GetMeshName() const override;

    std::string meshName = "magnetEffectVectorMesh";
};
