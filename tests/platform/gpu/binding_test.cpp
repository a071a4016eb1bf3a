// What draws read: textures and samplers, constant buffers, vertex input, and what null
// bindings stand for.
#include "tests/platform/gpu/gputestsupport.h"

#include <epoxy/gl.h>

#include <thread>

using namespace gputest;

namespace
{

// Adds a four-texel test image and the colours expected from it; the two lists must stay in the
// same order.
class GpuBinding : public GpuFixture
{
protected:
    // Four texels in a row: red, green, blue, white.
    std::shared_ptr<gpu::ShaderResourceView> FourTexels()
    {
        return MakeImage(4, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    }
    // Takes 0 to 3 only. The address-mode test marks the border with -1 and has to sort that out
    // before calling.
    static rgba TexelColour(int index)
    {
        static const rgba colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        return colours[index];
    }
};

TEST_F(GpuBinding, AddressModesOnAFourTexelRow)
{
    // A 16-pixel row whose pixel centres fall on texel centres -6 .. 9 of the 4-texel row.
    target t = MakeTarget(16, 1);
    BindTargets({t.view.get()});
    auto image = FourTexels();
    auto pixel = PixelStage(kTexturePS);
    gpu::ShaderResourceView* views[] = {image.get()};
    context->PSSetShaderResources(0, 1, views);
    quadConstants quad;
    // The u range of 4 spans 16 pixels, so each pixel steps 0.25, one texel. Pixel 0 samples at
    // -1.5 + 0.125 = -1.375, which is -5.5 texels, the centre of texel -6. Sampling at centres
    // keeps neighbouring texels out of the result under linear filtering too.
    quad.uvRect[0] = -1.5f;
    quad.uvRect[1] = 0.5f;
    quad.uvRect[2] = 2.5f;
    quad.uvRect[3] = 0.5f;

    using Mode = gpu::TextureAddressMode;
    // Each mode carries its own integer model of which texel an index outside 0 to 3 lands on. The
    // lambdas capture nothing, so they convert to plain function pointers.
    struct
    {
        Mode mode;
        const char* name;
        int (*texel)(int k); // -1 for the border colour
    } cases[] = {
        {Mode::Wrap, "wrap", [](int k) { return ((k % 4) + 4) % 4; }},
        {Mode::Mirror, "mirror",
         [](int k)
         {
             // The remainder of a negative number is negative in C++, so 8 is added and the
             // remainder taken again. The pattern repeats every 8 texels: k = -1 gives m = 7 and
             // then texel 0, and k = 4 gives texel 3, so edge texels appear twice in a row.
             int m = ((k % 8) + 8) % 8;
             return m < 4 ? m : 7 - m;
         }},
        {Mode::Clamp, "clamp", [](int k) { return k < 0   ? 0
                                                  : k > 3 ? 3
                                                          : k; }},
        {Mode::Border, "border", [](int k) { return k < 0 || k > 3 ? -1 : k; }},
        {Mode::MirrorOnce, "mirrorOnce",
         [](int k)
         {
             // Mirrors once about zero and then clamps: k = -1 gives 0 and k = -4 gives 3, while
             // -6 gives 5 and is held at 3.
             int m = k < 0 ? -k - 1 : k;
             return m > 3 ? 3 : m;
         }},
    };
    for (const auto& c : cases)
    {
        gpu::SamplerDesc desc;
        desc.addressU = desc.addressV = desc.addressW = c.mode;
        // Four different values, so that swapped channels would show. They are set for each mode,
        // though the border mode alone may let them through.
        desc.borderColor[0] = 0.2f;
        desc.borderColor[1] = 0.4f;
        desc.borderColor[2] = 0.6f;
        desc.borderColor[3] = 0.8f;
        desc.minLOD = 0;
        std::shared_ptr<gpu::SamplerState> sampler;
        ASSERT_EQ(device->CreateSamplerState(desc, sampler), gpu::kOk);
        gpu::SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);
        DrawQuad(quad, {}, pixel.get());
        std::vector<float> texels = Read(*t.texture);
        for (int x = 0; x < 16; ++x)
        {
            // Pixel 0 shows texel -6 and pixel 15 texel 9, which covers more than one repeat on
            // either side of the image.
            const int k = x - 6;
            const int texel = c.texel(k);
            // The -1 is turned into the border colour here, before it could be used as an array
            // index.
            const rgba expected = texel < 0 ? rgba{0.2f, 0.4f, 0.6f, 0.8f} : TexelColour(texel);
            EXPECT_TRUE(Near(Texel(texels, 16, static_cast<uint32_t>(x), 0), expected))
                << c.name << " texel " << k;
        }
    }
}

TEST_F(GpuBinding, NullBindingsActAsDirect3DDefaults)
{
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    auto pixel = PixelStage(kTexturePS);
    auto image = FourTexels();
    // Grey differs from the results expected below, so a draw that never reached the target cannot
    // pass.
    const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};

