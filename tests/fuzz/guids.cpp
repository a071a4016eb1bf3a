// The sound engine's list of events and buses, GameData/Sound/GUIDs.txt.
#include "engine/audio/guidslist.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    fuzzsupport::WriteInput("GameData/Sound/GUIDs.txt", data, size);
    ReadGuidsPaths("GameData/Sound/GUIDs.txt");
    return 0;
}
