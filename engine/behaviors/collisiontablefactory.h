#pragma once
// The registry of collision tables: for each table name, the responses keyed by the
// other entity's table name. Its users build one when they need it. "movingPlatform",
// "BlueArmour", "posDisc" and "negDisc" are only ever other names: an entity whose table
// carries one answers nothing itself and is answered by the other entity's table.
#include "engine/component/collisiontable/collisionresponse.h"
#include "engine/factory.h"

#include <map>
#include <string>
#include <vector>

using collisionResponseMap = std::map<std::string, collisionResponse>;

class collisionTableFactory : public factory<std::string, collisionResponseMap>
{
public:
    collisionTableFactory(); // registers every table

    // The registered table names in ascending byte order.
    std::vector<std::string> GetTableNames() const;
};
