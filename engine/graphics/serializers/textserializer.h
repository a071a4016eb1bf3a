#pragma once
// "TextShaderData": the texture data of a text handler plus "text", "characterWidth" and
// "lineHeight"; its quad size "scale" and its "offset" stand in the renderer object itself.
#include "engine/graphics/serializers/textureserializer.h"

class textSerializer : public textureSerializer
{
public:
    // Without "TextShaderData", a default text handler ("scale" and "offset" are not
    // read). With it, the text keys and the renderer's "scale" and "offset", then the
    // texture keys (a missing "textureScale" replaces the cell size by (1, 1)),
    // "blendStateID" and the common members.
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;

    // The texture fields with "shaderType" 5, then "text", "characterWidth" and
    // "lineHeight"; then "scale" {x, y}, "offset" {x, y, z, w} and the object as
    // "TextShaderData" into the renderer object, in this order.
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
};
