#pragma once
// The registry template behind every lookup table: one ordered map, a lookup that never
// fails (an absent key is inserted with an empty value) and a first-wins registration.
#include <map>
#include <vector>

template <typename K, typename V> class factory
{
public:
    using map_type = std::map<K, V>;

    virtual ~factory() { registry.clear(); }

    // Registries of GPU objects create their entries here once the device exists.
    virtual void Init() {}

    // The value under `key`; an absent key is inserted with a value-initialised V.
    // Callers that only look must use Find instead, so that the registry does not grow.
    virtual V& Get(K key) { return registry[key]; }

    // Only registries that can enumerate their sources list keys; the base lists none.
    virtual std::vector<K> GetKeys() { return {}; }

    // Stores the pair unless the key is present: the first registration wins.
    void Register(const K& key, const V& value) { registry.emplace(key, value); }

    // The stored value or null; never inserts.
    const V* Find(const K& key) const
    {
        auto it = registry.find(key);
        return it == registry.end() ? nullptr : &it->second;
    }
    V* Find(const K& key)
    {
        auto it = registry.find(key);
        return it == registry.end() ? nullptr : &it->second;
    }

    const map_type& Entries() const { return registry; }

    // Drops the entry under `key`, if any.
    void Erase(const K& key) { registry.erase(key); }

    // Registries that hold GPU or sound objects are emptied explicitly at shutdown, while
    // the context that owns those objects still exists.
    void Clear() { registry.clear(); }

protected:
    map_type registry;
};
