#pragma once
// The text pass: a string drawn with a font sheet of 16 x 8 equal cells holding the
// characters from code 32 on, row by row. Each draw lays the string out into one
// instance per character from the first instance's transform and draws them all at once.
#include "engine/graphics/textureshaderhandler.h"

#include <string>
#include <vector>

class text : public textureShaderHandler
{
public:
    text();

    std::shared_ptr<shaderHandler> Clone() const override;
    // COLORINST is the pass colour for every character; each character's texture matrix
    // selects its cell. Flips, offset and the scale lock do not apply.
    bool UploadTexturedInstances(renderer& r, const std::vector<renderInstance>& instances,
                                 uint32_t count) override;

    // Rebuilds `characters` from `t`: quads of size `scale` from t's position plus
    // `offset`, advancing along x and stepping lines down y; a line feed returns to t's x
    // plus offset.x, a carriage return is skipped. Each character's colour member carries
    // its cell origin.
    void LayoutCharacters(const transform& t);

    std::vector<renderInstance> characters;  // the laid-out characters of the last draw
    std::string textString = "Hello\nWorld"; // the "text" member of its JSON
    float characterWidth = 0.0f;
    float lineHeight = 0.0f;
    vector4 offset{0.0f, 0.0f, 0.0f, 0.0f};
    vector4 scale{1.0f, 1.0f, 0.0f, 0.0f};
};

// The cell of byte `b`: (b - 32) as a signed 8-bit code, column code % 16, row code / 16,
// both truncating toward zero.
struct fontCell
{
    int column;
    int row;
};
fontCell FontCell(unsigned char b);
