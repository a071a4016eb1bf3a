#include "engine/systems/leveleditorsystem.h"

#include "engine/globals.h"
#include "engine/systemmanager.h"

namespace
{
constexpr int64_t vkF5 = 116;
} // namespace

levelEditorSystem::levelEditorSystem()
{
    acceptAll = true;
}

bool levelEditorSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    const auto* key = dynamic_cast<const messageKeyDown*>(m.get());
    if (!key || key->keyCode != vkF5)
        return false;
    auto* manager = systemManager::Instance();
    if (manager && manager->state.load() == managerState::Running)
        manager->RequestSystemList(0);
    return false;
}

void levelEditorSystem::PostUpdate()
{
    frameRendered = true;
}