    struct
    {
        const char* what;
        bool bindImage;
        float u;
        rgba expected;
    } samples[] = {
        // No shader resource samples transparent black.
        {"null view", false, 0.375f, {0, 0, 0, 0}},
        // No sampler: linear filtering (halfway between red and green) ...
        {"null sampler filters linearly", true, 0.25f, {0.5f, 0.5f, 0, 1}},
        // ... and clamping to the edge.
        {"null sampler clamps", true, -3.0f, {1, 0, 0, 1}},
        {"null sampler clamps", true, 7.0f, {1, 1, 1, 1}},
    };
    for (const auto& s : samples)
    {
        // The null view is sampled at u 0.375, the centre of the green texel, so an image left
        // bound would give green instead of zeros.
        gpu::ShaderResourceView* views[] = {s.bindImage ? image.get() : nullptr};
        context->PSSetShaderResources(0, 1, views);
        // The vector lives until the end of this statement, so the array of pointers is valid for
        // the call and no longer.
        context->PSSetSamplers(0, 1, std::vector<gpu::SamplerState*>{nullptr}.data());
        context->ClearRenderTargetView(t.view.get(), grey);
        quadConstants quad;
        // Both ends of the range are equal, so the whole quad samples one point and a single pixel
        // is enough to check. At u 0.25 that point lies midway between the red centre at 0.125 and
        // the green one at 0.375. Under wrapping, -3 and 7 would both fall on the seam between
        // white and red; clamping gives pure red and pure white.
        quad.uvRect[0] = quad.uvRect[2] = s.u;
        quad.uvRect[1] = quad.uvRect[3] = 0.5f;
        DrawQuad(quad, {}, pixel.get());
        // Two steps of 255 leave room for rounding in the halfway colour.
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), s.expected, 2.0f / 255))
            << s.what << " u " << s.u;
    }

    // No blend state: the source replaces the destination in all four channels.
    context->OMSetBlendState(nullptr, nullptr, 0xFFFFFFFF);
    context->ClearRenderTargetView(t.view.get(), grey);
    // With alpha at zero, ordinary alpha blending would leave the grey in place, so seeing this
    // colour proves replacement, alpha included.
    DrawQuad({}, {{0.2f, 0.4f, 0.6f, 0.0f}, {}});
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {0.2f, 0.4f, 0.6f, 0.0f}));

    // No pixel-stage constant buffer: the colour block reads zeros.
    auto quadStage = VertexStage(kQuadVS);
    // The stages and buffers are bound by hand from here, because DrawQuad would put its own
    // colour buffer into pixel slot 0.
    auto colourStage = PixelStage(kColourPS);
    auto quadBuffer = ConstantBuffer(sizeof(quadConstants));
    quadConstants whole;
    // The vertex stage still needs its quad, or nothing would be drawn and the grey would remain.
    Upload(quadBuffer.get(), &whole, sizeof whole);
    gpu::Buffer* vsBuffers[] = {quadBuffer.get()};
    context->VSSetConstantBuffers(0, 1, vsBuffers);
    context->PSSetConstantBuffers(0, 1, std::vector<gpu::Buffer*>{nullptr}.data());
    context->VSSetShader(quadStage.get());
    context->PSSetShader(colourStage.get());
    context->ClearRenderTargetView(t.view.get(), grey);
    context->Draw(6, 0);
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {0, 0, 0, 0}));

    // A constant buffer smaller than the block reads zeros too.
    auto small = ConstantBuffer(16);
    // White in the bytes that do exist: if the short buffer were read as far as it goes, the
    // result would be white rather than zeros.
    rgba white = {1, 1, 1, 1};
    Upload(small.get(), &white, sizeof white);
    gpu::Buffer* psBuffers[] = {small.get()};
    context->PSSetConstantBuffers(0, 1, psBuffers);
    context->ClearRenderTargetView(t.view.get(), grey);
    context->Draw(6, 0);
    EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), {0, 0, 0, 0}));
}

