/*
 * Moves a blur handler's settings between JSON and memory. Read starts from a freshly constructed
 * handler, overlays the keys it finds and holds the counts and the distribution index to ranges
 * that the handler's arrays can take, reporting each correction. Write stores the settings back
 * under the same key names, building per-pass keys with PassKey as Read does. Writes tells by
 * dynamic type which handlers belong here.
 */
#include "engine/graphics/serializers/bloomserializer.h"

#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

#include <algorithm>

namespace
{
const char* const cMember = "BloomShaderData";
const char* const cWhere = "\"BloomShaderData\"";

// The handler's four pass blocks, of forty weight slots each.
constexpr int cPassSlots = 4;
constexpr int cWeightSlots = 40;
// Tie the two constants to the arrays: resizing passes or weights without changing these stops the
// build instead of letting the clamps in Read admit counts past the end.
static_assert(sizeof(blurShaderHandler::passes) == cPassSlots * sizeof(blurPassBlock));
static_assert(sizeof(blurPassBlock::weights) == cWeightSlots * 4 * sizeof(float));

// PassKey("distance", 1) gives "distance1"; pass numbers count from 0.
std::string PassKey(const char* name, int pass)
{
    return name + std::to_string(pass);
}
} // namespace

std::shared_ptr<shaderHandler> bloomSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<blurShaderHandler>();
    const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember);
    if (!data)
        return handler;

    // Larger counts would fill weights and draw passes past the blocks.
    int32_t passes = 2;
    shaderdata::ReadInt(*data, "numPasses", passes, cWhere);
    if (passes < 0 || passes > cPassSlots)
    {
        shaderdata::Report(cWhere, "\"numPasses\" " + std::to_string(passes) +
                                       " is outside 0 to 4; it is held to that range");
        // 6 becomes 4 and -1 becomes 0; at 0 the loop below reads no per-pass key.
        passes = std::clamp(passes, 0, cPassSlots);
    }
    handler->numPasses = passes;

    for (int i = 0; i < passes; ++i)
    {
        blurPassBlock& block = handler->passes[i];
        const std::string neighbors = PassKey("numBlurNeighbors", i);
        // The range is tested only after a successful read. The upper limit is 40 itself, since
        // the value counts slots rather than indexing them.
        if (shaderdata::ReadFloat(*data, neighbors.c_str(), block.numBlurNeighbors, cWhere) &&
            (block.numBlurNeighbors < 0.0f || block.numBlurNeighbors > cWeightSlots))
        {
            shaderdata::Report(cWhere, "\"" + neighbors + "\" is outside 0 to 40; it is held to that range");
            block.numBlurNeighbors = std::clamp(block.numBlurNeighbors, 0.0f, float(cWeightSlots));
        }
        shaderdata::ReadFloat(*data, PassKey("distance", i).c_str(), block.distance, cWhere);
        shaderdata::ReadFloat(*data, PassKey("strength", i).c_str(), block.strength, cWhere);
    }

    // A local copy takes the value, so Read never stores an index outside distributionNames; with
    // three names, 3 is already too large.
    int32_t distribution = handler->distribution;
    if (shaderdata::ReadInt(*data, "distribution", distribution, cWhere))
    {
        if (distribution < 0 || distribution >= static_cast<int32_t>(handler->distributionNames.size()))
        {
            // Drawing with an unknown distribution would report once per weight and frame.
            shaderdata::Report(cWhere,
                               "\"distribution\" " + std::to_string(distribution) +
                                   " names no blur distribution (0 linear, 1 inverseLinear, 2 uniform); "
                                   "0 is used");
            distribution = 0;
        }
        handler->distribution = distribution;
    }
    shaderdata::ReadFloat(*data, "usingIntensityOnly", handler->extraction.usingIntensityOnly, cWhere);
    shaderdata::ReadFloat(*data, "maxDistFromTarget", handler->extraction.maxDistFromTarget, cWhere);
    shaderdata::ReadVector(*data, "minimumColor", handler->extraction.minimumColor, cWhere);
    return handler;
}

void bloomSerializer::ReadEntityShaderData(const rapidjson::Value& shaderData,
                                           const std::shared_ptr<shaderHandler>& handler)
{
    // A handler that is null or not an entityShaderHandler is left alone.
    if (auto entity = std::dynamic_pointer_cast<entityShaderHandler>(handler))
        ReadBlendStateId(shaderData, entity, cWhere);
}

bool bloomSerializer::Writes(const shaderHandler& handler) const
{
    return dynamic_cast<const blurShaderHandler*>(&handler) != nullptr;
}

void bloomSerializer::Write(const std::shared_ptr<shaderHandler>& base, rapidjson::Value& shaderData,
                            rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    // Null or another handler type leaves both JSON values untouched.
    auto handler = std::dynamic_pointer_cast<blurShaderHandler>(base);
    if (!handler)
        return;
    auto& alloc = document.GetAllocator();
    jsonwrite::AddInt(shaderData, "numPasses", handler->numPasses, alloc);
    // All four blocks go out, but Read takes back only those below numPasses: with 2, the keys
    // ending in 2 and 3 are ignored and those blocks come back zeroed.
    for (int i = 0; i < cPassSlots; ++i)
    {
        const blurPassBlock& block = handler->passes[i];
        jsonwrite::AddFloat(shaderData, PassKey("numBlurNeighbors", i).c_str(), block.numBlurNeighbors,
                            alloc);
        jsonwrite::AddFloat(shaderData, PassKey("distance", i).c_str(), block.distance, alloc);
        jsonwrite::AddFloat(shaderData, PassKey("strength", i).c_str(), block.strength, alloc);
    }
    jsonwrite::AddInt(shaderData, "distribution", handler->distribution, alloc);
    jsonwrite::AddFloat(shaderData, "usingIntensityOnly", handler->extraction.usingIntensityOnly, alloc);
    jsonwrite::AddFloat(shaderData, "maxDistFromTarget", handler->extraction.maxDistFromTarget, alloc);
    rapidjson::Value minimum = jsonwrite::Vector4(handler->extraction.minimumColor, alloc);
    jsonwrite::AddValue(shaderData, "minimumColor", minimum, alloc);
    // Attached last, once shaderData holds every key.
    jsonwrite::AddValue(rendererObject, cMember, shaderData, alloc);
}
