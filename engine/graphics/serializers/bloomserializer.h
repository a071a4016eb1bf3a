#pragma once
// "BloomShaderData": the pass count, three settings per pass, the blur distribution and
// the colour extraction settings. The common members are not stored.
#include "engine/graphics/serializers/shaderhandlerserializer.h"

class bloomSerializer : public entitySDSerializer
{
public:
    // With its member: "numPasses" (2 when absent, held to 0..4), then for each pass i
    // below it "numBlurNeighbors<i>" (held to 0..40, the weight slots a pass has),
    // "distance<i>" and "strength<i>"; then "distribution" (0..2; another value is
    // reported and read as 0), "usingIntensityOnly", "maxDistFromTarget" and
    // "minimumColor". Absent keys keep the constructor's values.
    std::shared_ptr<shaderHandler> Read(const rapidjson::Value& rendererObject) override;
    // "numPasses", the three keys of every pass 0 to 3 whatever the count, then
    // "distribution", "usingIntensityOnly", "maxDistFromTarget", "minimumColor".
    void Write(const std::shared_ptr<shaderHandler>& handler, rapidjson::Value& shaderData,
               rapidjson::Value& rendererObject, rapidjson::Document& document) override;
    bool Writes(const shaderHandler& handler) const override;
    // "blendStateID"; the bloom reader does not use it.
    void ReadEntityShaderData(const rapidjson::Value& shaderData,
                              const std::shared_ptr<shaderHandler>& handler) override;
};
