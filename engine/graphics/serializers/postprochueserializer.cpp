/*
 * Converts the screen hue blend between JSON and its handler. Read gathers the values in locals
 * with defaults of their own and assigns them together; Write stores the blend by name, and the
 * colour with its alpha as the fourth component.
 */
#include "engine/graphics/serializers/postprochueserializer.h"

#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

namespace
{
const char* const cMember = "PostProcessingHueBlendShaderData";
const char* const cWhere = "\"PostProcessingHueBlendShaderData\"";
} // namespace

std::shared_ptr<shaderHandler> postProcHueSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<screenSpaceHueBlending>();
    const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember);
    if (!data)
        return handler;

    bool enabled = true;
    shaderdata::ReadBool(*data, "enabled", enabled, cWhere);
    vector4 color{0.0f, 0.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(*data, "color", color, cWhere);
    // Read after "color" so that it wins: a colour ending in 0.2 with "alpha" 0.7 gives w = 0.7.
    // Without "alpha", the colour's own w stays.
    shaderdata::ReadFloat(*data, "alpha", color.w, cWhere);
    std::string hueBlendID = "Linear Dodge";
    shaderdata::ReadString(*data, "hueBlendID", hueBlendID, cWhere);

    handler->enabled = enabled;
    // This is the handler's inherited colour; pixelBlock.color is not filled here.
    handler->color = color;
    handler->hueBlendID = hueBlendID;
    return handler;
}

bool postProcHueSerializer::Writes(const shaderHandler& handler) const
{
    return dynamic_cast<const screenSpaceHueBlending*>(&handler) != nullptr;
}

void postProcHueSerializer::Write(const std::shared_ptr<shaderHandler>& base, rapidjson::Value& shaderData,
                                  rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    auto handler = std::dynamic_pointer_cast<screenSpaceHueBlending>(base);
    if (!handler)
        return;
    auto& alloc = document.GetAllocator();
    jsonwrite::AddBool(shaderData, "enabled", handler->enabled, alloc);
    jsonwrite::AddString(shaderData, "hueBlendID", handler->hueBlendID, alloc);
    // No separate "alpha" is written; Read finds it in w.
    rapidjson::Value color = jsonwrite::Vector4(handler->color, alloc);
    jsonwrite::AddValue(shaderData, "color", color, alloc);
    jsonwrite::AddValue(rendererObject, cMember, shaderData, alloc);
}
