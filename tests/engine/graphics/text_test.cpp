/*
 * Checks how a text pass turns its string into one transform and one font cell per character, and
 * how those become textured instances on screen. LayoutCharacters fills the characters list from
 * the entity's transform and the pass settings, storing the cell origin in each character's color.
 * UploadTexturedInstances then turns that origin into a texture transform and writes the pass
 * colour instead. The TextLayout tests look at these steps without the render fixture, and the
 * TextPass test draws through it and compares pixels.
 */
#include "engine/graphics/text.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

namespace
{

using rendertest::rgba;

transform At(float x, float y)
{
    transform t;
    t.position = {x, y, 0, 0};
    return t;
}

TEST(TextLayout, CharactersAdvanceAlongXAndLinesStepDown)
{
    text t;
    t.textString = "AB\nC";
    t.characterWidth = 0.5f;
    t.lineHeight = 0.5f;
    t.LayoutCharacters(At(0, 0));
    ASSERT_EQ(t.characters.size(), 3u);
    // Each step is one cell plus the spacing: 1 + 0.5 puts B at x = 1.5, and the line feed returns
    // x to 0 and lowers y by 1 + 0.5.
    const float expected[3][2] = {{0, 0}, {1.5f, 0}, {0, -1.5f}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(t.characters[i].transform.position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(t.characters[i].transform.position.y, expected[i][1]) << i;
        EXPECT_TRUE(t.characters[i].transform.dirty);
        EXPECT_FALSE(t.characters[i].transform.scale != t.scale) << "the pass scale replaces the entity's";
    }
    // The colour member carries the cell origin: "A" (65) is column 1, row 2.
    EXPECT_FALSE(t.characters[0].color != (vector4{0.0625f, 0.25f, 0, 0}));
    // The sheet has 16 columns and 8 rows, so B, at column 2 and row 2, starts at 2/16 = 0.125 and
    // 2/8 = 0.25.
    EXPECT_FALSE(t.characters[1].color != (vector4{0.125f, 0.25f, 0, 0}));
}

TEST(TextLayout, OffsetsAndLineFeedsStartFromTheEntity)
{
    text t;
    t.textString = "ab\r\ncd";
    t.offset = {1, 2, 0.5f, 0};
    t.scale = {2, 3, 1, 1};
    transform entity = At(10, 20);
    entity.rotation = 0.3f;
    entity.scale = {7, 7, 7, 7};
    entity.coordSystem = coordinateSystem::Screen;
    t.LayoutCharacters(entity);
    ASSERT_EQ(t.characters.size(), 4u) << "a carriage return and line feed act as one line feed";
    // The first character sits at entity plus offset: 10 + 1 and 20 + 2. Steps follow the pass
    // scale of 2 and 3, giving x = 13 for the second character and y = 19 for the second line; the
    // entity's own scale of 7 plays no part.
    const float expected[4][2] = {{11, 22}, {13, 22}, {11, 19}, {13, 19}};
    for (int i = 0; i < 4; ++i)
    {
        const transform& c = t.characters[i].transform;
        EXPECT_FLOAT_EQ(c.position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(c.position.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(c.position.z, 0.5f) << i;
        EXPECT_FLOAT_EQ(c.rotation, 0.3f) << "each quad keeps the entity's rotation";
        EXPECT_EQ(c.coordSystem, coordinateSystem::Screen);
    }
}

TEST(TextLayout, CellsFollowTheSignedCodeRule)
{
    struct cell
    {
        unsigned char byte;
        int column, row;
    };
    // The expected cells follow from subtracting 32, keeping the result as a signed byte, and then
    // taking the remainder and quotient by 16, both rounded toward zero. 'A' gives 33, so column
    // 1, row 2. 159 gives 127, the largest positive value. 195 gives 163, which wraps to -93, so
    // column -13, row -5.
    const cell cells[] = {{' ', 0, 0},  {'A', 1, 2},    {'~', 14, 5}, {127, 15, 5},
                          {159, 15, 7}, {195, -13, -5}, {0, 0, -2},   {31, -1, 0}};
    for (const cell& c : cells)
    {
        const fontCell f = FontCell(c.byte);
        EXPECT_EQ(f.column, c.column) << int(c.byte);
        EXPECT_EQ(f.row, c.row) << int(c.byte);
    }

    text t;
    t.textString = " ";
    t.LayoutCharacters(At(0, 0));
    ASSERT_EQ(t.characters.size(), 1u) << "a space is drawn like any character";
    EXPECT_FALSE(t.characters[0].color != (vector4{0, 0, 0, 0}));

    t.textString = "";
    t.LayoutCharacters(At(0, 0));
    // The list is rebuilt on each call, so the space laid out before is gone.
    EXPECT_TRUE(t.characters.empty());

    text standard;
    standard.LayoutCharacters(At(0, 0));
    // An untouched text already holds a string: ten characters, with the sixth the first of the
    // second line.
    ASSERT_EQ(standard.characters.size(), 10u);
    EXPECT_FLOAT_EQ(standard.characters[4].transform.position.y, 0.0f);
    EXPECT_FLOAT_EQ(standard.characters[5].transform.position.y, -1.0f);
    EXPECT_FLOAT_EQ(standard.characters[5].transform.position.x, 0.0f);
}

TEST(TextLayout, EachCharacterSelectsItsCell)
{
    instancedDrawing drawing;
    // Installs a local object as the shared drawing state, so it has to be taken out again before
    // the object goes out of scope. The staging list stays readable afterwards.
    SetInstancedDrawing(&drawing);
    text t;
    t.textString = "A";
    t.color = {0.2f, 0.4f, 0.6f, 0.8f};
    t.texFlip.horizontal = true; // flips, offsets and the lock do not apply to text
    t.textureOffset = {0.5f, 0.5f, 0, 0};
    t.LayoutCharacters(At(0, 0));
    renderer r;
    t.UploadTexturedInstances(r, t.characters, 1);
    SetInstancedDrawing(nullptr);
    ASSERT_EQ(drawing.texturedInstanceStaging.size(), 1u);
    const texturedInstanceRecord& record = drawing.texturedInstanceStaging[0];
    // Each row scales a mesh coordinate to one cell and adds the cell origin: 1/16 wide from
    // 0.0625, and 1/8 high from 0.25. The flip and the 0.5 texture offset set above would show up
    // in these numbers if they were applied.
    const float rows[2][4] = {{0.0625f, 0, 0, 0.0625f}, {0, 0.125f, 0, 0.25f}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(record.texTrans[r][c], rows[r][c]) << r << ", " << c;
    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(record.colorInst[c], colour[c]) << "the pass colour, not the cell origin";
}

// A generated sheet of 16 x 8 cells of 4 x 4 texels, each cell one flat colour.
class TextPass : public rendertest::RenderFixture
{
protected:
    bool RepositoryImages() const override { return false; }

    static rgba CellColour(int column, int row)
    {
        // Red encodes the column and green the row in steps of 16 and 32, so no two cells look
        // alike. Blue and alpha are full, which keeps even cell (0, 0) distinct from the cleared
        // target.
        return {float(column * 16) / 255, float(row * 32) / 255, 1, 1};
    }

    void StartTextures() override
    {
        std::vector<uint8_t> texels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const rgba c = CellColour(x / 4, y / 4);
                for (int k = 0; k < 4; ++k)
                    texels.push_back(uint8_t(std::lround(c[k] * 255)));
            }
        rendertest::WritePng("GameData/Assets/Art/Images/cells.png", 64, 32, texels);
        textureFactory.Init();
    }
};

TEST_F(TextPass, AB_NewLine_CLightsThreeQuadsInTheirCellColours)
{
    renderer r;
    // Leaves the text pass as the only one, so no other pass of a new renderer can colour the
    // sampled pixels.
    r.shaders.clear();
    r.AddShaderType(ShadingType::Text);
    auto& pass = static_cast<text&>(*r.shaders[ShadingType::Text]);
    pass.textString = "AB\nC";
    pass.characterWidth = 0.5f;
    pass.lineHeight = 0.5f;
    pass.SetTextureName("cells");
    pass.samplerStateID = "clamp";

    ClearScene();
    DrawEntity(r, At(0, 0));
    const std::vector<float> texels = ReadScene();
    // Maps a world position through WorldToScreen to the pixel that shows it, so the checks can
    // use the same coordinates as the layout.
    auto pixelAt = [&](float x, float y)
    {
        const vector4 ndc = WorldToScreen({x, y, 0, 0});
        return Pixel(texels, int(PixelX(ndc.x)), int(PixelY(ndc.y)));
    };
    EXPECT_TRUE(gputest::Near(pixelAt(0, 0), CellColour(1, 2))) << "A";
    EXPECT_TRUE(gputest::Near(pixelAt(1.5f, 0), CellColour(2, 2))) << "B";
    EXPECT_TRUE(gputest::Near(pixelAt(0, -1.5f), CellColour(3, 2))) << "C";
    // The quads are one unit wide around 0 and 1.5, which leaves 0.5 to 1 empty; 0.75 is the
    // middle of that gap.
    EXPECT_TRUE(gputest::Near(pixelAt(0.75f, 0), {0, 0, 0, 0})) << "the gap between A and B";
    EXPECT_TRUE(gputest::Near(pixelAt(1.5f, -1.5f), {0, 0, 0, 0})) << "nothing after C";
    // LayoutCharacters was not called here, so the draw itself has laid out the string.
    EXPECT_EQ(pass.characters.size(), 3u);
}

// A string reaches beyond the entity's own mesh, so a text pass is never culled by it.
TEST(TextLayout, TextIsNeverCulledByTheEntitysMesh)
{
    // Culling depends on the view size and the mesh bounds, which this test has to set up itself
    // as it uses no fixture; both are undone at the end.
    clientSize = {64, 48};
    meshFactory.Init();
    transform farLeft = At(-40, 0);
    EXPECT_FALSE(IsHandlerCulled(farLeft, text(), "unitSquare"));
    // The same transform with a texture handler is culled, which proves that the position really
    // is out of view and that the text result comes from the handler type.
    EXPECT_TRUE(IsHandlerCulled(farLeft, textureShaderHandler(ShadingType::Texture), "unitSquare"));
    transform centre = At(0, 0);
    EXPECT_FALSE(IsHandlerCulled(centre, textureShaderHandler(ShadingType::Texture), "unitSquare"));
    meshFactory.Clear();
    clientSize = {};
}

} // namespace
