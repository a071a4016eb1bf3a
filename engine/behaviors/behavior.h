#pragma once
// The base of the behaviours a behaviour bundle holds. Each points back at the entity
// whose bundle it sits in; the entity keeps that pointer current when the bundle is stored.
#include <memory>

class entity;

class behavior
{
public:
    virtual ~behavior() = default;
    virtual std::shared_ptr<behavior> Clone() const = 0;

    entity* owner = nullptr;
};
