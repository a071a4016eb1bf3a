/*
 * Fills and guards the cache of template entities behind the archetype names. A lookup that misses
 * asks the installed source, registers what it returns and falls back to an empty template;
 * Prefetch does this for many names with one request. The mutex is recursive because the locked
 * methods nest: CopyInto calls Get, which calls Register.
 */
#include "engine/entarchetypefactory.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"

#include <mutex>

EntArcheTypeFactory entArcheTypeFactory;

namespace
{
std::shared_ptr<archetypeSource>& Source()
{
    // Built on first use, so a source can be installed even during static initialisation.
    static std::shared_ptr<archetypeSource> source;
    return source;
}
} // namespace

void SetArchetypeSource(std::shared_ptr<archetypeSource> source)
{
    Source() = std::move(source);
}

entity& EntArcheTypeFactory::Get(std::string name)
{
    std::lock_guard<std::recursive_mutex> hold(guard);
    if (entity* cached = Find(name))
        return *cached;
    if (const auto& source = Source())
        for (const entity& templ : source->Load(name))
            Register(name, templ);
    // Gives the template just registered, or creates the empty one when the source had none.
    return registry[name];
}

std::vector<std::string> EntArcheTypeFactory::GetKeys()
{
    if (const auto& source = Source())
        return source->ListNames();
    return {};
}

void EntArcheTypeFactory::CopyInto(const std::string& name, entity& target, const componentMap* except)
{
    std::lock_guard<std::recursive_mutex> hold(guard);
    // The lock spans lookup and copy, so no other thread holding it can alter the template in
    // between.
    target.CopyComponentsFrom(Get(name), except);
}

void EntArcheTypeFactory::Prefetch(const std::set<std::string>& names)
{
    std::lock_guard<std::recursive_mutex> hold(guard);
    // Only uncached names reach the source: with a cached, asking for a, b and c loads b and c.
    std::set<std::string> missing;
    for (const std::string& name : names)
        if (!Find(name))
            missing.insert(name);
    if (missing.empty())
        return;
    if (const auto& source = Source())
        for (const auto& [name, templates] : source->LoadEach(missing))
            for (const entity& templ : templates)
                Register(name, templ);
    // Names no file defines get their empty template, so they are not looked for again.
    for (const std::string& name : missing)
        registry[name];
}

void EntArcheTypeFactory::Register(const std::string& name, const entity& e)
{
    std::lock_guard<std::recursive_mutex> hold(guard);
    auto [it, inserted] = registry.emplace(name, e);
    if (!inserted)
        return;
    // The copy must drive itself, not the entity it was copied from.
    if (auto* bundle = it->second.Get<behaviorBundle>(ct::behaviorBundle))
        for (auto& [type, b] : bundle->behaviors)
            if (b)
                b->owner = &it->second;
}
