/*
 * Keeps behaviours in a map by type, beside two type numbers that name the initial and the current
 * one. The setters check that a type is held, but removal leaves both numbers alone, so a lookup
 * through them can come back empty.
 */
#include "engine/component/behaviorbundle/behaviorbundle.h"

void behaviorBundle::AddBehavior(int32_t type, std::shared_ptr<behavior> b)
{
    behaviors.emplace(type, std::move(b));
}

void behaviorBundle::RemoveBehavior(int32_t type)
{
    auto it = behaviors.find(type);
    if (it == behaviors.end())
        return;
    // The bundle lets go after Stop, so a behaviour never stops while it is dropped.
    const std::shared_ptr<behavior> gone = it->second;
    if (gone)
        gone->Stop();
    // Erased by key, as the iterator would be stale if Stop had changed the map.
    behaviors.erase(type);
}

void behaviorBundle::SetInitialBehavior(int32_t type)
{
    if (!IsBehaviorType(type) || !behaviors.count(type))
        return;
    initialBehavior = type;
    currentBehavior = type;
}

void behaviorBundle::SetCurrentBehavior(int32_t type)
{
    if (behaviors.count(type))
        currentBehavior = type;
}

std::shared_ptr<behavior> behaviorBundle::GetBehavior(int32_t type) const
{
    auto it = behaviors.find(type);
    return it == behaviors.end() ? nullptr : it->second;
}

std::vector<std::string> behaviorBundle::GetBehaviorTypeNames() const
{
    std::vector<std::string> names;
    names.reserve(behaviors.size());
    for (const auto& entry : behaviors)
        names.push_back(BehaviorTypeToString(entry.first));
    return names;
}

std::shared_ptr<component> behaviorBundle::Clone() const
{
    auto copy = std::make_shared<behaviorBundle>();
    for (const auto& [type, b] : behaviors)
        copy->AddBehavior(type, b ? b->Clone() : nullptr);
    // Must follow the loop, since a type not yet held is ignored. If the source's initial type was
    // removed, the copy keeps bt_none for both.
    copy->SetInitialBehavior(initialBehavior);
    return copy;
}
