#pragma once
// "MagneticEffectShaderData": the common members and the magnet ring's warp settings.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class MagneticEffectSerializer : public shaderHandlerSerializer
{
public:
    // With its member: "innerOffset" and "outerOffset" ((0, 0, 0, 1) when absent),
    // "warpStrength" (0.9), "warpFrequency" (1), "warpOffset" (0), "warpSpeed" (0), all
    // stored, then the common members.
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;
    // The common members, then the six keys above in that order.
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
};
