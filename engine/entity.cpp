/*
 * All three copying methods store clones through SetComponent, so no component ends up shared
 * between two entities and a copied bundle's behaviours name their new owner. The two archetype
 * methods mirror each other: one clones from the cached template, the other into it, and both
 * leave the transform alone.
 */
#include "engine/entity.h"

#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"
#include "engine/entarchetypefactory.h"

std::shared_ptr<component> entity::GetComponent(std::string_view key) const
{
    auto it = components.find(key);
    return it == components.end() ? nullptr : it->second;
}

component* entity::FindComponent(std::string_view key) const
{
    auto it = components.find(key);
    return it == components.end() ? nullptr : it->second.get();
}

void entity::SetComponent(const std::string& key, std::shared_ptr<component> c)
{
    // emplace keeps an existing entry, so the old one must go first. That erase also destroys the
    // stored key string, so `key` must not refer into this entity's own map.
    RemoveComponent(key);
    if (key == ct::behaviorBundle)
        if (auto* bundle = dynamic_cast<behaviorBundle*>(c.get()))
            for (auto& [type, b] : bundle->behaviors)
                if (b)
                    b->owner = this;
    components.emplace(key, std::move(c));
}

size_t entity::RemoveComponent(std::string_view key)
{
    auto it = components.find(key);
    if (it == components.end())
        return 0;
    components.erase(it);
    return 1;
}

std::vector<std::string> entity::GetComponentTypes() const
{
    std::vector<std::string> keys;
    keys.reserve(components.size());
    for (const auto& entry : components)
        keys.push_back(entry.first);
    return keys;
}

void entity::CopyComponentsFrom(const entity& source, const componentMap* except)
{
    // SetComponent erases and re-inserts nodes, which would break the walk below if source and
    // target were the same map.
    if (&source == this)
        return;
    for (const auto& [key, c] : source.components)
        if (c && !(except && except->count(key)))
            SetComponent(key, c->Clone());
    archetype = source.archetype;
}

void entity::PullFromArchetype()
{
    const entity& templ = entArcheTypeFactory.Get(archetype);
    if (&templ == this)
        return;
    for (const auto& [key, c] : templ.components)
        if (c && key != ct::transform)
            SetComponent(key, c->Clone());
}

void entity::PushToArchetype()
{
    entity& templ = entArcheTypeFactory.Get(archetype);
    if (&templ == this)
        return;
    for (const auto& [key, c] : components)
        if (c && key != ct::transform)
            templ.SetComponent(key, c->Clone());
}
