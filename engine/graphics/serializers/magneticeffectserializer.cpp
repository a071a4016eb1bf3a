/*
 * Loads and stores the effect's offsets and warp settings beside the common entity fields. Some
 * settings live on the handler and others in its pixelBlock, while the JSON keeps them flat, side
 * by side. Read sets a default before each lookup, so an absent key gives a fixed value; Write
 * emits the same keys, and both leave early when they have nothing to work on.
 */
#include "engine/graphics/serializers/magneticeffectserializer.h"

#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

namespace
{
const char* const cMember = "MagneticEffectShaderData";
const char* const cWhere = "\"MagneticEffectShaderData\"";
} // namespace

std::shared_ptr<shaderHandler> MagneticEffectSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<MagStrVectorfieldShaderHandler>();
    const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember);
    // Here the handler keeps its constructor's values; the defaults below apply only once the
    // member exists.
    if (!data)
        return handler;

    // Each default is assigned before its read, and the order matters: reversed, it would wipe out
    // the loaded value. A member holding just "warpSpeed": 2 gives strength 0.9, frequency 1,
    // offset 0 and speed 2.
    handler->innerOffset = vector4{0.0f, 0.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(*data, "innerOffset", handler->innerOffset, cWhere);
    handler->outerOffset = vector4{0.0f, 0.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(*data, "outerOffset", handler->outerOffset, cWhere);
    handler->warpStrength = 0.9f;
    shaderdata::ReadFloat(*data, "warpStrength", handler->warpStrength, cWhere);
    handler->pixelBlock.warpFrequency = 1.0f;
    shaderdata::ReadFloat(*data, "warpFrequency", handler->pixelBlock.warpFrequency, cWhere);
    handler->pixelBlock.warpOffset = 0.0f;
    shaderdata::ReadFloat(*data, "warpOffset", handler->pixelBlock.warpOffset, cWhere);
    handler->pixelBlock.warpSpeed = 0.0f;
    shaderdata::ReadFloat(*data, "warpSpeed", handler->pixelBlock.warpSpeed, cWhere);

    ReadEntityShaderFields(*data, handler, cWhere);
    return handler;
}

bool MagneticEffectSerializer::Writes(const shaderHandler& handler) const
{
    return dynamic_cast<const MagStrVectorfieldShaderHandler*>(&handler) != nullptr;
}

void MagneticEffectSerializer::Write(const std::shared_ptr<shaderHandler>& base, rapidjson::Value& shaderData,
                                     rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    // The cast gives access to the warp fields and also turns away null and other handler types
    // before anything is written.
    auto handler = std::dynamic_pointer_cast<MagStrVectorfieldShaderHandler>(base);
    if (!handler)
        return;
    auto& alloc = document.GetAllocator();
    WriteEntityShaderFields(handler, shaderData, document);
    rapidjson::Value inner = jsonwrite::Vector4(handler->innerOffset, alloc);
    jsonwrite::AddValue(shaderData, "innerOffset", inner, alloc);
    rapidjson::Value outer = jsonwrite::Vector4(handler->outerOffset, alloc);
    jsonwrite::AddValue(shaderData, "outerOffset", outer, alloc);
    jsonwrite::AddFloat(shaderData, "warpStrength", handler->warpStrength, alloc);
    jsonwrite::AddFloat(shaderData, "warpFrequency", handler->pixelBlock.warpFrequency, alloc);
    jsonwrite::AddFloat(shaderData, "warpOffset", handler->pixelBlock.warpOffset, alloc);
    jsonwrite::AddFloat(shaderData, "warpSpeed", handler->pixelBlock.warpSpeed, alloc);
    jsonwrite::AddValue(rendererObject, cMember, shaderData, alloc);
}
