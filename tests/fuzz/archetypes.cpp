// An archetype file of GameData/Ents: the listing of archetype names and the templates.
#include "engine/archetypefiles.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    fuzzsupport::WriteInput("GameData/Ents/archetype.json", data, size);
    archetypeFiles files;
    for (const std::string& name : files.ListNames())
        files.Load(name);
    return 0;
}
