/*
 * Scans a folder of JSON files and turns those whose "archetype" string was asked for into entity
 * templates. Load is LoadEach with a single name, so both filter and report alike; ListNames makes
 * its own pass and skips unusable files silently. Nothing is kept between calls, so each call
 * lists and reads the folder again.
 */
#include "engine/archetypefiles.h"

#include "engine/filebeingread.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/levelloader.h"
#include "engine/trace.h"

namespace
{
const char* const cArchetypeFolder = "GameData/Ents";
const char* const cNotFound = "'name' not found!, check json file for errors!";
} // namespace

std::vector<entity> archetypeFiles::Load(const std::string& name)
{
    // A name that no file matched has no entry in the map; the lookup below then adds an empty
    // vector, so the caller gets an empty list.
    auto found = LoadEach({name});
    return std::move(found[name]);
}

std::map<std::string, std::vector<entity>> archetypeFiles::LoadEach(const std::set<std::string>& names)
{
    std::map<std::string, std::vector<entity>> templates;
    const std::vector<std::string> files = ListFiles(cArchetypeFolder);
    const platform::DataFolder folder(cArchetypeFolder);
    for (const std::string& file : files)
    {
        rapidjson::Document document;
        const JsonFileStatus status = ReadJsonFile(folder, file, document);
        // A listed file that cannot be opened is skipped without the trace that other failures get
        // below.
        if (status == JsonFileStatus::CannotOpen)
            continue;
        std::string archetype;
        if (status != JsonFileStatus::Ok ||
            jsonread::String(document, "archetype", archetype) != jsonread::Found::Ok)
        {
            Trace(0, cNotFound, "not_claimed");
            continue;
        }
        // Tested only after the checks above, so a malformed file is reported even when its
        // archetype was not requested.
        if (!names.count(archetype))
            continue;
        entity templ;
        if (jsonread::String(document, "name", templ.name) != jsonread::Found::Ok)
        {
            Trace(0, cNotFound, "not_claimed");
            continue;
        }
        templ.archetype = archetype;
        templ.sourceFile = std::string(cArchetypeFolder) + "/" + file;
        // Named so that it lives through ReadComponentMembers; an unnamed temporary would end on
        // this line.
        const fileBeingReadScope reading(templ.sourceFile);
        ReadComponentMembers(document, templ);
        templates[archetype].push_back(std::move(templ));
    }
    return templates;
}

std::vector<std::string> archetypeFiles::ListNames()
{
    std::vector<std::string> names;
    for (const std::string& file : ListFiles(cArchetypeFolder))
    {
        rapidjson::Document document;
        std::string archetype;
        if (ReadJsonFile(std::string(cArchetypeFolder) + "/" + file, document) == JsonFileStatus::Ok &&
            jsonread::String(document, "archetype", archetype) == jsonread::Found::Ok)
            names.push_back(std::move(archetype));
    }
    return names;
}
