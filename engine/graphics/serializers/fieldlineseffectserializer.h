/*
 * Converts a field-line handler to and from its JSON member; Writes tells by dynamic type whether
 * a handler belongs here, and Write applies the same test.
 */
#pragma once
// "FieldLinesEffectShaderData": the common members only.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class fieldLinesEffectSerializer : public shaderHandlerSerializer
{
public:
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
};