// The shader names t0, t1 and Weights1 carry the slot in their last digit; nothing else in the
// test tells the context where they belong.
TEST_F(GpuBinding, SlotsComeFromTheDigitsEndingTheNames)
{
    // Two textures and a pixel-stage buffer in slot 1; the vertex stage's slot 0 is its own.
    auto pixel = PixelStage(R"(#version 330 core
uniform sampler2D t0;
uniform sampler2D t1;
layout(std140) uniform Weights1 { vec4 weights; };
in vec2 uv;
out vec4 colour;
void main()
{
    colour = texture(t0, uv) * weights.x + texture(t1, uv) * weights.y;
}
)");
    auto red = MakeImage(1, 1, {255, 0, 0, 255});
    auto green = MakeImage(1, 1, {0, 255, 0, 255});
    gpu::ShaderResourceView* views[] = {red.get(), green.get()};
    context->PSSetShaderResources(0, 2, views);
    auto weights = ConstantBuffer(16);
    gpu::Buffer* pixelBuffers[] = {weights.get()};
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    // The first two cases let one texture through at a time, which would expose swapped slots. In
    // the third the alphas add up to 2 and read back as 1.
    struct
    {
        rgba weights;
        rgba expected;
    } cases[] = {
        {{1, 0, 0, 0}, {1, 0, 0, 1}},
        {{0, 1, 0, 0}, {0, 1, 0, 1}},
        {{1, 1, 0, 0}, {1, 1, 0, 1}},
    };
    for (const auto& c : cases)
    {
        Upload(weights.get(), c.weights.data(), sizeof c.weights);
        DrawQuad({}, {}, pixel.get()); // binds the colour buffer to pixel slot 0, which this stage ignores
        // Slot 1 is bound after DrawQuad and the same six vertices are drawn again, so the pixel
        // checked comes from the second draw, which covers the first.
        context->PSSetConstantBuffers(1, 1, pixelBuffers);
        context->Draw(6, 0);
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 8, 8), c.expected));
    }
}

TEST_F(GpuBinding, ATargetIsNeverSampledWhileBoundAsOutput)
{
    auto pixel = PixelStage(kTexturePS);
    target a = MakeTarget(16, 16), b = MakeTarget(16, 16);
    const float white[4] = {1, 1, 1, 1};
    // Both targets start white, so the zeros expected later can only come from a draw that sampled
    // nothing.
    context->ClearRenderTargetView(a.view.get(), white);
    context->ClearRenderTargetView(b.view.get(), white);

    // Bound as a resource first, then as the target: the resource binding goes.
    gpu::ShaderResourceView* views[] = {b.resource.get()};
    context->PSSetShaderResources(0, 1, views);
    // The order matters here: the view is already in slot 0 when its texture becomes the output,
    // so it is this call that has to drop it.
    BindTargets({b.view.get()});
    DrawQuad({}, {}, pixel.get());
    EXPECT_TRUE(Near(Texel(Read(*b.texture), 16, 8, 8), {0, 0, 0, 0}));

    // The binding stays gone once the texture is no longer an output.
    context->ClearRenderTargetView(b.view.get(), white);
    BindTargets({a.view.get()});
    DrawQuad({}, {}, pixel.get());
    EXPECT_TRUE(Near(Texel(Read(*a.texture), 16, 8, 8), {0, 0, 0, 0}));

    // Bound as the target first: binding it as a resource binds nothing.
    context->ClearRenderTargetView(a.view.get(), white);
    gpu::ShaderResourceView* own[] = {a.resource.get()};
    context->PSSetShaderResources(0, 1, own);
    DrawQuad({}, {}, pixel.get());
    EXPECT_TRUE(Near(Texel(Read(*a.texture), 16, 8, 8), {0, 0, 0, 0}));

    // Another target's resource reads as usual.
    gpu::ShaderResourceView* other[] = {b.resource.get()};
    // The second target is still white from its last clear and the first holds zeros, so white in
    // the result shows that the resource was really sampled.
    context->PSSetShaderResources(0, 1, other);
    DrawQuad({}, {}, pixel.get());
    EXPECT_TRUE(Near(Texel(Read(*a.texture), 16, 8, 8), {1, 1, 1, 1}));
}

