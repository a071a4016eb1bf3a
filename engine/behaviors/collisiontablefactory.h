#pragma once
// The registry of collision tables: for each table name, the responses keyed by the
// other entity's table name. Its users build one when they need it.
//
// Until the gameplay responses exist every registered pair answers with a response that
// does nothing; the names and pairs are already the game's.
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
