#pragma once
// The entities of every space and the names of everything ever added to the level space.
#include "engine/entity.h"
#include "engine/systemmanagerlevels.h"

#include <string>
#include <vector>

// One list per space (0 the current level, 1 to 7 the overlay screens), in order of
// addition. The lists own their entities: whoever empties a list deletes them.
extern std::vector<entity*> entityLists[spaceCount];

// The name of every entity added to space 0, appended at addition and never emptied,
// so earlier levels' names (duplicates included) stay offered as possible parents.
extern std::vector<std::string> levelEntityNames;

// Whether `e` is in one of the lists right now. A pointer kept from earlier (a parent
// link, a clone of a template) may name an entity that has since been deleted.
bool IsLiveEntity(const entity* e);
