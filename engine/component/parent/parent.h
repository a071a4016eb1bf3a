#pragma once
// "ct_parent": the entity this one follows, found by name when its space is set up, and
// the offset it keeps from that entity's position.
#include "engine/component.h"
#include "engine/entity.h"
#include "math/vector4.h"

#include <memory>
#include <string>
#include <vector>

class parent : public component
{
public:
    // Resolved by the parenting system's set-up; never saved. It may outlive the entity
    // it names when that one is deleted outside a space unload, so readers check it with
    // IsLiveEntity before following it.
    entity* parentEntity = nullptr;
    std::string parentName;
    vector4 offset{0, 0, 0, 0}; // only x and y are used
    bool relativeToParent = false;

    // All four members, the parent link included.
    std::shared_ptr<component> Clone() const override;
};

// The parent link that is safe to follow: the resolved entity while it still lives,
// else null.
entity* LiveParent(const parent& p);

// Clears every link to one of `gone` held by the entities of every space and by the
// cached archetype templates (a template picks links up from the entity pushed into it).
// Called before those entities are deleted.
void ForgetParents(const std::vector<entity*>& gone);
