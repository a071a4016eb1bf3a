#pragma once
// The archetype cache: archetype name -> template entity, filled on demand.
#include "engine/entity.h"
#include "engine/factory.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class EntArcheTypeFactory : public factory<std::string, entity>
{
public:
    // The cached template of `name`. An absent name is looked up among the archetype
    // files; when none defines it, an empty template is cached so the files are not
    // scanned again for it.
    entity& Get(std::string name) override;

    // The "archetype" names of the archetype files, in listing order (duplicates kept).
    std::vector<std::string> GetKeys() override;

    // Stores a copy of `e` under `name` unless present, and points the copy's behaviours
    // at the stored entity (the copy shares the components of `e`).
    void Register(const std::string& name, const entity& e);

    // Deep-copies the template of `name` (looked up as Get does) into `target`, with
    // CopyComponentsFrom, while holding the lock: the level loader's worker thread copies
    // templates this way while the main thread may use the cache.
    // Components under a key of `except` are not copied (the caller has its own).
    void CopyInto(const std::string& name, entity& target, const componentMap* except = nullptr);

    // Caches every name of `names` that is not cached yet, as Get would one by one, from a
    // single look among the archetype files for them all: a level names many archetypes.
    void Prefetch(const std::set<std::string>& names);

    // Guards the cache; Get, Register and CopyInto hold it. Hold it to walk Entries()
    // while a worker may be filling the cache.
    std::recursive_mutex& Lock() { return guard; }

    // Empties the cache; used at shutdown while the objects its components hold still
    // have their GPU and sound resources.
    using factory::Clear;

private:
    std::recursive_mutex guard;
};

extern EntArcheTypeFactory entArcheTypeFactory;

// How the cache reads archetype files; the level loader installs the real scan of
// GameData/Ents. Without one, absent names yield empty templates and no keys.
struct archetypeSource
{
    virtual ~archetypeSource() = default;
    // Every template defined for `name` in listing order (the first one wins).
    virtual std::vector<entity> Load(const std::string& name) = 0;
    // Load for each of `names`, by name (a name with none may be left out); sources
    // that can serve them all at once do so.
    virtual std::map<std::string, std::vector<entity>> LoadEach(const std::set<std::string>& names)
    {
        std::map<std::string, std::vector<entity>> found;
        for (const std::string& name : names)
            found[name] = Load(name);
        return found;
    }
    virtual std::vector<std::string> ListNames() = 0;
};
void SetArchetypeSource(std::shared_ptr<archetypeSource> source);
