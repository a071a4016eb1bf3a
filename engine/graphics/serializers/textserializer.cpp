/*
 * Reads and writes text passes by adding the text members to the texture code inherited from
 * textureSerializer. Read sets the text defaults and values, then lets ReadTextureData fill in the
 * rest. Write reuses WriteTextureFields but places the finished object itself, since the size and
 * offset go beside it.
 */
#include "engine/graphics/serializers/textserializer.h"

#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/graphics/text.h"
#include "engine/jsonread.h"

namespace
{
const char* const cMember = "TextShaderData";
const char* const cWhere = "\"TextShaderData\"";
const char* const cRendererWhere = "renderer object";
} // namespace

std::shared_ptr<shaderHandler> textSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<text>();
    const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, cMember);
    // The defaults assigned below apply only when the member exists; otherwise the handler keeps
    // what its constructor set.
    if (!data)
        return handler;

    handler->textString = "couldn't find real text";
    shaderdata::ReadString(*data, "text", handler->textString, cWhere);
    // "textureID" is one of the texture keys read below, with the same default.
    handler->characterWidth = 0.5f;
    shaderdata::ReadFloat(*data, "characterWidth", handler->characterWidth, cWhere);
    handler->lineHeight = 0.5f;
    shaderdata::ReadFloat(*data, "lineHeight", handler->lineHeight, cWhere);
    // A "scale" object replaces this default as a whole: {"x": 2} gives y 0, not 1.
    handler->scale = vector4{1.0f, 1.0f, 0.0f, 0.0f};
    shaderdata::ReadVector(rendererObject, "scale", handler->scale, cRendererWhere);
    handler->offset = vector4{0.0f, 0.0f, 0.0f, 0.0f};
    shaderdata::ReadVector(rendererObject, "offset", handler->offset, cRendererWhere);

    // Overwrites the shading type too: without "shaderType" the handler leaves here as Texture,
    // until the renderer reader gives it the type of its list entry.
    ReadTextureData(*data, handler, cWhere);
    return handler;
}

bool textSerializer::Writes(const shaderHandler& handler) const
{
    // The cast also accepts classes derived from text, unlike the exact match in
    // textureSerializer.
    return dynamic_cast<const text*>(&handler) != nullptr;
}

void textSerializer::Write(const std::shared_ptr<shaderHandler>& base, rapidjson::Value& shaderData,
                           rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    // Null for a handler of another class and for a null `base`; neither JSON object has been
    // touched at this point.
    auto handler = std::dynamic_pointer_cast<text>(base);
    if (!handler)
        return;
    auto& alloc = document.GetAllocator();
    // Always 5: text data read back under another type would lose the text members.
    WriteTextureFields(handler, ShadingType::Text, shaderData, document);
    jsonwrite::AddString(shaderData, "text", handler->textString, alloc);
    jsonwrite::AddFloat(shaderData, "characterWidth", handler->characterWidth, alloc);
    jsonwrite::AddFloat(shaderData, "lineHeight", handler->lineHeight, alloc);

    // The third and fourth components are not stored, so they read back as 0.
    rapidjson::Value scale = jsonwrite::Vector4(handler->scale, alloc, 2);
    jsonwrite::AddValue(rendererObject, "scale", scale, alloc);
    // All four components: the layout adds the whole offset, depth included.
    rapidjson::Value offset = jsonwrite::Vector4(handler->offset, alloc, 4);
    jsonwrite::AddValue(rendererObject, "offset", offset, alloc);
    // Placed last because the object is moved away; its fields have to be complete by now.
    jsonwrite::AddValue(rendererObject, cMember, shaderData, alloc);
}
