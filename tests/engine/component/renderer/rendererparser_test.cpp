// The component parser of "ct_renderer", on its own and as the registries hold it.
#include "engine/allocator.h"
#include "engine/component/transform/transform.h"
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/component/renderer/rendererjsontestsupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace rendererjsontest;

// Reading takes the bare renderer value, while writing adds it as a member under the component
// key. That is why the second round parses out[ct::renderer] and not out.
TEST(RendererParser, ParsesAComponentAndWritesItUnderItsKey)
{
    rendererParser parser;
    const rapidjson::Document in = Parse(R"({"meshID": "quad", "shaderList": [{"shadingType": 1}],
        "TextureShaderData": {"textureID": "char_Idle", "shaderType": 1}})");
    const std::shared_ptr<component> c = parser.Parse(in);
    const auto* r = dynamic_cast<const renderer*>(c.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->meshID, "quad");
    const auto* texture = Pass<textureShaderHandler>(*r, ShadingType::Texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->textureID, "char_Idle");

    rapidjson::Document out;
    // A new rapidjson document is null and can take no members until it is made an object.
    out.SetObject();
    parser.Write(c, out);
    EXPECT_EQ(MemberNames(out), std::vector<std::string>{ct::renderer});
    rapidjson::Document again;
    again.SetObject();
    parser.Write(parser.Parse(out[ct::renderer]), again);
    // Compares the two written forms; rapidjson matches object members by name, so their order
    // plays no part.
    EXPECT_TRUE(again == out);

    // Something else than a renderer adds nothing.
    rapidjson::Document none;
    // Stays an empty object through both calls: a component of another class and a null pointer
    // are each passed over.
    none.SetObject();
    parser.Write(std::make_shared<transform>(), none);
    parser.Write(nullptr, none);
    EXPECT_EQ(none.MemberCount(), 0u);
}

// Goes through the lookups by key instead of naming the class, so a missing registration fails
// here.
TEST(RendererParser, RegistriesReadAndCreateRenderers)
{
    objectParser* parser = FindParser(ct::renderer);
    ASSERT_NE(parser, nullptr);
    EXPECT_NE(dynamic_cast<rendererParser*>(parser), nullptr);

    const auto* creator = emptyObjFactory.Find(ct::renderer);
    ASSERT_NE(creator, nullptr);
    const std::shared_ptr<component> made = (*creator)->Create();
    const auto* r = dynamic_cast<const renderer*>(made.get());
    ASSERT_NE(r, nullptr);
    // A created component must equal a default constructed renderer.
    EXPECT_FALSE(r->Differs(renderer()));
}

} // namespace