TEST_F(GpuBinding, UploadedRowsAreTopFirstAndTargetsReadBackAsDrawn)
{
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    auto pixel = PixelStage(kTexturePS);
    // Top row red, bottom row green.
    auto image = MakeImage(1, 2, {255, 0, 0, 255, 0, 255, 0, 255});
    gpu::ShaderResourceView* views[] = {image.get()};
    context->PSSetShaderResources(0, 1, views);
    struct
    {
        // With two rows, 0.25 and 0.75 are the row centres, so no filtering mixes the colours. The
        // first row uploaded must answer to the smaller v.
        float v;
        rgba expected;
    } cases[] = {{0.25f, {1, 0, 0, 1}}, {0.75f, {0, 1, 0, 1}}};
    for (const auto& c : cases)
    {
        quadConstants quad;
        quad.uvRect[0] = quad.uvRect[2] = 0.5f;
        quad.uvRect[1] = quad.uvRect[3] = c.v;
        DrawQuad(quad, {}, pixel.get());
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 16, 0, 0), c.expected)) << c.v;
    }

    // Data put into a target reads back in the order it was given.
    gpu::Texture2DDesc desc;
    desc.width = 1;
    desc.height = 2;
    desc.format = gpu::Format::RGBA8_UNORM;
    desc.bindFlags = gpu::BindRenderTarget;
    // One pixel wide and two high: red first, then green, so a flip on upload or on reading back
    // would swap them.
    const uint8_t rows[] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::shared_ptr<gpu::Texture2D> filled;
    ASSERT_EQ(device->CreateTexture2D(desc, rows, filled), gpu::kOk);
    std::vector<float> texels = Read(*filled);
    EXPECT_TRUE(Near(Texel(texels, 1, 0, 0), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(Texel(texels, 1, 0, 1), {0, 1, 0, 1}));
}

TEST_F(GpuBinding, EachMapDiscardFeedsOnlyTheDrawsAfterIt)
{
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    const rgba colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // Four draws into four columns, each after a fresh map of the same colour buffer.
    for (int i = 0; i < 4; ++i)
    {
        quadConstants quad;
        // Clip space is 2 wide, so a quarter is 0.5. Column i covers pixels 4i to 4i + 3, and
        // pixel 4i + 2 is checked below.
        quad.rect[0] = -1 + 0.5f * static_cast<float>(i);
        quad.rect[2] = quad.rect[0] + 0.5f;
        DrawQuad(quad, {colours[i], {}});
    }
    // The target is read once, after all four draws. If a map overwrote data that earlier draws
    // still used, their columns would show a later colour.
    std::vector<float> texels = Read(*t.texture);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Texel(texels, 16, static_cast<uint32_t>(i * 4 + 2), 8), colours[i])) << i;
}

// Map takes dynamic buffers that are not mapped yet, and UpdateSubresource takes the default kind;
// the wrong pairing has to be refused.
TEST_F(GpuBinding, MapAndUpdateRefuseTheWrongBuffers)
{
    auto fixed = ConstantBuffer(16, gpu::Usage::Default);
    auto dynamic = ConstantBuffer(16);
    // Starts as a non-null value, so the check below proves that a failed Map clears the pointer
    // instead of leaving it alone.
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(context->Map(fixed.get(), &data), gpu::kInvalidArgument);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(context->Map(nullptr, &data), gpu::kInvalidArgument);
    ASSERT_EQ(context->Map(dynamic.get(), &data), gpu::kOk);
    void* again = nullptr;
    // A buffer can be mapped once at a time. The second try fails and the first mapping stays open
    // until Unmap.
    EXPECT_EQ(context->Map(dynamic.get(), &again), gpu::kInvalidArgument);
    context->Unmap(dynamic.get());

    const float values[4] = {1, 2, 3, 4};
    context->UpdateSubresource(dynamic.get(), values);
    // The call returns no status here, so the refusal is seen as one diagnostic. Taking the list
    // also empties it, which the check after the next update relies on.
    EXPECT_EQ(TakeDiagnostics().size(), 1u);
    context->UpdateSubresource(fixed.get(), values);
    EXPECT_TRUE(TakeDiagnostics().empty());
}

