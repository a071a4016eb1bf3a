#pragma once
// Makes an empty component of one class: the editor's "Add Component".
#include "engine/component.h"

#include <memory>

class allocatorBase
{
public:
    virtual ~allocatorBase() = default;
    virtual std::shared_ptr<component> Create() = 0;
};

template <typename T>
class allocator : public allocatorBase
{
public:
    std::shared_ptr<component> Create() override { return std::make_shared<T>(); }
};
