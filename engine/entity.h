#pragma once
// A game object: a named bag of components stored under their component-type keys.
#include "engine/component.h"
#include "engine/component/transform/transform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Keys ordered byte-wise; lookups by string literal without a temporary string.
using componentMap = std::map<std::string, std::shared_ptr<component>, std::less<>>;

class entity
{
public:
    // Scratch per-pass draw instances, refilled by the entity graphics system each frame.
    std::vector<renderInstance> instances;
    componentMap components;
    std::string archetype;
    std::string name = "NO ENTITY NAME GIVEN";
    // The data path of the file this entity (or archetype template) was read from, empty
    // for one made in memory. Its file need not be named after `name`, so the editor
    // rewrites and removes this file rather than one derived from the name. A plain copy
    // keeps it (the same template, the same file); CopyComponentsFrom does not (an entity
    // built from another one is a new entity with a file of its own).
    std::string sourceFile;

    // The component under `key`, or empty; never inserts.
    std::shared_ptr<component> GetComponent(std::string_view key) const;

    // The stored component or null: a has-component test.
    component* FindComponent(std::string_view key) const;

    // The component under `key` as its concrete class, or null.
    template <typename T> T* Get(std::string_view key) const { return dynamic_cast<T*>(FindComponent(key)); }

    // Stores the component under `key`, replacing any there. A behaviour bundle's
    // behaviours are re-pointed at this entity.
    void SetComponent(const std::string& key, std::shared_ptr<component> c);

    size_t RemoveComponent(std::string_view key);

    std::vector<std::string> GetComponentTypes() const;

    // Deep-copies every component of `source` in (replacing those under the same keys),
    // but for those under a key of `except`, and takes its archetype name; the name and
    // source file stay. Copying onto itself does nothing.
    void CopyComponentsFrom(const entity& source, const componentMap* except = nullptr);

    // Replaces this entity's components by fresh copies of its archetype's, except the
    // transform; components under keys the archetype lacks stay.
    void PullFromArchetype();

    // Copies this entity's components, except the transform, into the cached archetype.
    // Writes nothing to disk.
    void PushToArchetype();
};
