/*
 * Converts texture handlers to and from their shader-data object and supplies the field code that
 * textSerializer builds on. Read picks the member first, then ReadTextureData reads the texture
 * keys before the common ones. Write fills the object first, then picks the member by what the
 * renderer object already holds. The warp flag affects only that choice of member, so the data has
 * the same layout for both passes.
 */
#include "engine/graphics/serializers/textureserializer.h"

#include "engine/graphics/serializers/shaderdatafields.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/jsonread.h"

#include <typeinfo>

namespace
{
const char* const cTextureMember = "TextureShaderData";
const char* const cTextureWarpMember = "TextureWarpShaderData";

std::string Quoted(const char* name)
{
    return std::string("\"") + name + "\"";
}
} // namespace

textureSerializer::textureSerializer(bool forTextureWarp_) : forTextureWarp(forTextureWarp_) {}

std::shared_ptr<shaderHandler> textureSerializer::Read(const rapidjson::Value& rendererObject)
{
    auto handler = std::make_shared<textureShaderHandler>(ShadingType::Texture);
    const char* member = cTextureMember;
    // A warp pass without a member of its own reads the shared one, so a renderer stored with only
    // a warp pass still loads. The test is for presence, not type: a "TextureWarpShaderData" that
    // is no object is reported and gives a default handler, without falling back to the shared
    // member.
    if (forTextureWarp && jsonread::Member(rendererObject, cTextureWarpMember))
        member = cTextureWarpMember;
    if (const rapidjson::Value* data = shaderdata::FindShaderData(rendererObject, member))
        ReadTextureData(*data, handler, Quoted(member));
    return handler;
}

void textureSerializer::ReadTextureData(const rapidjson::Value& shaderData,
                                        const std::shared_ptr<textureShaderHandler>& handler,
                                        const std::string& where)
{
    // The texture keys include "blendStateID" with the same default, so reading it once
    // more here would only repeat a report.
    ReadTextureKeys(shaderData, *handler, where);
    ReadEntityShaderFields(shaderData, handler, where);
}

void textureSerializer::ReadEntityShaderData(const rapidjson::Value& shaderData,
                                             const std::shared_ptr<shaderHandler>& base)
{
    // A null handler or one of another class is left as it is, without a report. The common
    // members are not read here; ReadEntityShaderFields does that.
    if (auto handler = std::dynamic_pointer_cast<textureShaderHandler>(base))
        ReadTextureKeys(shaderData, *handler, "texture data");
}

