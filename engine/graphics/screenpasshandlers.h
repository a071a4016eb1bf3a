#pragma once
// The two renderer passes that work on the whole screen: the hue blend over the finished
// scene, and the bloom that blurs the bright colours of the bloomable items.
#include "engine/graphics/screenbounds.h"
#include "engine/graphics/shaderhandler.h"

#include <optional>
#include <string>
#include <vector>

// The 32 bytes the hue blend's pixel stage reads.
struct huePixelBlock
{
    vector4 color{0.0f, 0.0f, 0.0f, 0.0f};
    int32_t hueBlendIndex = 0;
    int32_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(huePixelBlock) == 32, "the hue block is 32 bytes");

class screenSpaceHueBlending : public entityShaderHandler
{
public:
    screenSpaceHueBlending();

    std::shared_ptr<shaderHandler> Clone() const override;

    std::string hueBlendID = "Linear Dodge";
    huePixelBlock pixelBlock; // all zero at construction
};

// One blur pass's 672 bytes: weight k is the first float of slot k.
struct blurPassBlock
{
    float weights[40][4] = {};
    float screenWidth = 0.0f;
    float screenHeight = 0.0f;
    float subPass = 0.0f;
    float numBlurNeighbors = 0.0f;
    float distance = 0.0f;
    float strength = 0.0f;
    float padding[2] = {0.0f, 0.0f};
};
static_assert(sizeof(blurPassBlock) == 672, "a blur pass block is 672 bytes");

// The 32 bytes of the bright-colour extraction.
struct bloomExtractionBlock
{
    vector4 minimumColor{0.0f, 0.0f, 0.0f, 0.0f}; // x, y, z the target colour, w the intensity
    float usingIntensityOnly = 0.0f;              // used as a flag
    float maxDistFromTarget = 1.0f;
    float padding[2] = {0.0f, 0.0f};
};
static_assert(sizeof(bloomExtractionBlock) == 32, "the extraction block is 32 bytes");

// Where the three targets of the bloom chain ("bloomEntityRT",
// "halfSizeExtractedBloomColorsRT", "halfSizeblurRT") may hold anything but transparent
// black; unset, anywhere. The frame sets it while it knows (each target cleared, then the
// bloomable items drawn inside their rectangle); the bloom passes then draw only the
// pixels that what lies inside can reach, which gives the same picture as drawing them
// all, and grow it by what they spread.
void SetBloomContentBounds(std::optional<targetRect> bounds);
std::optional<targetRect> BloomContentBounds();

class blurShaderHandler : public entityShaderHandler
{
public:
    blurShaderHandler();

    // Bloom pass currentPass (drawn in engine/graphics/bloompasses.cpp): pass 0 first
    // extracts the bright colours and clears "bloomEntityRT"; each pass then blurs across
    // and up through "halfSizeblurRT" back into "bloomEntityRT", with blending off. The
    // arguments are not read; a currentPass outside 0 to 3 draws nothing.
    void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt) override;
    // The bright colours of "bloomEntityRT" into "halfSizeExtractedBloomColorsRT".
    void ExtractBloomColors();
    // Fills the first numBlurNeighbors weights (at most 40) of block currentPass by
    // distribution; an unknown distribution leaves them and is reported once per value.
    void SetBlurDistribution();
    std::shared_ptr<shaderHandler> Clone() const override;

    std::vector<std::string> distributionNames{"linear", "inverseLinear", "uniform"};
    int32_t distribution = 0; // index into distributionNames
    int32_t numPasses = 2;
    blurPassBlock passes[4];
    bloomExtractionBlock extraction;
    int32_t currentPass = 0;
};
