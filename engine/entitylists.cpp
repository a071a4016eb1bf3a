/*
 * Defines the shared entity lists and searches them by address alone, so a stale pointer can be
 * tested without being dereferenced.
 */
#include "engine/entitylists.h"

#include <algorithm>

std::vector<entity*> entityLists[spaceCount];
std::vector<std::string> levelEntityNames;

bool IsLiveEntity(const entity* e)
{
    if (!e)
        return false;
    for (const auto& list : entityLists)
        if (std::find(list.begin(), list.end(), e) != list.end())
            return true;
    return false;
}
