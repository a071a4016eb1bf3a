/*
 * Fills the table from pass type to serializer in the constructor of the global object and answers
 * look-ups from it. Both look-ups go through Find and differ in what they hand out: Get a
 * reference to the shared pointer, FindSerializer a raw pointer whose object the table goes on
 * owning. A new pass type can be read and written here once the constructor has a Register call
 * for it.
 */
#include "engine/graphics/serializers/rendererserializationfactory.h"

#include "engine/graphics/serializers/bloomserializer.h"
#include "engine/graphics/serializers/colorserializer.h"
#include "engine/graphics/serializers/fieldlineseffectserializer.h"
#include "engine/graphics/serializers/magneticeffectserializer.h"
#include "engine/graphics/serializers/postprochueserializer.h"
#include "engine/graphics/serializers/textserializer.h"
#include "engine/graphics/serializers/textureserializer.h"

RendererSerializationFactory rendererSerializationFactory;

RendererSerializationFactory::RendererSerializationFactory()
{
    Register(ShadingType::Color, std::make_shared<colorSerializer>());
    Register(ShadingType::Texture, std::make_shared<textureSerializer>());
    Register(ShadingType::MagnetEffect, std::make_shared<MagneticEffectSerializer>());
    Register(ShadingType::MagFieldLines, std::make_shared<fieldLinesEffectSerializer>());
    Register(ShadingType::TextureWarp, std::make_shared<textureSerializer>(/*forTextureWarp=*/true));
    Register(ShadingType::Text, std::make_shared<textSerializer>());
    Register(ShadingType::ScreenHueChanger, std::make_shared<postProcHueSerializer>());
    Register(ShadingType::Bloom, std::make_shared<bloomSerializer>());
}

std::shared_ptr<shaderHandlerSerializer>& RendererSerializationFactory::Get(ShadingType key)
{
    if (auto* found = Find(key))
        return *found;
    // Handed out for every absent key; a caller that assigns to it changes no entry.
    thread_local std::shared_ptr<shaderHandlerSerializer> none;
    // An earlier caller may have assigned to this slot through its reference, so it is emptied
    // before every return. Being thread_local, it is not shared between threads that look up
    // absent keys at the same time.
    none.reset();
    return none;
}

shaderHandlerSerializer* RendererSerializationFactory::FindSerializer(ShadingType type) const
{
    const auto* found = Find(type);
    return found ? found->get() : nullptr;
}
