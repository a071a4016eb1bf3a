/*
 * Reads a colour handler from its JSON member and writes one back. Both directions are tied to one
 * member name, and Writes and Write accept the same dynamic type, so a handler the first refuses
 * is dropped by the second without a trace in the JSON.
 */
#include "engine/graphics/serializers/colorserializer.h"

#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

namespace
{
const char* const cMember = "ColorShaderData";
const char* const cWhere = "\"ColorShaderData\"";
} // namespace

std::shared_ptr<shaderHandler> colorSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<colorShaderHandler>();
    // Without the member the handler keeps its constructed state.
    if (const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember))
    {
        ReadEntityShaderData(*data, handler);
        ReadEntityShaderFields(*data, handler, cWhere);
    }
    return handler;
}

void colorSerializer::ReadEntityShaderData(const rapidjson::Value& shaderData,
                                           const std::shared_ptr<shaderHandler>& handler)
{
    // The cast is to the base class, so a handler of any entityShaderHandler type gets its blend
    // state here; others are passed over.
    if (auto entity = std::dynamic_pointer_cast<entityShaderHandler>(handler))
        ReadBlendStateId(shaderData, entity, cWhere);
}

bool colorSerializer::Writes(const shaderHandler& handler) const
{
    return dynamic_cast<const colorShaderHandler*>(&handler) != nullptr;
}

void colorSerializer::Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
                            rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    auto color = std::dynamic_pointer_cast<colorShaderHandler>(handler);
    if (!color)
        return;
    WriteBlendStateId(color, shaderData, document);
    jsonwrite::AddValue(rendererObject, cMember, shaderData, document.GetAllocator());
}
