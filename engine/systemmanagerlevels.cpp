#include "engine/systemmanagerlevels.h"

#include "engine/globals.h"

namespace
{
std::shared_ptr<levelSource>& Installed()
{
    static std::shared_ptr<levelSource> source;
    return source;
}
} // namespace

int OverlaySpaceForName(const std::string& overlayName)
{
    // "Load" is never a paused overlay, so only spaces 3 to 7 are found by name.
    for (int space = 3; space < spaceCount; ++space)
        if (overlayName == overlayFolders[space])
            return space;
    return 2;
}

void SetLevelSource(std::shared_ptr<levelSource> source)
{
    Installed() = std::move(source);
}

levelSource& Levels()
{
    static levelSource empty;
    auto& source = Installed();
    return source ? *source : empty;
}

std::string CurrentScreenName()
{
    return isPaused ? Levels().CurrentOverlay() : Levels().CurrentLevel();
}
