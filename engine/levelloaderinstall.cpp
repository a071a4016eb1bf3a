// Part of the program only (tests install their own level sources): the levels and
// archetypes come from GameData from before the first main-loop pass.
#include "engine/levelloader.h"

namespace
{
const bool levelLoaderInstalled = (InstallLevelLoader(), true);
} // namespace
