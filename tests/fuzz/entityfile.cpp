// One entity file of a level folder, read as a level load reads it.
#include "engine/levelloader.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    fuzzsupport::WriteInput("GameData/Levels/Fuzz/entity.json", data, size);
    ReadEntitiesFromDirectory("GameData/Levels/Fuzz");
    return 0;
}