// Assigns each setting its default right before reading its key, so nothing the handler held
// earlier shows through. An empty object read into a used handler gives textureID "error",
// samplerStateID "wrap" and warpStrength 1.
void textureSerializer::ReadTextureKeys(const rapidjson::Value& shaderData, textureShaderHandler& h,
                                        const std::string& where)
{
    textureShaderHandler* handler = &h;
    // Read through an integer that starts as Texture, so an absent or wrongly typed "shaderType"
    // leaves that type.
    int32_t type = static_cast<int32_t>(ShadingType::Texture);
    shaderdata::ReadInt(shaderData, "shaderType", type, where);
    handler->shadingType = static_cast<ShadingType>(type);

    handler->textureID = "error";
    shaderdata::ReadString(shaderData, "textureID", handler->textureID, where);
    handler->samplerStateID = "wrap";
    shaderdata::ReadString(shaderData, "samplerStateID", handler->samplerStateID, where);
    handler->hueBlendID = "Linear Dodge";
    shaderdata::ReadString(shaderData, "hueBlendID", handler->hueBlendID, where);
    handler->warpStrength = 1.0f;
    shaderdata::ReadFloat(shaderData, "warpStrength", handler->warpStrength, where);
    handler->blendStateID = "alpha";
    shaderdata::ReadString(shaderData, "blendStateID", handler->blendStateID, where);
    // The fourth component of 1 survives only when the key is absent. WriteTextureFields stores x
    // and y alone, so written data reads back with z and w 0; the same holds for "textureScale"
    // below.
    handler->textureOffset = vector4{0.0f, 0.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(shaderData, "textureOffset", handler->textureOffset, where);
    handler->textureScale = vector4{1.0f, 1.0f, 0.0f, 1.0f};
    shaderdata::ReadVector(shaderData, "textureScale", handler->textureScale, where);
    handler->texLockScale = false;
    shaderdata::ReadBool(shaderData, "texLockScale", handler->texLockScale, where);

    // Reset before the look-up, so that an earlier flip does not survive a missing or malformed
    // "texFlip". An object with only "vertical" leaves the horizontal flip at its default.
    handler->texFlip = textureFlip{};
    if (const rapidjson::Value* flip = jsonread::Member(shaderData, "texFlip"))
    {
        if (flip->IsObject())
        {
            shaderdata::ReadBool(*flip, "horizontal", handler->texFlip.horizontal, where + " \"texFlip\"");
            shaderdata::ReadBool(*flip, "vertical", handler->texFlip.vertical, where + " \"texFlip\"");
        }
        else
            shaderdata::Report(where, "\"texFlip\" is not an object; no flip is used");
    }
}

bool textureSerializer::Writes(const shaderHandler& handler) const
{
    // Compares the exact class: text derives from textureShaderHandler, so a cast would accept a
    // text handler here and its text members would be left out of the file.
    return typeid(handler) == typeid(textureShaderHandler);
}

// The type comes from the caller and not from the handler, which lets textSerializer store Text
// whatever the handler holds.
void textureSerializer::WriteTextureFields(const std::shared_ptr<textureShaderHandler>& handler,
                                           ShadingType type, rapidjson::Value& shaderData,
                                           rapidjson::Document& document)
{
    auto& alloc = document.GetAllocator();
    // Brings in the common members as well; adding them separately would put them into the object
    // twice.
    WriteBlendStateId(handler, shaderData, document);
    jsonwrite::AddInt(shaderData, "shaderType", static_cast<int32_t>(type), alloc);
    jsonwrite::AddFloat(shaderData, "warpStrength", handler->warpStrength, alloc);
    jsonwrite::AddString(shaderData, "textureID", handler->textureID, alloc);
    jsonwrite::AddString(shaderData, "samplerStateID", handler->samplerStateID, alloc);
    jsonwrite::AddString(shaderData, "hueBlendID", handler->hueBlendID, alloc);
    rapidjson::Value scale = jsonwrite::Vector4(handler->textureScale, alloc, 2);
    jsonwrite::AddValue(shaderData, "textureScale", scale, alloc);
    rapidjson::Value offset = jsonwrite::Vector4(handler->textureOffset, alloc, 2);
    jsonwrite::AddValue(shaderData, "textureOffset", offset, alloc);
    jsonwrite::AddBool(shaderData, "texLockScale", handler->texLockScale, alloc);
    rapidjson::Value flip(rapidjson::kObjectType);
    jsonwrite::AddBool(flip, "horizontal", handler->texFlip.horizontal, alloc);
    jsonwrite::AddBool(flip, "vertical", handler->texFlip.vertical, alloc);
    jsonwrite::AddValue(shaderData, "texFlip", flip, alloc);
}

void textureSerializer::Write(const std::shared_ptr<shaderHandler>& base, rapidjson::Value& shaderData,
                              rapidjson::Value& rendererObject, rapidjson::Document& document)
{
    auto handler = std::dynamic_pointer_cast<textureShaderHandler>(base);
    if (!handler)
        return;
    WriteTextureFields(handler, handler->shadingType, shaderData, document);
    // Tests the stored type, not the class, so a plain texture handler marked as Text stops here
    // too, with its fields filled in but no member placed.
    if (handler->shadingType == ShadingType::Text)
        return;
    // The Texture pass is written first, so a TextureWarp pass beside it finds the shared
    // member taken.
    const char* member = cTextureMember;
    // A warp pass alone finds no shared member and takes that name itself. This is why the order
    // matters: were the warp pass written first, the Texture pass, which makes no such check,
    // would use the same name again.
    if (forTextureWarp && jsonread::Member(rendererObject, cTextureMember))
        member = cTextureWarpMember;
    jsonwrite::AddValue(rendererObject, member, shaderData, document.GetAllocator());
}
