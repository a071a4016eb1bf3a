#pragma once
// The debug drawers by the component key they draw; the registry owns them.
#include "engine/factory.h"
#include "engine/graphics/debugdrawmessages.h"

#include <string>

class debugDrawFactory : public factory<std::string, objectDebugDraw*>
{
public:
    debugDrawFactory() = default;
    debugDrawFactory(const debugDrawFactory&) = delete;
    debugDrawFactory& operator=(const debugDrawFactory&) = delete;
    ~debugDrawFactory() override
    {
        for (auto& [key, drawer] : registry)
            delete drawer;
    }

    // A key already present keeps its first drawer; the one offered is then deleted.
    void Register(const std::string& key, objectDebugDraw* drawer)
    {
        if (!registry.emplace(key, drawer).second)
            delete drawer;
    }
};
