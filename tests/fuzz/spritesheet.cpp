// A sprite sheet's cell file (GameData/Assets/Art/AnimationJSON).
#include "engine/component/animation/animationsheet.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    // The write needs the folder in front, while the parser below takes the bare file name; the
    // two must lead to the same file.
    fuzzsupport::WriteInput(std::string(cAnimationSheetFolder) + "sheet.json", data, size);
    std::vector<animationFrame> frames;
    int32_t width = 0, height = 0;
    ParseAnimationJSONFile("sheet.json", frames, width, height);
    return 0;
}
