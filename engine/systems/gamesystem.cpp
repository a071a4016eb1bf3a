#include "engine/systems/gamesystem.h"

#include "engine/globals.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/systems/behaviorsystem.h"
#include "engine/systems/inputsystem.h"
#include "engine/systems/mailboxsystem.h"
#include "engine/systems/physicssystem.h"
#include "engine/systems/soundsystem.h"
#include "engine/windowglobals.h"
#include "platform/window/window.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{
constexpr int64_t vkReturn = 13;
constexpr int64_t vkEscape = 27;
constexpr int64_t vkF5 = 116;

// The title sequence: each screen, after its time, gives way to the next.
struct titleScreen
{
    std::string_view screen;
    float seconds;
    const char* next;
};
constexpr std::array<titleScreen, 4> titleSequence = {{{"SplashScreen", 4.0f, "TeamName"},
                                                       {"TeamName", 6.0f, "GameTitle"},
                                                       {"GameTitle", 6.0f, "SuggestionScrn"},
                                                       {"SuggestionScrn", 6.0f, "MainMenuWS"}}};

constexpr std::array<std::string_view, 14> menuScreens = {
    "MainMenuWS",      "SplashScreen",    "TeamName",       "GameTitle",       "OptionsMenu",
    "ConfirmDA",       "confirmReturnMM", "ConfirmRestart", "LevelTransition", "Credits",
    "ControllerScree", "SuggestionScrn",  "GameOver",       "Credits_EndGame"};

bool IsMenuName(const std::string& name)
{
    return std::find(menuScreens.begin(), menuScreens.end(), name) != menuScreens.end();
}

std::string CurrentScreen()
{
    return isPaused ? Levels().CurrentOverlay() : Levels().CurrentLevel();
}

// Without a main window (a headless run) there is no focus to lose.
bool WindowActive()
{
    return !mainWindow || platform::IsMainWindowActive();
}

soundSystem* Sound()
{
    auto* manager = systemManager::Instance();
    return manager ? dynamic_cast<soundSystem*>(manager->GetSystem("soundSystem")) : nullptr;
}
} // namespace

bool IsMenuScreen()
{
    return IsMenuName(Levels().CurrentLevel()) || IsMenuName(CurrentScreen());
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
    // Play time: it stands still while paused, so a pause stretches the screen's time.
    titleTimer += DeltaSeconds();
    AdvanceTitleSequence();

    // The children keep no clock of their own: one tick each per game tick.
    for (auto& child : children)
    {
        if (isPaused && child->pausable)
            continue;
        child->Update();
        child->UpdateEntities();
        child->PostUpdate();
    }

    FollowWindowFocus();
}

void gameSystem::AdvanceTitleSequence()
{
    const std::string screen = CurrentScreen();
    for (const titleScreen& title : titleSequence)
    {
        if (screen != title.screen || titleTimer < title.seconds)
            continue;
        if (auto* manager = systemManager::Instance())
            manager->ChangeLevel(title.next);
        // Reset even when the manager refused the change: the screen then waits its full time again.
        titleTimer = 0.0f;
        return;
    }
}

void gameSystem::FollowWindowFocus()
{
    soundSystem* sound = Sound();
    if (WindowActive())
    {
        // The game stays paused: the player resumes it.
        if (sound)
            sound->SetBusesPaused(false);
        return;
    }
    if (!IsMenuScreen() && CurrentManagerState() != managerState::LevelChangeRequested)
        isPaused = true;
    if (sound)
        sound->SetBusesPaused(true);
}

bool gameSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    // Only a key-down is looked at: the test of the type is cheap for the many contacts.
    const auto* key =
        m && m->type == messageType::KeyDown ? dynamic_cast<const messageKeyDown*>(m.get()) : nullptr;
    if (key)
    {
        if (key->keyCode == vkEscape && !IsMenuScreen())
        {
            if (soundSystem* sound = Sound())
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
        // Leaving the won screen; the key still reaches the children.
        if (key->keyCode == vkReturn && CurrentScreen() == "GameWon")
            if (auto* manager = systemManager::Instance())
                manager->ChangeLevel("MainMenuWS");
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