// The engine's instance records: slot 0 a 40-byte mesh vertex, slot 1 one record per
// instance (a row-vector world matrix, then a colour, then more rows).
const char* kInstancedVS = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 vertexColour;
layout(location = 2) in vec2 texcoord;
layout(location = 3) in vec4 world0;
layout(location = 4) in vec4 world1;
layout(location = 5) in vec4 world2;
layout(location = 6) in vec4 world3;
layout(location = 7) in vec4 instanceColour;
out vec4 colour;
void main()
{
    vec4 p = vec4(position.xy, 0.0, 1.0);
    gl_Position = vec4(dot(p, vec4(world0.x, world1.x, world2.x, world3.x)),
                       dot(p, vec4(world0.y, world1.y, world2.y, world3.y)), 0.5, 1.0);
    colour = instanceColour + 0.0 * (vertexColour + vec4(texcoord, 0.0, 0.0));
}
)";

// Its input has the same name as the vertex stage's output, which is how the two link.
const char* kVaryingColourPS = R"(#version 330 core
in vec4 colour;
out vec4 result;
void main()
{
    result = colour;
}
)";

TEST_F(GpuBinding, InstancedDrawsAtTheEnginesStrides)
{
    using gpu::InputClassification;
    using gpu::kAppendAlignedElement;
    const gpu::Format f4 = gpu::Format::RGBA32_FLOAT;
    // The elements stand in the order of the shader's locations 0 to 7. Appending places each
    // after the one before it in its slot: offsets 0, 16 and 32 in slot 0, and 0, 16, 32, 48 and
    // then 64 for the colour in slot 1.
    std::vector<gpu::InputElementDesc> elements = {
        {"POSITION", 0, f4, 0, kAppendAlignedElement, InputClassification::PerVertex, 0},
        {"COLOR", 0, f4, 0, kAppendAlignedElement, InputClassification::PerVertex, 0},
        {"TEXCOORD", 0, gpu::Format::RG32_FLOAT, 0, kAppendAlignedElement, InputClassification::PerVertex, 0},
        {"WORLD", 0, f4, 1, kAppendAlignedElement, InputClassification::PerInstance, 1},
        {"WORLD", 1, f4, 1, kAppendAlignedElement, InputClassification::PerInstance, 1},
        {"WORLD", 2, f4, 1, kAppendAlignedElement, InputClassification::PerInstance, 1},
        {"WORLD", 3, f4, 1, kAppendAlignedElement, InputClassification::PerInstance, 1},
        {"COLOR", 1, f4, 1, kAppendAlignedElement, InputClassification::PerInstance, 1},
    };
    auto vertexStage = VertexStage(kInstancedVS);
    auto pixelStage = PixelStage(kVaryingColourPS);
    std::shared_ptr<gpu::InputLayout> layout;
    ASSERT_EQ(device->CreateInputLayout(elements.data(), static_cast<uint32_t>(elements.size()), *vertexStage,
                                        layout),
              gpu::kOk);

    // A quad a third of the width wide, two clockwise triangles of 40-byte vertices.
    struct meshVertex
    {
        float position[4], colour[4], uv[2];
    };
    // The stride of 40 passed below is a bare number, so padding in the struct would shift each
    // vertex after the first.
    static_assert(sizeof(meshVertex) == 40);
    const float third = 1.0f / 3;
    const float corners[6][2] = {{-third, -1}, {-third, 1}, {third, -1},
                                 {third, -1},  {-third, 1}, {third, 1}};
    std::vector<meshVertex> mesh;
    // The vertex colour and texture coordinates are multiplied by zero in the shader. They are
    // there to keep those attributes in use, and must be finite, since zero times infinity is not
    // zero.
    for (const auto& c : corners)
        mesh.push_back({{c[0], c[1], 0, 1}, {9, 9, 9, 9}, {9, 9}});
    gpu::BufferDesc meshDesc{static_cast<uint32_t>(mesh.size() * sizeof(meshVertex)), gpu::Usage::Default,
                             gpu::BindVertexBuffer, 0};
    std::shared_ptr<gpu::Buffer> meshBuffer;
    ASSERT_EQ(device->CreateBuffer(meshDesc, mesh.data(), meshBuffer), gpu::kOk);

    target t = MakeTarget(48, 16);
    BindTargets({t.view.get()});
    context->IASetInputLayout(layout.get());
    context->IASetPrimitiveTopology(gpu::PrimitiveTopology::TriangleList);
    context->VSSetShader(vertexStage.get());
    context->PSSetShader(pixelStage.get());

    const rgba colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // The shader reads 80 bytes of each record, so these strides leave 16 and 80 bytes unread. A
    // layout that assumed tightly packed records would pick up the junk.
    for (uint32_t stride : {96u, 160u})
    {
        // The stride is in bytes and the records are floats, hence the division by 4: 72 floats at
        // stride 96 and 120 at stride 160.
        std::vector<float> records(3 * stride / 4, 7.0f); // the unread floats hold junk
        for (int i = 0; i < 3; ++i)
        {
            float* r = &records[static_cast<size_t>(i) * stride / 4];
            // With row vectors the translation sits in the last row. It is -2/3, 0 or 2/3, so the
            // three quads, each 2/3 wide, fill the 48 pixels in blocks of 16 without overlap.
            const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, (i - 1) * 2 * third, 0, 0, 1};
            std::memcpy(r, world, sizeof world);
            // Float 16 is byte 64, right after the matrix, where the layout expects the instance
            // colour.
            std::memcpy(r + 16, colours[i].data(), sizeof(float) * 4);
        }
        // Far larger than the 288 or 480 bytes uploaded, so the stride has to come from the
        // binding and cannot be worked out from the buffer's size.
        gpu::BufferDesc instanceDesc{200000, gpu::Usage::Dynamic, gpu::BindVertexBuffer, gpu::CpuAccessWrite};
        std::shared_ptr<gpu::Buffer> instances;
        ASSERT_EQ(device->CreateBuffer(instanceDesc, nullptr, instances), gpu::kOk);
        Upload(instances.get(), records.data(), records.size() * sizeof(float));

        gpu::Buffer* buffers[] = {meshBuffer.get(), instances.get()};
        const uint32_t strides[] = {40, stride};
        const uint32_t offsets[] = {0, 0};
        context->IASetVertexBuffers(0, 2, buffers, strides, offsets);

        const float black[4] = {0, 0, 0, 0};
        context->ClearRenderTargetView(t.view.get(), black);
        // A count of zero must draw nothing, not fall back to one instance. Pixel 24 is in the
        // middle block.
        context->DrawInstanced(6, 0, 0, 0);
        EXPECT_TRUE(Near(Texel(Read(*t.texture), 48, 24, 8), {0, 0, 0, 0}))
            << "no instances, stride " << stride;

        context->DrawInstanced(6, 3, 0, 0);
        // Pixels 1, 8 and 14 of each block are checked, so a quad that is shifted or too narrow
        // shows as well as a wrong colour.
        std::vector<float> texels = Read(*t.texture);
        for (int i = 0; i < 3; ++i)
            for (uint32_t x : {1u, 8u, 14u})
                EXPECT_TRUE(Near(Texel(texels, 48, static_cast<uint32_t>(i) * 16 + x, 8), colours[i]))
                    << "instance " << i << " stride " << stride;

        // A start instance skips records.
        context->ClearRenderTargetView(t.view.get(), black);
        // One instance, starting at record 2: both its matrix and its colour must come from there.
        // It lands in the right block, where pixel 40 is blue, and the left block stays clear.
        context->DrawInstanced(6, 1, 0, 2);
        texels = Read(*t.texture);
        EXPECT_TRUE(Near(Texel(texels, 48, 40, 8), {0, 0, 1, 1})) << stride;
        EXPECT_TRUE(Near(Texel(texels, 48, 8, 8), {0, 0, 0, 0})) << stride;
    }
}

