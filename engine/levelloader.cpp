#include "engine/levelloader.h"

#include "engine/archetypefiles.h"
#include "engine/component/parent/parent.h"
#include "engine/componentregistries.h"
#include "engine/entarchetypefactory.h"
#include "engine/entitylists.h"
#include "engine/filebeingread.h"
#include "engine/globals.h"
#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/trace.h"
#include "platform/fs/datafile.h"
#include "platform/fs/datapath.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

namespace
{
const char* const cTraceCategory = "not_claimed";

bool ValidSpace(int space)
{
    return space >= 0 && space < spaceCount;
}

// The components read from the members of `object` whose names are keys of the parser
// registry; of a key written twice only the first counts, even when it gave nothing.
void ReadComponentMembers(const rapidjson::Value& object, componentMap& components)
{
    if (!object.IsObject())
        return;
    std::vector<std::string_view> seen;
    for (const auto& member : object.GetObject())
    {
        const std::string_view name(member.name.GetString(), member.name.GetStringLength());
        objectParser* parser = FindParser(std::string(name));
        if (!parser || std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        if (auto c = parser->Parse(member.value))
            components.emplace(name, std::move(c));
    }
}

// One entity file as read, before its entity is built. A level's files are all held at
// once, so each document takes its memory in chunks near an entity file's size rather
// than the parser's default 64 KB: a load then does not grow the heap only to give it
// back at its end.
struct entityFile
{
    static constexpr size_t cChunkBytes = 4096;

    entityFile(const platform::DataFolder& folder, const std::string& file)
        : path(folder.Path() + "/" + file),
          pool(std::make_unique<rapidjson::MemoryPoolAllocator<>>(cChunkBytes)), document(pool.get())
    {
        status = ReadJsonFile(folder, file, document);
    }

    std::string path;
    JsonFileStatus status = JsonFileStatus::CannotOpen;
    std::unique_ptr<rapidjson::MemoryPoolAllocator<>> pool;
    rapidjson::Document document; // declared after the pool it uses, so it goes first
};

// The archetype of the entity the file holds, when it holds one.
const rapidjson::Value* NamedArchetype(const entityFile& file)
{
    if (file.status != JsonFileStatus::Ok)
        return nullptr;
    const rapidjson::Value* name = jsonread::Member(file.document, "name");
    const rapidjson::Value* archetype = jsonread::Member(file.document, "archetype");
    return name && name->IsString() && archetype && archetype->IsString() ? archetype : nullptr;
}

// One entity from one entity file, or null.
std::unique_ptr<entity> BuildEntity(const entityFile& file)
{
    const rapidjson::Document& document = file.document;
    switch (file.status)
    {
    case JsonFileStatus::CannotOpen:
        return nullptr;
    case JsonFileStatus::Malformed:
        Trace(0, "JSON File: \"" + file.path + "\"is bad", cTraceCategory);
        return nullptr;
    case JsonFileStatus::Ok:
        break;
    }
    std::string name;
    std::string archetype;
    const jsonread::Found hasName = jsonread::String(document, "name", name);
    const jsonread::Found hasArchetype = jsonread::String(document, "archetype", archetype);
    if (!document.IsObject() || hasName == jsonread::Found::WrongType ||
        hasArchetype == jsonread::Found::WrongType)
    {
        Trace(0,
              "JSON File: \"" + file.path +
                  "\" holds no entity: it must be an object whose \"name\" and \"archetype\" are strings",
              cTraceCategory);
        return nullptr;
    }
    // A file without either member is not an entity, and says so by leaving them out.
    if (hasName != jsonread::Found::Ok || hasArchetype != jsonread::Found::Ok)
        return nullptr;

    auto e = std::make_unique<entity>();
    e->name = name;
    e->sourceFile = file.path;
    // The file's own components replace the archetype's whole, so those are not copied
    // only to be thrown away.
    componentMap own;
    {
        const fileBeingReadScope reading(file.path);
        ReadComponentMembers(document, own);
    }
    entArcheTypeFactory.CopyInto(archetype, *e, &own);
    // An archetype no file defines leaves an empty template; the entity keeps the name
    // its file gave, so saving it does not lose the link to a template added later.
    if (e->archetype.empty())
        e->archetype = archetype;
    for (auto& [key, c] : own)
        e->SetComponent(key, std::move(c));
    return e;
}

// Queued reports of the worker thread, shown on the main thread once it has joined.
struct report
{
    int level;
    std::string message;
    std::string category;
};

// Reads the folder on a worker thread while this (the main) thread keeps the manager's
// loop ticking on the loading screen. The worker touches only files, the parser registry
// (read only), the archetype cache (behind its lock) and its own results.
std::vector<std::unique_ptr<entity>> ReadOnWorker(const std::string& folder, systemManager& manager)
{
    std::vector<std::unique_ptr<entity>> staged;
    std::vector<report> reports;
    std::atomic<bool> done{false};

    const auto read = [&folder, &staged, &reports, &done]
    {
        SetThreadTraceDiverter(
            [&reports](int level, const std::string& message, const std::string& category) {
                reports.push_back({level, message, category});
            });
        try
        {
            staged = ReadEntitiesFromDirectory(folder);
        }
        catch (const std::exception& failure)
        {
            reports.push_back({0, "Loading \"" + folder + "\" failed: " + failure.what(), cTraceCategory});
        }
        SetThreadTraceDiverter({});
        done.store(true, std::memory_order_release);
    };
    std::thread worker;
    try
    {
        worker = std::thread(read);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the load simply takes place here, as for other levels.
        return ReadEntitiesFromDirectory(folder);
    }

    while (!done.load(std::memory_order_acquire))
    {
        // Only the tick loop may run meanwhile: any other state would start a load
        // inside this one.
        if (manager.state.load() == managerState::Loading)
            manager.Update();
        std::this_thread::yield();
    }
    worker.join();

    for (const report& r : reports)
        Trace(r.level, r.message, r.category);
    return staged;
}

// The system manager's view of the level data.
class levelFiles : public levelSource
{
public:
    void OpenLevelList() override { LvlMngr::GetInstance(); }

    void LoadLevel(int space) override
    {
        if (space == 0)
            ::LoadLevel(0);
        else if (ValidSpace(space))
            LoadEntitiesFromDirectory(std::string("GameData/") + "Levels/" + overlayFolders[space], space);
    }

    void DeleteEntities(int space) override { DeleteEntitiesOfSpace(space); }

    void SetCurrentLevelName(const std::string& name) override
    {
        LvlMngr::GetInstance().SetCurrentLevelName(name);
    }

    void CloseLevelList() override { LvlMngr::DeleteInstance(); }

    std::string CurrentLevel() const override { return LvlMngr::GetInstance().currentLevel; }
    std::string CurrentOverlay() const override { return LvlMngr::GetInstance().currentOverlay; }
};
} // namespace

std::vector<std::string> ListFiles(const std::string& folder)
{
    // Links count as what they lead to; a FIFO or a device would block or never end when
    // read.
    auto files = platform::ListRegularFiles(folder);
    if (!files)
    {
        Trace(0, "Failed to generate file list", cTraceCategory);
        return {};
    }
    return std::move(*files);
}

void ReadComponentMembers(const rapidjson::Value& object, entity& e)
{
    componentMap components;
    ReadComponentMembers(object, components);
    for (auto& [key, c] : components)
        e.SetComponent(key, std::move(c));
}

std::vector<std::unique_ptr<entity>> ReadEntitiesFromDirectory(const std::string& folder)
{
    // Every file is read first, so that the archetypes the level names are looked for
    // among the archetype files together, in one pass over them, rather than one pass
    // for each archetype the cache does not hold yet.
    const std::vector<std::string> names = ListFiles(folder);
    const platform::DataFolder files(folder);
    std::vector<entityFile> read;
    read.reserve(names.size());
    std::set<std::string> archetypes;
    for (const std::string& file : names)
    {
        read.emplace_back(files, file);
        if (const rapidjson::Value* archetype = NamedArchetype(read.back()))
            archetypes.emplace(archetype->GetString(), archetype->GetStringLength());
    }
    entArcheTypeFactory.Prefetch(archetypes);

    std::vector<std::unique_ptr<entity>> entities;
    for (const entityFile& file : read)
        if (auto e = BuildEntity(file))
            entities.push_back(std::move(e));
    return entities;
}

void LoadEntitiesFromDirectory(const std::string& folder, int space)
{
    for (auto& e : ReadEntitiesFromDirectory(folder))
        AddEntityToSpace(e.release(), space);
}

void LoadLevel(int space)
{
    systemManager* manager = systemManager::Instance();
    if (!manager)
        return;
    const std::string name = manager->currentLevel;
    LvlMngr::GetInstance().EnterLevel(name);
    const std::string folder = std::string("GameData/") + "Levels/" + name;
    if (!IsStoryLevel(name))
    {
        LoadEntitiesFromDirectory(folder, space);
        return;
    }
    for (auto& e : ReadOnWorker(folder, *manager))
        AddEntityToSpace(e.release(), space);
}

void AddEntityToSpace(entity* e, int space)
{
    if (!e)
        return;
    if (!ValidSpace(space))
    {
        delete e;
        return;
    }
    entityLists[space].push_back(e);
    if (space == 0)
        levelEntityNames.push_back(e->name);
    if (systemManager* manager = systemManager::Instance())
        for (auto& [name, system] : manager->systemsByName)
            if (system)
                system->AddEntity(e, space);
}

void DeleteEntitiesOfSpace(int space)
{
    if (!ValidSpace(space))
        return;
    std::vector<entity*> gone;
    gone.swap(entityLists[space]);
    ForgetParents(gone);
    for (entity* e : gone)
        delete e;
}

entity* FindEntityByName(const std::string& name, int space)
{
    if (!ValidSpace(space))
        return nullptr;
    for (entity* e : entityLists[space])
        if (e && e->name == name)
            return e;
    return nullptr;
}

std::vector<entity*> FindEntitiesByArchetype(const std::string& name, int space)
{
    std::vector<entity*> found;
    if (!ValidSpace(space))
        return found;
    for (entity* e : entityLists[space])
        if (e && e->archetype == name)
            found.push_back(e);
    return found;
}

std::vector<entity*> FindEntitiesByArchetype(const std::string& name)
{
    return FindEntitiesByArchetype(name, currentSpace);
}

entity* FindEntityByArchetype(const std::string& name, int space)
{
    if (!ValidSpace(space))
        return nullptr;
    for (entity* e : entityLists[space])
        if (e && e->archetype == name)
            return e;
    return nullptr;
}

void InstallLevelLoader()
{
    SetLevelSource(std::make_shared<levelFiles>());
    SetArchetypeSource(std::make_shared<archetypeFiles>());
}
