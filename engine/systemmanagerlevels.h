#pragma once
// What the system manager needs of the level data: the level list, the entity lists of
// the spaces and the reading of level folders. The level loader installs the real source
// at start-up; until then nothing is loaded, the level list names no level and the
// overlay in front is "Pause".
#include <memory>
#include <string>

// Number of entity spaces: 0 the current level, 1 to 7 the overlay screens.
inline constexpr int spaceCount = 8;

// The folder under GameData/Levels of each overlay space (entry 0 unused: space 0 holds
// whatever level is current).
inline constexpr const char* overlayFolders[spaceCount] = {
    "", "Load", "Pause", "OptionsMenu", "ConfirmDA", "ConfirmRestart", "confirmReturnMM", "ControllerScree"};

// The overlay space shown while paused for the level list's current overlay name;
// names that are no selectable overlay give 2 ("Pause").
int OverlaySpaceForName(const std::string& overlayName);

class levelSource
{
public:
    virtual ~levelSource() = default;

    // The manager's first pass, before the overlays load: the level list is opened (it
    // reads GameData/levels.json on first use).
    virtual void OpenLevelList() {}

    // The level load. For space 0 it reads the manager's current level, updating the level
    // list's current and previous names; for spaces 1 to 7 the folder of overlayFolders.
    // Each new entity is offered to every registered system. A story level may be read on
    // a worker thread: meanwhile the loader keeps calling systemManager::Update, which in
    // the Loading state only ticks the systems on the loading screen.
    virtual void LoadLevel(int /*space*/) {}

    // Deletes every entity of the space and empties its list.
    virtual void DeleteEntities(int /*space*/) {}

    // A level change: the level list takes the new name (as overlay while paused).
    virtual void SetCurrentLevelName(const std::string& /*name*/) {}

    // At shutdown, after the systems are deleted.
    virtual void CloseLevelList() {}

    // The names the level list holds for the screen in front.
    virtual std::string CurrentLevel() const { return {}; }
    virtual std::string CurrentOverlay() const { return "Pause"; }
};

// Installs the source (null restores the empty default).
void SetLevelSource(std::shared_ptr<levelSource> source);

// The installed source, or the empty default.
levelSource& Levels();

// The screen the game shows: the level list's overlay while paused, else its level.
std::string CurrentScreenName();