TEST_F(GpuBinding, InputLayoutsMustFeedEveryAttribute)
{
    auto vertexStage = VertexStage(kInstancedVS);
    // Three elements for a shader that reads eight attributes, so five have no source.
    std::vector<gpu::InputElementDesc> elements(3);
    elements[2].format = gpu::Format::RG32_FLOAT;
    std::shared_ptr<gpu::InputLayout> layout;
    const gpu::Status status = device->CreateInputLayout(elements.data(), 3, *vertexStage, layout);
    EXPECT_EQ(status, gpu::kInvalidArgument);
    // A failed creation leaves the output null, so a caller cannot pick up a half-made layout.
    EXPECT_EQ(layout, nullptr);
    EXPECT_NE(platform::StatusText(status).find("which the layout does not provide"), std::string::npos)
        << platform::StatusText(status);

    // Shaders that read no attributes take the null layout or any layout.
    auto quadStage = VertexStage(kQuadVS);
    // The same three elements are accepted here, because the quad shader makes its vertices
    // without reading attributes.
    EXPECT_EQ(device->CreateInputLayout(elements.data(), 3, *quadStage, layout), gpu::kOk);

    // One fault per entry. Slot 8 is refused as past the last, per-instance data needs a step rate
    // above zero and per-vertex data a rate of zero, and an offset of 2 is not a multiple of the
    // 4-byte float.
    struct
    {
        const char* what;
        gpu::InputElementDesc element;
    } bad[] = {
        {"not vertex data", {"P", 0, gpu::Format::RGBA8_UNORM, 0, 0, gpu::InputClassification::PerVertex, 0}},
        {"slot past the last",
         {"P", 0, gpu::Format::RGBA32_FLOAT, 8, 0, gpu::InputClassification::PerVertex, 0}},
        {"instances that never step",
         {"P", 0, gpu::Format::RGBA32_FLOAT, 1, 0, gpu::InputClassification::PerInstance, 0}},
        {"vertices that step",
         {"P", 0, gpu::Format::RGBA32_FLOAT, 0, 0, gpu::InputClassification::PerVertex, 1}},
        {"misaligned", {"P", 0, gpu::Format::RGBA32_FLOAT, 0, 2, gpu::InputClassification::PerVertex, 0}},
    };
    // The quad stage asks for no attributes, so a refusal here comes from the element itself and
    // not from a missing input.
    for (const auto& b : bad)
        EXPECT_EQ(device->CreateInputLayout(&b.element, 1, *quadStage, layout), gpu::kInvalidArgument)
            << b.what;
}

