/*
 * Converts the field-line handler to and from JSON using just the shared entity field helpers, and
 * stores nothing specific to this effect. The type check in Writes also guards Write.
 */
#include "engine/graphics/serializers/fieldlineseffectserializer.h"

#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/jsonread.h"

namespace
{
const char* const cMember = "FieldLinesEffectShaderData";
const char* const cWhere = "\"FieldLinesEffectShaderData\"";
} // namespace

std::shared_ptr<shaderHandler> fieldLinesEffectSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<vTBasedFieldLinesShaderHandler>();
    // A missing member is no error: the handler is returned as constructed.
    if (const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember))
        ReadEntityShaderFields(*data, handler, cWhere);
    return handler;
}

bool fieldLinesEffectSerializer::Writes(const shaderHandler& handler) const
{
    return dynamic_cast<const vTBasedFieldLinesShaderHandler*>(&handler) != nullptr;
}

void fieldLinesEffectSerializer::Write(const std::shared_ptr<shaderHandler>& handler,
                                       rapidjson::Value& shaderData, rapidjson::Value& rendererObject,
                                       rapidjson::Document& document)
{
    // The null test must come first, because Writes takes a reference. A refused handler leaves
    // both JSON values as they were.
    if (!handler || !Writes(*handler))
        return;
    WriteEntityShaderFields(handler, shaderData, document);
    jsonwrite::AddValue(rendererObject, cMember, shaderData, document.GetAllocator());
}
