#pragma once
// "ct_behavior_bundle": an entity's behaviours, at most one of each type, with the type
// that runs when the entity starts and the one that runs now. Storing the bundle with
// entity::SetComponent points every behaviour at the entity.
#include "engine/behaviors/behavior.h"
#include "engine/behaviors/behaviortype.h"
#include "engine/component.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class behaviorBundle : public component
{
public:
    // Stores the behaviour unless the type is held already (the old one stays). Neither
    // the owner nor the initial or current type changes; an empty pointer is stored too.
    void AddBehavior(int32_t type, std::shared_ptr<behavior> b);
    // Stops the behaviour of the type and drops it. The initial and current types stay,
    // so they may name a type that is no longer held.
    void RemoveBehavior(int32_t type);
    // Sets both the initial and the current type, for a held type of 1 to 11 only.
    void SetInitialBehavior(int32_t type);
    // Sets the current type only, for a held type only.
    void SetCurrentBehavior(int32_t type);
    // The behaviour of the type, or empty.
    std::shared_ptr<behavior> GetBehavior(int32_t type) const;
    // The names of the held types in type order.
    std::vector<std::string> GetBehaviorTypeNames() const;

    // A clone of every behaviour, starting at the source's initial type whatever its
    // current one is.
    std::shared_ptr<component> Clone() const override;

    std::map<int32_t, std::shared_ptr<behavior>> behaviors;
    int32_t initialBehavior = bt_none;
    int32_t currentBehavior = bt_none;
};
