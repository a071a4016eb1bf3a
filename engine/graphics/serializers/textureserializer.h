#pragma once
// "TextureShaderData": the common members and the texture keys of a textureShaderHandler.
// Texture and TextureWarp each have a serializer object of their own. Both share the
// member "TextureShaderData"; when a renderer holds both, the TextureWarp pass is written
// under "TextureWarpShaderData", which its reader prefers, so neither pass is lost.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class textureShaderHandler;

class textureSerializer : public entitySDSerializer
{
public:
    explicit textureSerializer(bool forTextureWarp = false);

    // Without its member, a default handler of ShadingType Texture (also for TextureWarp;
    // the renderer reader gives every pass the type of its list entry). With it, a default
    // handler, then the texture keys, "blendStateID" and the common members.
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;

    // The common members, "blendStateID", "shaderType", "warpStrength", "textureID",
    // "samplerStateID", "hueBlendID", "textureScale" {x, y}, "textureOffset" {x, y},
    // "texLockScale", "texFlip". A Text handler's object stays with the caller.
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;

    // Every texture key, each with its default when absent, the ShadingType included
    // ("shaderType", 1 when absent).
    void ReadEntityShaderData(const rapidjson::Value& shaderData,
                              const std::shared_ptr<shaderHandler>& handler) override;

protected:
    // What Write puts into the object before it is placed, with `type` as "shaderType".
    static void WriteTextureFields(const std::shared_ptr<textureShaderHandler>& handler, ShadingType type,
                                   rapidjson::Value& shaderData, rapidjson::Document& document);
    // Reads the texture keys, "blendStateID" and the common members from `shaderData`.
    void ReadTextureData(const rapidjson::Value& shaderData,
                         const std::shared_ptr<textureShaderHandler>& handler, const std::string& where);

private:
    static void ReadTextureKeys(const rapidjson::Value& shaderData, textureShaderHandler& handler,
                                const std::string& where);

    bool forTextureWarp;
};
