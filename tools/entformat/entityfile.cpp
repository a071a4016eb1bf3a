/*
 * Normalises one entity file by parsing its components into a temporary entity and letting each
 * component's parser write itself into a fresh document, which then goes to the target.
 */
#include "tools/entformat/entityfile.h"

#include "engine/componentregistries.h"
#include "engine/entity.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/levelloader.h"
#include "engine/trace.h"

namespace entformat
{

bool WriteBack(const std::string& source, const std::string& target, std::vector<std::string>& problems)
{
    rapidjson::Document in;
    if (ReadJsonFile(source, in) != JsonFileStatus::Ok || !in.IsObject())
    {
        problems.push_back(source + ": not a readable JSON object");
        return false;
    }
    std::string name, archetype;
    if (jsonread::String(in, "name", name) != jsonread::Found::Ok ||
        jsonread::String(in, "archetype", archetype) != jsonread::Found::Ok)
    {
        problems.push_back(source + ": \"name\" and \"archetype\" must both be strings");
        return false;
    }

    // The lambda holds references to the caller's list and path, so it must be removed before this
    // function returns; both early returns above happen before it is installed.
    SetThreadTraceDiverter([&problems, &source](int, const std::string& message, const std::string& category)
                           { problems.push_back(source + ": " + category + ": " + message); });
    entity e;
    ReadComponentMembers(in, e);
    rapidjson::Document out;
    out.SetObject();
    // Members are appended in call order, so these two come ahead of the components.
    out.AddMember("name", rapidjson::Value(name.c_str(), out.GetAllocator()), out.GetAllocator());
    out.AddMember("archetype", rapidjson::Value(archetype.c_str(), out.GetAllocator()), out.GetAllocator());
    for (const std::string& key : e.GetComponentTypes()) // the entity keeps its keys in byte-wise order
        FindParser(key)->Write(e.GetComponent(key), out);
    // Kept in a variable so that the diverter is still in place during the write and is removed
    // whether or not it succeeds.
    const bool written = WriteJsonFile(target, out);
    SetThreadTraceDiverter(nullptr);
    // Parser reports alone do not make this false, so callers must also look at `problems`.
    return written;
}

} // namespace entformat
