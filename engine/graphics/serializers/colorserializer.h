#pragma once
// "ColorShaderData": the common members and "blendStateID" of a colorShaderHandler.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class colorSerializer : public entitySDSerializer
{
public:
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;
    // Writes a colorShaderHandler only.
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
    // "blendStateID".
    void ReadEntityShaderData(const rapidjson::Value& shaderData,
                              const std::shared_ptr<shaderHandler>& handler) override;
};
