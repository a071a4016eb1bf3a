/*
 * Pins the contents and lookup behaviour of the global registry of handler serializers, keyed by
 * ShadingType. The first test compares it with a fixed table of types and concrete classes, then
 * checks which serializers also implement entitySDSerializer. The second asks for types without an
 * entry and checks that neither a lookup nor a write through the returned reference changes the
 * registry. Both tests use the same global object, so an entry leaked by one could upset the size
 * check of the other.
 */
#include "engine/graphics/serializers/rendererserializationfactory.h"

#include "engine/graphics/serializers/bloomserializer.h"
#include "engine/graphics/serializers/colorserializer.h"
#include "engine/graphics/serializers/fieldlineseffectserializer.h"
#include "engine/graphics/serializers/magneticeffectserializer.h"
#include "engine/graphics/serializers/postprochueserializer.h"
#include "engine/graphics/serializers/textserializer.h"
#include "engine/graphics/serializers/textureserializer.h"

#include <gtest/gtest.h>

#include <typeindex>

namespace
{

TEST(RendererSerializationFactory, HoldsOneSerializerPerRendererPassType)
{
    const struct
    {
        ShadingType type;
        std::type_index cls;
    } cases[] = {
        {ShadingType::Color, typeid(colorSerializer)},
        {ShadingType::Texture, typeid(textureSerializer)},
        {ShadingType::MagnetEffect, typeid(MagneticEffectSerializer)},
        {ShadingType::MagFieldLines, typeid(fieldLinesEffectSerializer)},
        {ShadingType::TextureWarp, typeid(textureSerializer)},
        {ShadingType::Text, typeid(textSerializer)},
        {ShadingType::ScreenHueChanger, typeid(postProcHueSerializer)},
        {ShadingType::Bloom, typeid(bloomSerializer)},
    };
    // Equal sizes rule out extra entries and the loop rules out missing ones, so a newly
    // registered serializer needs a row here too.
    ASSERT_EQ(rendererSerializationFactory.Entries().size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        shaderHandlerSerializer* s = rendererSerializationFactory.FindSerializer(c.type);
        ASSERT_NE(s, nullptr);
        // typeid of the dereferenced pointer gives the dynamic class, so a subclass of the listed
        // class would fail. The null check has to come first, because typeid of a dereferenced
        // null pointer throws.
        EXPECT_EQ(std::type_index(typeid(*s)), c.cls);
    }
    // Texture and TextureWarp do not share an object.
    EXPECT_NE(rendererSerializationFactory.FindSerializer(ShadingType::Texture),
              rendererSerializationFactory.FindSerializer(ShadingType::TextureWarp));
    // The colour, bloom, texture and text serializers read their own keys into a handler.
    for (ShadingType type : {ShadingType::Color, ShadingType::Texture, ShadingType::Text, ShadingType::Bloom})
        EXPECT_NE(dynamic_cast<entitySDSerializer*>(rendererSerializationFactory.FindSerializer(type)),
                  nullptr);
    for (ShadingType type :
         {ShadingType::MagnetEffect, ShadingType::MagFieldLines, ShadingType::ScreenHueChanger})
        EXPECT_EQ(dynamic_cast<entitySDSerializer*>(rendererSerializationFactory.FindSerializer(type)),
                  nullptr);
}

TEST(RendererSerializationFactory, LookupsOfOtherTypesNeverInsert)
{
    const size_t before = rendererSerializationFactory.Entries().size();
    for (int value : {-1, 8, 9, 10, 13, 99})
    {
        const auto type = static_cast<ShadingType>(value);
        EXPECT_EQ(rendererSerializationFactory.FindSerializer(type), nullptr);
        EXPECT_EQ(rendererSerializationFactory.Find(type), nullptr);
        EXPECT_EQ(rendererSerializationFactory.Get(type), nullptr);
        // Even a caller writing through the returned reference adds nothing.
        rendererSerializationFactory.Get(type) = std::make_shared<colorSerializer>();
        // A second read after the write: a shared placeholder that kept the assigned serializer
        // would make the type look registered from here on.
        EXPECT_EQ(rendererSerializationFactory.Get(type), nullptr);
    }
    EXPECT_EQ(rendererSerializationFactory.Entries().size(), before);
    EXPECT_NE(rendererSerializationFactory.Get(ShadingType::Color), nullptr);
    // GetKeys does not mirror Entries for this registry: it is empty although Color was found just
    // above.
    EXPECT_TRUE(rendererSerializationFactory.GetKeys().empty());
}

} // namespace
