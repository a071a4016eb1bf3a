#pragma once
// How entities come into being from files: folder listings, the entity files of a level
// or overlay folder, the spaces they go into, and the lookups by name and archetype.
#include "engine/entity.h"
#include "engine/json.h"

#include <memory>
#include <string>
#include <vector>

// The regular files of a folder (sub-folders and other kinds are passed over), sorted as
// platform::ListDirectory sorts. A folder that cannot be listed is reported ("Failed to
// generate file list") and gives nothing.
std::vector<std::string> ListFiles(const std::string& folder);

// Stores in `e` the component read from each member of `object` whose name is a key of
// the parser registry, in document order; of a key written twice only the first counts.
void ReadComponentMembers(const rapidjson::Value& object, entity& e);

// Reads every file of the folder, in listing order, as one entity: its "name", a deep
// copy of the archetype named by "archetype", then each component member of the file
// replacing the archetype's component of that key as a whole. A file that is not JSON,
// not an object, or whose "name" or "archetype" is no string is reported and gives
// nothing; a file that leaves either out gives nothing silently. An archetype no file
// defines gives no components, and the entity keeps the archetype name it was given.
// Touches neither the spaces nor the systems, so it may run on a worker thread (its
// reports then go wherever that thread's Trace diverter sends them).
std::vector<std::unique_ptr<entity>> ReadEntitiesFromDirectory(const std::string& folder);

// ReadEntitiesFromDirectory, then AddEntityToSpace for each entity in order.
void LoadEntitiesFromDirectory(const std::string& folder, int space);

// Loads the system manager's current level into the space: the level list's names move
// on (LvlMngr::EnterLevel), then "GameData/Levels/<current level>" is read. A story level
// is read on a worker thread while this thread keeps the manager's loop ticking on the
// loading screen; its entities are then added here, in file order, as an inline load
// adds them.
void LoadLevel(int space);

// Appends the entity to the space's list (which takes ownership), records its name when
// the space is 0, and offers it to every registered system in name order. An invalid
// space deletes the entity.
void AddEntityToSpace(entity* e, int space);

// Deletes every entity of the space and empties its list; links of other entities to
// them are cleared first.
void DeleteEntitiesOfSpace(int space);

// The first entity of the space with exactly that name, or null.
entity* FindEntityByName(const std::string& name, int space);

// The entities of the visible space (currentSpace) whose archetype is exactly `name`,
// in list order.
std::vector<entity*> FindEntitiesByArchetype(const std::string& name);

// The same in a given space: behaviours set up while a level loads look in the space
// being filled, not the one on screen.
std::vector<entity*> FindEntitiesByArchetype(const std::string& name, int space);

// The first entity of the space whose archetype is exactly `name`, or null.
entity* FindEntityByArchetype(const std::string& name, int space);

// Makes the system manager read its levels and the archetype cache its templates from
// GameData through the functions above.
void InstallLevelLoader();
