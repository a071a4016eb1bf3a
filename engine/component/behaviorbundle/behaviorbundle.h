#pragma once
// "ct_behavior_bundle": the behaviours of one entity, by behaviour type.
#include "engine/behaviors/behavior.h"
#include "engine/component.h"

#include <map>
#include <memory>

class behaviorBundle : public component
{
public:
    std::map<int, std::shared_ptr<behavior>> behaviors;
    int initialType = 0;
    int currentType = 0;

    // Clones every behaviour; the clones keep their owner until the bundle is stored.
    std::shared_ptr<component> Clone() const override
    {
        auto copy = std::make_shared<behaviorBundle>();
        copy->initialType = initialType;
        copy->currentType = currentType;
        for (const auto& [type, b] : behaviors)
            copy->behaviors[type] = b ? b->Clone() : nullptr;
        return copy;
    }
};
