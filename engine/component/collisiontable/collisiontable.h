#pragma once
// The "ct_collision_table" component: the entity's collision-table name and that table's
// responses, keyed by the other entity's table name. A "level trigger" table also names
// the level it leads to.
#include "engine/component.h"
#include "engine/component/collisiontable/collisionresponse.h"

#include <map>
#include <string>

class collisionTable : public component
{
public:
    std::map<std::string, collisionResponse> responses;
    std::string name = "NONE";
    std::string level;

    std::shared_ptr<component> Clone() const override;

    // Names, response maps (keys and functions) or levels differ.
    bool operator!=(const collisionTable& other) const;

    // The response stored under exactly this name (case counts), or null.
    collisionResponse GetResponse(const std::string& otherName) const;
};
