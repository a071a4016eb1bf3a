/*
 * Checks the named sampler states first by their descriptions and then by what they return when a
 * tiny image is drawn with coordinates beyond its edges. The drawing tests share one path: fill
 * the factory, bind a target, an image and a sampler, draw a textured quad, then read the pixels
 * back. An empty registry entry is drawn with as well, to pin down what a null sampler does.
 */
#include "tests/engine/graphics/graphicstestsupport.h"

using namespace gputest;

namespace
{

using SamplerStates = graphicstest::GraphicsFixture;

// All three axes must use the same address mode, and the LOD range must be open from 0 to FLT_MAX.
// A shorter key sorts before a longer one that starts with it, hence mirror before mirrorOnce.
TEST_F(SamplerStates, FiveNamedSamplersInByteOrder)
{
    samplerStateFactory.Init();
    std::vector<std::string> keys;
    for (const auto& [key, sampler] : samplerStateFactory.Entries())
    {
        keys.push_back(key);
        ASSERT_NE(sampler, nullptr) << key;
        const gpu::SamplerDesc& desc = sampler->GetDesc();
        EXPECT_EQ(desc.addressU, desc.addressV) << key;
        EXPECT_EQ(desc.addressU, desc.addressW) << key;
        EXPECT_EQ(desc.minLOD, 0.0f);
        EXPECT_EQ(desc.maxLOD, FLT_MAX);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"border", "clamp", "mirror", "mirrorOnce", "wrap"}));
}

TEST_F(SamplerStates, EachNameSamplesItsAddressModeOnAFourTexelRow)
{
    samplerStateFactory.Init();
    // Red, green, blue, white; the 16 pixels fall on texel centres -6 .. 9.
    auto image = MakeImage(4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    const rgba texelColours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    target t = MakeTarget(16, 1);
    BindTargets({t.view.get()});
    auto pixel = PixelStage(kTexturePS);
    gpu::ShaderResourceView* views[] = {image.get()};
    context->PSSetShaderResources(0, 1, views);
    quadConstants quad;
    // The u range of 4 spans 16 pixels, a step of 0.25, which is one texel of the four. Pixel 0
    // samples at -1.5 + 0.125 = -1.375, the centre of texel -6. Landing on centres keeps filtering
    // from mixing neighbouring colours.
    quad.uvRect[0] = -1.5f;
    quad.uvRect[1] = 0.5f;
    quad.uvRect[2] = 2.5f;
    quad.uvRect[3] = 0.5f;

    struct
    {
        const char* name;
        int (*texel)(int k); // -1: the border, transparent black
    } cases[] = {
        {"wrap", [](int k) { return ((k % 4) + 4) % 4; }},
        {"mirror",
         [](int k)
         {
             // In C++ the remainder of a negative number is negative, so 8 is added before the
             // second remainder. For k = -1 this gives 7, which folds to texel 0; k = 5 folds to 7
             // - 5 = 2.
             int m = ((k % 8) + 8) % 8;
             return m < 4 ? m : 7 - m;
         }},
        {"clamp", [](int k) { return k < 0   ? 0
                                     : k > 3 ? 3
                                             : k; }},
        {"border", [](int k) { return k < 0 || k > 3 ? -1 : k; }},
        {"mirrorOnce",
         [](int k)
         {
             // Mirrors once around zero and then clamps: k = -1 gives 0 and k = -3 gives 2, while
             // k = -6 gives 5, held at 3.
             int m = k < 0 ? -k - 1 : k;
             return m > 3 ? 3 : m;
         }},
    };
    for (const auto& c : cases)
    {
        const std::shared_ptr<gpu::SamplerState>* sampler = samplerStateFactory.Find(c.name);
        ASSERT_TRUE(sampler && *sampler) << c.name;
        gpu::SamplerState* samplers[] = {sampler->get()};
        context->PSSetSamplers(0, 1, samplers);
        DrawQuad(quad, {}, pixel.get());
        std::vector<float> texels = Read(*t.texture);
        for (int x = 0; x < 16; ++x)
        {
            const int texel = c.texel(x - 6);
            const rgba expected = texel < 0 ? rgba{0, 0, 0, 0} : texelColours[texel];
            EXPECT_TRUE(Near(Texel(texels, 16, static_cast<uint32_t>(x), 0), expected))
                << c.name << " texel " << x - 6;
        }
    }
}

TEST_F(SamplerStates, AnEmptyEntrySamplesLikeTheDefault)
{
    samplerStateFactory.Init();
    // Get adds the name with a null pointer, and that null is what gets bound below.
    std::shared_ptr<gpu::SamplerState>& missing = samplerStateFactory.Get("nearest");
    EXPECT_EQ(missing, nullptr);
    auto image = MakeImage(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    auto pixel = PixelStage(kTexturePS);
    gpu::ShaderResourceView* views[] = {image.get()};
    context->PSSetShaderResources(0, 1, views);
    gpu::SamplerState* samplers[] = {missing.get()};
    context->PSSetSamplers(0, 1, samplers);
    struct
    {
        float u;
        // Halfway between the two texels, linear filtering gives equal parts of red and blue. Far
        // outside the image, clamping gives the edge texel: red at -2, blue at 3.
        rgba expected;
    } cases[] = {{0.5f, {0.5f, 0, 0.5f, 1}}, {-2.0f, {1, 0, 0, 1}}, {3.0f, {0, 0, 1, 1}}};
    for (const auto& c : cases)
    {
        quadConstants quad;
        // Both corners get the same coordinate, so the whole quad samples a single point and any
        // pixel can be read.
        quad.uvRect[0] = quad.uvRect[2] = c.u;
        quad.uvRect[1] = quad.uvRect[3] = 0.5f;
        DrawQuad(quad, {}, pixel.get());
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), c.expected, 2.0f / 255)) << c.u;
    }
}

} // namespace
