#pragma once
// The two passes that show a magnetic body's field around it: the field-strength vectors
// drawn into the warp targets, and the field lines drawn into the scene. Both draw the
// shared "magnetEffectVectorMesh", rebuilt just before each of their draws from the
// entity's scale and the renderer's MagnetEffect pass, since every magnet shares it.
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

// The 48 bytes the field-lines pixel stage reads.
struct fieldLinePixelBlock
{
    vector4 color{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 scale{0.0f, 0.0f, 0.0f, 0.0f}; // the first instance's scale
    vector4 line{0.1f, 0.0f, 0.0f, 0.0f};  // x: the spacing of the lines across the ring
};
static_assert(sizeof(fieldLinePixelBlock) == 48, "the field-lines block is 48 bytes");

class MagStrVectorfieldShaderHandler : public entityShaderHandler
{
public:
    MagStrVectorfieldShaderHandler();

    // Draws the ring into "magStrVectorsRT" (signed vectors, added) and "magStrColorsRT"
    // (the tint, alpha-blended) at once, without the depth test, with "AddAndAlpha" and
    // this frame's view-projection; depth testing is on again afterwards. Skipped for an
    // entity scale with a (nearly) zero or non-finite x or y.
    void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt) override;
    std::shared_ptr<shaderHandler> Clone() const override;
    // The base comparison (not blendStateID), then the offsets, the strength floats,
    // magnetRange, magneticPole and every float of the pixel block; not magneticStrength.
    bool Differs(const shaderHandler& other) const override;
    std::string GetMeshName() const override;

    // Refreshes the pole, colour and strength copies of the pixel block, advances
    // warpOffset by dt x warpSpeed (kept unwrapped), and uploads the block to the
    // MagnetEffect shader's second constant buffer, bound to pixel-stage slot 0. The
    // members change even without a device.
    void UploadMagnetConstants(float dt);

    // The bytes uploaded: the pixel block with warpOffset as a phase in [0, 2 pi), so
    // that a long-running pass keeps its float precision.
    magnetPixelBlock UploadBlock() const;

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

    // Draws the ring into the field-lines shader's target with blendStateID and this
    // frame's view-projection. Skipped for a scale the magnet pass skips, and when the
    // renderer holds no MagnetEffect pass to build the ring from.
    void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt) override;
    std::shared_ptr<shaderHandler> Clone() const override;
    std::string GetMeshName() const override;

    // The block for an entity of the given scale.
    fieldLinePixelBlock MakeFieldLineBlock(const vector4& scale) const;
    // Builds that block and uploads it to the MagFieldLines shader's second constant
    // buffer, bound to pixel-stage slot 0. `r` and `dt` are not read.
    void UploadFieldLineConstants(renderer& r, const vector4& scale, float dt);

    std::string meshName = "magnetEffectVectorMesh";
};

// Whether the ring of an entity of this scale has finite corners: x and y finite and
// not (nearly) zero.
bool MagnetScaleDrawable(const vector4& scale);

// warpOffset as a phase in [0, 2 pi); 0 for a value that is not finite.
float WarpPhase(float warpOffset);

// Rewrites the registered "magnetEffectVectorMesh" (its bounds, vertices and vertex
// buffer) as the ring for `scale` from the range and offsets of the renderer's
// MagnetEffect pass. False, with the mesh unchanged, when the renderer holds no
// MagnetEffect pass, the mesh is not registered or the scale is not drawable.
bool RebuildMagnetVectorMesh(renderer& r, const vector4& scale);
