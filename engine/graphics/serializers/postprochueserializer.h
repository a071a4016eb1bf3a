#pragma once
// "PostProcessingHueBlendShaderData": only "enabled", "color" (with "alpha") and
// "hueBlendID" are stored; the other settings keep the constructor's values.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class postProcHueSerializer : public shaderHandlerSerializer
{
public:
    // With its member: "enabled" (true), "color" ((0, 0, 0, 1); "alpha" replaces its
    // fourth component), "hueBlendID" ("Linear Dodge").
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;
    // "enabled", "hueBlendID", "color" {x, y, z, w}, in this order.
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
};
