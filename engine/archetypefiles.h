#pragma once
// The archetype files of GameData/Ents, one template per file, found by their
// "archetype" member (never by file name): the scan behind the archetype cache.
#include "engine/entarchetypefactory.h"

class archetypeFiles : public archetypeSource
{
public:
    // Every file whose "archetype" is `name`, in listing order, as a template: its
    // "name", that archetype, and its component members. A file that is not a JSON
    // object with a string "archetype" is reported ("'name' not found!, check json file
    // for errors!") and passed over, as is a matching file without a string "name".
    std::vector<entity> Load(const std::string& name) override;

    // Load for each name, from one pass over the files: each file is read once, and a
    // file Load would report is reported once, whatever the number of names.
    std::map<std::string, std::vector<entity>> LoadEach(const std::set<std::string>& names) override;

    // The "archetype" strings of the files that hold one, in listing order, duplicates
    // kept; read from disk on every call.
    std::vector<std::string> ListNames() override;
};
