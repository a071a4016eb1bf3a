#pragma once
// Which serializer reads and writes the shader data of each pass type a renderer can hold
// (0 to 7). Built during static initialisation and only read afterwards, also from the
// level loader's thread: lookups never insert, so no lock is needed.
#include "engine/factory.h"
#include "engine/graphics/serializers/shaderhandlerserializer.h"
#include "engine/graphics/shadingtype.h"

#include <memory>

class RendererSerializationFactory : public factory<ShadingType, std::shared_ptr<shaderHandlerSerializer>>
{
public:
    // One serializer object per type; Texture and TextureWarp each get their own.
    RendererSerializationFactory();

    // The serializer under `key`, or an empty pointer for a type without one; unlike the
    // base, an absent key is not inserted.
    std::shared_ptr<shaderHandlerSerializer>& Get(ShadingType key) override;

    // The serializer of `type`, or null.
    shaderHandlerSerializer* FindSerializer(ShadingType type) const;
};

extern RendererSerializationFactory rendererSerializationFactory;
