#include "engine/systems/gamesystem.h"

#include "engine/globals.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/systems/behaviorsystem.h"
#include "engine/systems/inputsystem.h"
#include "engine/systems/mailboxsystem.h"
#include "engine/systems/physicssystem.h"
#include "engine/systems/soundsystem.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
constexpr int64_t vkEscape = 27;
constexpr int64_t vkF5 = 116;

constexpr std::array<std::string_view, 14> menuScreens = {
    "MainMenuWS",      "SplashScreen",    "TeamName",       "GameTitle",       "OptionsMenu",
    "ConfirmDA",       "confirmReturnMM", "ConfirmRestart", "LevelTransition", "Credits",
    "ControllerScree", "SuggestionScrn",  "GameOver",       "Credits_EndGame"};

bool IsMenuName(const std::string& name)
{
    return std::find(menuScreens.begin(), menuScreens.end(), name) != menuScreens.end();
}
} // namespace

bool IsMenuScreen()
{
    const std::string level = Levels().CurrentLevel();
    const std::string screen = isPaused ? Levels().CurrentOverlay() : level;
    return IsMenuName(level) || IsMenuName(screen);
}

gameSystem::gameSystem()
{
    pausable = false;
    physics = AddChild(std::make_unique<physicsSystem>());
    behaviors = AddChild(std::make_unique<behaviorSystem>());
    mailboxes = AddChild(std::make_unique<mailboxSystem>());
    input = AddChild(std::make_unique<inputSystem>());
    SetMinRate(30);
    EnableFixedStep();
    SetRate(120);
}

void gameSystem::Update()
{
    // The children keep no clock of their own: one tick each per game tick.
    for (auto& child : children)
    {
        if (isPaused && child->pausable)
            continue;
        child->Update();
        child->UpdateEntities();
        child->PostUpdate();
    }
}

bool gameSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    if (const auto* key = dynamic_cast<const messageKeyDown*>(m.get()))
    {
        if (key->keyCode == vkEscape && !IsMenuScreen())
        {
            auto* manager = systemManager::Instance();
            if (auto* sound =
                    manager ? dynamic_cast<soundSystem*>(manager->GetSystem("soundSystem")) : nullptr)
                sound->PlayOneShot(isPaused ? "event:/sfx/UI&HUD/unpause" : "event:/sfx/UI&HUD/pause");
            isPaused = !isPaused;
            return true;
        }
        if (key->keyCode == vkF5 && EditorOptionSet() && !isPaused)
        {
            if (auto* manager = systemManager::Instance())
                manager->RequestSystemList(1);
            return true;
        }
    }
    bool handled = false;
    for (auto& child : children)
        handled = child->ReceiveMessage(m) || handled;
    return handled;
}

void gameSystem::EndUpdate()
{
    for (auto& child : children)
        child->EndUpdate();
}

void gameSystem::InitSpace(int space)
{
    for (auto& child : children)
        child->InitSpace(space);
}

void gameSystem::UnloadSpace(int space)
{
    for (auto& child : children)
        child->UnloadSpace(space);
}
