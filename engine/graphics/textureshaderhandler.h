#pragma once
// The textured pass: the renderer's mesh with a texture whose coordinates are flipped,
// scaled and moved by the pass's texture matrix (sprite-sheet frames set it). As
// TextureWarp it draws additively into the warp vectors without the depth test.
#include "engine/graphics/shaderhandler.h"
#include "math/matrix4.h"

struct textureFlip
{
    bool horizontal = false; // mirrors the sprite left to right
    bool vertical = false;
};

// The 16 bytes the textured pixel stage reads as its parameter block.
struct texturePixelBlock
{
    int32_t hueBlendIndex = 0;
    float isWarp = 0.0f;
    float warpStrength = 1.0f;
    float padding = 0.0f;
};
static_assert(sizeof(texturePixelBlock) == 16, "the texture block is 16 bytes");

// Translation(-0.5, -0.5) x Scale(fx, fy) x Translation(0.5, 0.5) x Scale(scale) x
// Translation(offset), with fx or fy -1 for a flipped axis: a flip mirrors the unit square
// about its middle before the frame is picked.
matrix4 TextureMatrix(const vector4& scale, const vector4& offset, const textureFlip& flip);

class textureShaderHandler : public entityShaderHandler
{
public:
    // `type` is Texture or TextureWarp.
    explicit textureShaderHandler(ShadingType type = ShadingType::Texture);

    void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt) override;
    std::shared_ptr<shaderHandler> Clone() const override;
    // The entity comparison, then textureID, textureOffset, textureScale, the flips,
    // texLockScale, hueBlendID and samplerStateID; not warpStrength.
    bool Differs(const shaderHandler& other) const override;

    // Writes textured records of copies of the first `count` instances; the texture
    // matrix is computed once, from the first instance (with texLockScale, whose scale
    // becomes textureScale and stays so). False when nothing can be drawn.
    virtual bool UploadTexturedInstances(renderer& r, const std::vector<renderInstance>& instances,
                                         uint32_t count);

    // The texture is looked up by the new name at the next draw.
    void SetTextureName(const std::string& name);
    // Maps the unit texture square onto the pixel rectangle (x0, y0)-(x1, y1) of a sheet
    // of the given size; a sheet size that is not positive changes nothing.
    void SetFrame(float x0, float y0, float x1, float y1, float width, float height);

    // The pixel block: set at each draw, but for warpStrength.
    int32_t hueBlendIndex = 0;
    float isWarp = 0.0f;
    float warpStrength = 1.0f;
    float padding = 0.0f;

    std::string hueBlendID = "Linear Dodge";
    std::string samplerStateID = "wrap";
    vector4 textureScale{1.0f, 1.0f, 0.0f, 0.0f};
    std::string textureID = "error";
    vector4 textureOffset{0.0f, 0.0f, 0.0f, 0.0f};
    textureFlip texFlip;
    bool texLockScale = false;

protected:
    bool TextureDiffers(const shaderHandler& other) const;

private:
    void DrawTextured(renderer& r, const std::vector<renderInstance>& instances, uint32_t count);
};
