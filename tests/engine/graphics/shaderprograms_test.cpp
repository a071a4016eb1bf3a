// The shader programs of the repository against the byte layouts the engine uploads,
// asked of the driver itself: every program compiles and links, and every member of
// every parameter block sits where the engine's structure puts it.
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/postprocesspasses.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>

namespace
{

// One uniform of a block, pairing the name in the program with a byte position in the engine's
// structure. The names on the two sides may differ: blendColor is checked against color, and
// blurDistance against distance.
struct member
{
    const char* name; // as the program names it
    size_t offset;    // where the engine writes it
    // Zero suits anything that is not an array, as OpenGL reports a stride of 0 for it. The blur
    // weights use 16, because std140 pads each float of an array to 16 bytes: weight 3 sits 48
    // bytes after weight 0.
    size_t arrayStride = 0;
};

// One uniform block to check in one linked vertex and pixel pair. A pair with two blocks has two
// entries, as the textured mesh has for Transform and Params.
struct blockLayout
{
    const char* vertexFile;
    const char* pixelFile;
    const char* block;
    size_t size; // the bytes the engine uploads
    std::vector<member> members;
};

// Sizes and offsets come from sizeof and offsetof, so a change to an engine structure moves the
// expectation with it, and the test then fails until the program's block is changed as well. A
// member added to a structure is compared by offset only once it is listed here.
const std::vector<blockLayout>& Layouts()
{
    static const std::vector<blockLayout> layouts = {
        {"InstancedParticles_VS.cso",
         "ColoredMesh_PS.cso",
         "Transform",
         sizeof(matrix4),
         {{"viewProjection", 0}}},
        {"InstancedTexture_VS.cso",
         "TexturedMesh_PS.cso",
         "Transform",
         sizeof(matrix4),
         {{"viewProjection", 0}}},
        {"InstancedTexture_VS.cso",
         "TexturedMesh_PS.cso",
         "Params",
         sizeof(texturePixelBlock),
         {{"hueBlendIndex", offsetof(texturePixelBlock, hueBlendIndex)},
          {"isWarp", offsetof(texturePixelBlock, isWarp)},
          {"warpStrength", offsetof(texturePixelBlock, warpStrength)}}},
        {"InstancedParticles_VS.cso",
         "VectorTextureMagFieldStr_PS.cso",
         "Params",
         sizeof(magnetPixelBlock),
         {{"magneticPole", offsetof(magnetPixelBlock, magneticPole)},
          {"warpFrequency", offsetof(magnetPixelBlock, warpFrequency)},
          {"warpOffset", offsetof(magnetPixelBlock, warpOffset)},
          {"warpSpeed", offsetof(magnetPixelBlock, warpSpeed)},
          {"color", offsetof(magnetPixelBlock, color)},
          {"warpStrength", offsetof(magnetPixelBlock, warpStrength)}}},
        {"InstancedParticles_VS.cso",
         "VectorTextureBasedFieldLines_PS.cso",
         "Params",
         sizeof(fieldLinePixelBlock),
         {{"color", offsetof(fieldLinePixelBlock, color)},
          {"scale", offsetof(fieldLinePixelBlock, scale)},
          {"line", offsetof(fieldLinePixelBlock, line)}}},
        {"ScreenSpaceQuad_VS.cso",
         "ScreenSpaceHueBlending_PS.cso",
         "HueBlend0",
         sizeof(huePixelBlock),
         {{"blendColor", offsetof(huePixelBlock, color)},
          {"hueBlendIndex", offsetof(huePixelBlock, hueBlendIndex)}}},
        {"BlurHorizontal_VS.cso",
         "BlurHorizontal_PS.cso",
         "Params",
         sizeof(blurPassBlock),
         {{"weights[0]", offsetof(blurPassBlock, weights), sizeof(float[4])},
          {"screenWidth", offsetof(blurPassBlock, screenWidth)},
          {"screenHeight", offsetof(blurPassBlock, screenHeight)},
          {"subPass", offsetof(blurPassBlock, subPass)},
          {"numBlurNeighbors", offsetof(blurPassBlock, numBlurNeighbors)},
          {"blurDistance", offsetof(blurPassBlock, distance)},
          {"strength", offsetof(blurPassBlock, strength)}}},
        {"ScreenSpaceQuad_VS.cso",
         "WarpEffect_PS.cso",
         "Warp0",
         sizeof(warpParameterBlock),
         {{"warpThickness", offsetof(warpParameterBlock, warpThickness)},
          {"warpDistance", offsetof(warpParameterBlock, warpDistance)},
          {"warpColorStrength", offsetof(warpParameterBlock, warpColorStrength)},
          {"minColorValue", offsetof(warpParameterBlock, minColorValue)},
          {"maxColorValue", offsetof(warpParameterBlock, maxColorValue)}}},
        {"BloomColorExtractor_VS.cso",
         "BloomColorExtractor_PS.cso",
         "Params",
         sizeof(bloomExtractionBlock),
         {{"minimumColor", offsetof(bloomExtractionBlock, minimumColor)},
          {"usingIntensityOnly", offsetof(bloomExtractionBlock, usingIntensityOnly)},
          {"maxDistFromTarget", offsetof(bloomExtractionBlock, maxDistFromTarget)}}},
        {"ScreenSpaceQuad_VS.cso",
         "Ghosting_PS.cso",
         "Params",
         sizeof(ghostParameterBlock),
         {{"ghostFactor", offsetof(ghostParameterBlock, ghostFactor)}}},
    };
    return layouts;
}

// Returns the whole file as text. A file that cannot be opened gives an empty string, so the
// caller can't tell it from an empty file. The path is relative, so the working directory must be
// the one that holds GameData.
std::string ReadProgram(const std::string& file)
{
    std::ifstream in("GameData/CompiledShaders/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stage compiled directly on the driver; 0, with the log, when it does not compile.
GLuint CompileStage(GLenum kind, const std::string& file, std::string& log)
{
    const std::string source = ReadProgram(file);
    // Stops before the compiler sees an empty source, so the log names the file instead of holding
    // a driver message about missing code.
    if (source.empty())
    {
        log = file + " could not be read";
        return 0;
    }
    // Shader calls need a current OpenGL context on this thread; here the tests depend on the one
    // their fixture provides.
    GLuint stage = glCreateShader(kind);
    const char* text = source.c_str();
    // A null length array tells OpenGL that the string ends at its terminator. The text is copied
    // by the call, so source need not outlive this function.
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    GLint compiled = GL_FALSE;
    glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        // Zero-filled, so it is a valid string even if the driver writes no log; a longer log is
        // cut to fit.
        char buffer[4096] = {};
        glGetShaderInfoLog(stage, sizeof buffer, nullptr, buffer);
        log = file + ": " + buffer;
        glDeleteShader(stage);
        return 0;
    }
    return stage;
}

// The linked pair, or 0 with the log.
GLuint LinkProgram(const std::string& vertexFile, const std::string& pixelFile, std::string& log)
{
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexFile, log);
    // The pixel stage is skipped once the vertex stage has failed, so log keeps the first failure
    // instead of being overwritten by a later one.
    GLuint ps = vs ? CompileStage(GL_FRAGMENT_SHADER, pixelFile, log) : 0;
    if (!vs || !ps)
    {
        // Whenever this branch is taken ps is 0, so only vs can need deleting, and glDeleteShader
        // ignores 0.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, ps);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it goes away together with the program. Doing
    // this before the link check means the failure path below has only the program to delete.
    glDeleteShader(vs);
    glDeleteShader(ps);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char buffer[4096] = {};
        glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
        log = vertexFile + " with " + pixelFile + ": " + buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

class ShaderPrograms : public rendertest::RenderFixture
{
};

// The table's pairs through the engine's own loading, which reports any stage that does
// not compile or pair that does not link (the fixture fails on any report).
TEST_F(ShaderPrograms, EveryRowOfTheTableCompilesAndLinks)
{
    for (ShadingType type : shaderFactory.GetKeys())
    {
        shader* s = FindShader(type);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->vertexShader && s->pixelShader) << static_cast<int>(type);
        // Two stages that each compile can still fail as a pair, for instance when an input of the
        // pixel stage does not match the vertex stage's output, so the link is asked for
        // explicitly.
        EXPECT_EQ(device->LinkShaders(*s->vertexShader, s->pixelShader.get()), gpu::kOk)
            << static_cast<int>(type);
    }
}

// Links each listed pair directly through OpenGL and asks the driver where it placed the block and
// its members. The engine copies its structures as raw bytes, so a shifted member would raise no
// error when drawing; the shader would just read the wrong value.
TEST_F(ShaderPrograms, EveryBlockHasTheEnginesByteLayout)
{
    for (const blockLayout& layout : Layouts())
    {
        // Adds the program and block name to any failure in this pass of the loop, since the
        // expectations are shared by all entries.
        SCOPED_TRACE(std::string(layout.pixelFile) + " " + layout.block);
        std::string log;
        const GLuint program = LinkProgram(layout.vertexFile, layout.pixelFile, log);
        ASSERT_NE(program, 0u) << log;

        const GLuint block = glGetUniformBlockIndex(program, layout.block);
        ASSERT_NE(block, GL_INVALID_INDEX) << "no such block";
        GLint size = 0;
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // The size includes trailing padding. The ghosting block, for example, lists a single
        // member, yet its buffer in the shader table is 16 bytes.
        EXPECT_EQ(static_cast<size_t>(size), layout.size) << "block size";

        for (const member& m : layout.members)
        {
            GLuint index = GL_INVALID_INDEX;
            // The bare member name is enough because these blocks have no instance name; with one,
            // OpenGL would want the block's name and a dot in front.
            glGetUniformIndices(program, 1, &m.name, &index);
            ASSERT_NE(index, GL_INVALID_INDEX) << m.name << " is not in the block";
            // The values of -1 can't be valid answers, so a query that wrote nothing would fail
            // the checks instead of passing as offset 0 or block 0.
            GLint offset = -1, stride = 0, inBlock = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &stride);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &inBlock);
            // Makes sure the name was found in the block under test, not in another block or as a
            // plain uniform, for which OpenGL reports -1.
            EXPECT_EQ(static_cast<GLuint>(inBlock), block) << m.name;
            EXPECT_EQ(static_cast<size_t>(offset), m.offset) << m.name;
            EXPECT_EQ(static_cast<size_t>(stride), m.arrayStride) << m.name;
        }
        glDeleteProgram(program);
    }
    // OpenGL keeps an error flag until it is read, so this single check covers the direct calls of
    // all iterations.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