TEST_F(GpuBinding, StateIsSentAgainAfterOtherCodeUsedGL)
{
    target t = MakeTarget(16, 16);
    BindTargets({t.view.get()});
    const float black[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(t.view.get(), black);
    // The red draw gets the context's state sent to GL once, so there is something remembered that
    // the raw calls below can contradict.
    DrawQuad({}, {{1, 0, 0, 1}, {}});

    // What a user-interface library may leave behind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(0);
    glBindVertexArray(0);
    // With all channels masked off, even a clear writes nothing, so the clear further down depends
    // on the mask being sent again too.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glViewport(0, 0, 1, 1);
    glBindBufferBase(GL_UNIFORM_BUFFER, 8, 0);
    // These are GL's own defaults. Left in place, they would change which way up the image is
    // drawn and how depth is mapped.
    glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);

    // Must come after the foreign calls and before the next use of the context. Without it the
    // context could take its remembered state as still set and skip sending it.
    context->InvalidateState();
    context->ClearRenderTargetView(t.view.get(), black);
    DrawQuad({}, {{0, 1, 0, 1}, {}});
    std::vector<float> texels = Read(*t.texture);
    // Opposite corners are checked, because the leftover one-pixel viewport or scissor could cover
    // one of them but not both. Green tells the second draw from the first.
    EXPECT_TRUE(Near(Texel(texels, 16, 0, 0), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(Texel(texels, 16, 15, 15), {0, 1, 0, 1}));
}

} // namespace
