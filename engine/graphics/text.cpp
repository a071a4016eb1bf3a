/*
 * Turns a string into textured quads, one per character. LayoutCharacters must run first: it
 * stores each quad's place in the instance transform and its font cell's origin in the instance
 * colour. UploadTexturedInstances then reads that colour back as a texture offset and tints the
 * quads with the pass colour instead.
 */
#include "engine/graphics/text.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/instancedrawing.h"

#include <cstdint>

fontCell FontCell(unsigned char b)
{
    // 'A' is 65, giving 33: column 1, row 2. Codes outside 32 to 159 turn negative: 200 gives 168,
    // read as -88, so column -8, row -5.
    const int code = static_cast<int8_t>(static_cast<uint8_t>(b - 32));
    return {code % 16, code / 16};
}

text::text() : textureShaderHandler(ShadingType::Text)
{
    // One cell of the sheet: 1/16 of its width and 1/8 of its height.
    textureScale = {0.0625f, 0.125f, 0.0f, 0.0f};
}

std::shared_ptr<shaderHandler> text::Clone() const
{
    return ShareHandler(*this);
}

void text::LayoutCharacters(const transform& t)
{
    transform working;
    working = t;
    working.scale = scale;
    working.position = working.position + offset;
    working.dirty = true;

    characters.clear();
    float x = working.position.x;
    float y = working.position.y;
    for (char c : textString)
    {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n')
        {
            // With scale.y 1 and lineHeight 0.5 the next line starts 1.5 lower.
            y -= scale.y + lineHeight;
            x = t.position.x + offset.x;
            continue;
        }
        // Lines ending in a carriage return and a line feed therefore break once.
        if (b == '\r')
            continue;
        const fontCell cell = FontCell(b);
        renderInstance character;
        character.transform = working;
        character.transform.position = {x, y, working.position.z, working.position.w};
        character.transform.dirty = true;
        // For 'A' with the default textureScale this is (0.0625, 0.25).
        character.color = {static_cast<float>(cell.column) * textureScale.x,
                           static_cast<float>(cell.row) * textureScale.y, 0.0f, 0.0f};
        characters.push_back(character);
        x += scale.x + characterWidth;
    }
}

bool text::UploadTexturedInstances(renderer& /*r*/, const std::vector<renderInstance>& instances,
                                   uint32_t count)
{
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!drawing)
        return false;
    count = DrawableCount(instances, count);
    if (drawing->texturedInstanceStaging.size() < count)
        drawing->texturedInstanceStaging.resize(count);
    const float aspect = AspectRatio();
    const matrix4 cellSize = matrix4::Scaling(textureScale.x, textureScale.y, 1.0f);
    for (uint32_t i = 0; i < count; ++i)
    {
        transform t;
        t = instances[i].transform;
        PrepareInstanceTransform(t, aspect);
        const vector4& origin = instances[i].color;
        drawing->texturedInstanceStaging[i] =
            MakeTexturedInstanceRecord(t, color, cellSize * matrix4::Translation(origin.x, origin.y, 0.0f));
    }
    return drawing->CopyInstanceRecords(true, count);
}
