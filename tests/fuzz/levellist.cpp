// The level list, GameData/levels.json, as the level manager reads it at start.
#include "engine/lvlmngr.h"
#include "tests/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Prepare();
    fuzzsupport::WriteInput("GameData/levels.json", data, size);
    LvlMngr::DeleteInstance();
    LvlMngr& list = LvlMngr::GetInstance();
    if (!list.levels.empty())
        list.EnterLevel(list.levels.front());
    LvlMngr::DeleteInstance();
    return 0;
}
