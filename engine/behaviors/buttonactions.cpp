/*
 * Turns button presses into screen changes, pausing, volume steps and sounds. The actions hold
 * nothing themselves: they read isPaused and the names kept by LvlMngr, and those decide the
 * branch taken. While paused, menus are overlays switched by name alone; otherwise they are levels
 * requested from the system manager. Systems are looked up again at each call, and a lookup that
 * gives null skips that step.
 */
#include "engine/behaviors/buttonactions.h"

#include "engine/globals.h"
#include "engine/lvlmngr.h"
#include "engine/mainwindow.h"
#include "engine/systemmanager.h"
#include "engine/systems/graphicssystem.h"
#include "engine/systems/leveltransitionsystem.h"
#include "engine/systems/soundsystem.h"
#include "engine/windowglobals.h"
#include "platform/window/windowmessage.h"

#include <algorithm>
#include <string>

namespace
{
const char* const menuSelect = "event:/sfx/UI&HUD/menu_select";
const char* const menuBack = "event:/sfx/UI&HUD/menu_back";
const char* const unpause = "event:/sfx/UI&HUD/unpause";

constexpr float volumeStep = 0.05f;

// The cast gives null for a missing system and for one of another class alike, so callers test a
// single pointer.
template <typename T> T* FindSystem(const char* name)
{
    auto* manager = systemManager::Instance();
    return manager ? dynamic_cast<T*>(manager->GetSystem(name)) : nullptr;
}

soundSystem* Sound()
{
    return FindSystem<soundSystem>("soundSystem");
}

void OneShot(const char* eventPath)
{
    if (auto* sound = Sound())
        sound->PlayOneShot(eventPath);
}

void ChangeLevel(const std::string& name)
{
    if (auto* manager = systemManager::Instance())
        manager->ChangeLevel(name);
}

// While paused this names the overlay in front, otherwise it only renames the level.
void SetScreenName(const std::string& name)
{
    LvlMngr::GetInstance().SetCurrentLevelName(name);
}

const std::string& CurrentScreen()
{
    const LvlMngr& levels = LvlMngr::GetInstance();
    return isPaused ? levels.currentOverlay : levels.currentLevel;
}

void RefreshVolumes()
{
    if (auto* transition = FindSystem<levelTransitionSystem>("levelTransitionSystem"))
        transition->RefreshVolumeDisplay();
}

void SetFullscreen(bool on)
{
    if (auto* graphics = FindSystem<graphicsSystem>("Graphics System"))
        graphics->SetFullscreen(on);
}

// Leaving a paused level for another: the next pause shows the pause overlay again.
void LeavePausedLevelFor(const std::string& level)
{
    // The name must be set while isPaused is still true. Once the flag is cleared, the same call
    // would rename the level and leave the prompt as the overlay.
    SetScreenName("Pause");
    isPaused = false;
    ChangeLevel(level);
}

void StepSfx(float by)
{
    auto* sound = Sound();
    if (!sound)
        return;
    // The clamp keeps the ends exact: 0.98 plus a step gives 1.0, and 0.02 minus a step gives 0.
    // The display is refreshed last, after the new volume is stored.
    sound->SetSfxVolume(std::clamp(sound->GetSfxVolume() + by, 0.0f, 1.0f));
    sound->PlayOneShot(menuSelect);
    RefreshVolumes();
}

void StepMusic(float by)
{
    auto* sound = Sound();
    if (!sound)
        return;
    sound->SetMusicVolume(std::clamp(sound->GetMusicVolume() + by, 0.0f, 1.0f));
    sound->PlayOneShot(menuSelect);
    RefreshVolumes();
}
} // namespace

void quitButtonFunctor::Execute()
{
    ChangeLevel("ConfirmDA");
    OneShot(menuBack);
}

void resumeButtonFunctor::Execute()
{
    // While paused this compares the overlay's name, so a paused level goes on to the unpausing
    // below.
    if (CurrentScreen() == "MainMenuWS")
    {
        ChangeLevel("New_Vexo_Level1");
        return;
    }
    isPaused = false;
    OneShot(unpause);
}

void optionsButtonFunctor::Execute()
{
    // While paused the new name is all that is needed; otherwise a level has to be requested as
    // well.
    SetScreenName("OptionsMenu");
    if (!isPaused)
        ChangeLevel("OptionsMenu");
    OneShot(menuSelect);
}

void creditsButtonFunctor::Execute()
{
    ChangeLevel("Credits");
    OneShot(menuSelect);
}

void confirmDestructiveActionFunctor::Execute()
{
    const LvlMngr& levels = LvlMngr::GetInstance();
    if (isPaused)
    {
        OneShot(menuBack);
        // Copies: the level list's names change on the way.
        const std::string overlay = levels.currentOverlay;
        // An overlay of any other name gets the sound and nothing more. The return below keeps a
        // paused game from reaching the quit branch.
        if (overlay == "ConfirmRestart")
            LeavePausedLevelFor(std::string(levels.currentLevel));
        else if (overlay == "confirmReturnMM")
            LeavePausedLevelFor("MainMenuWS");
        return;
    }
    // Every unpaused level but "GameOver" quits here. The message goes straight to the window
    // procedure instead of being posted to the queue.
    if (levels.currentLevel == "GameOver")
        ChangeLevel(std::string(levels.previousLevel));
    else
        WndProc(mainWindow, platform::WM_QUIT, 0, 0);
}

void negateDestructiveActionFunctor::Execute()
{
    OneShot(menuBack);
    if (isPaused)
        SetScreenName("Pause");
    else
        ChangeLevel("MainMenuWS");
}

void restartLevelFunctor::Execute()
{
    // Nothing restarts yet: the confirm action does that when it finds this exact overlay name, so
    // both spellings must change together.
    SetScreenName("ConfirmRestart");
    OneShot(menuSelect);
}

void fullScreenFunctor::Execute()
{
    OneShot(menuSelect);
    SetFullscreen(true);
}

void windowedFunctor::Execute()
{
    OneShot(menuSelect);
    SetFullscreen(false);
}

void sfxIncreaseFunctor::Execute()
{
    StepSfx(volumeStep);
}

void sfxDecreaseFunctor::Execute()
{
    StepSfx(-volumeStep);
}

void musicIncreaseFunctor::Execute()
{
    StepMusic(volumeStep);
}

void musicDecreaseFunctor::Execute()
{
    StepMusic(-volumeStep);
}

void backButtonFunctor::Execute()
{
    if (isPaused)
        SetScreenName("Pause");
    else
        ChangeLevel("MainMenuWS");
    OneShot(menuBack);
}

void returnMainMenuFunctor::Execute()
{
    SetScreenName("confirmReturnMM");
    OneShot(menuBack);
}

void continueFunctor::Execute()
{
    // The current level is the summary screen by now, so the choice rests on the one before it:
    // "New_Vexo_Level1" leads to "New_Vexo_Level2". A name outside the chain does nothing.
    const std::string& left = LvlMngr::GetInstance().previousLevel;
    if (left == "New_Vexo_Level1")
        ChangeLevel("New_Vexo_Level2");
    else if (left == "New_Vexo_Level2")
        ChangeLevel("New_Vexo_Level3");
    else if (left == "New_Vexo_Level3")
        ChangeLevel("Vexo_EndGameLvl");
}

void howToPlayFunctor::Execute()
{
    SetScreenName("ControllerScree");
}
