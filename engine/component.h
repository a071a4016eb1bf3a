#pragma once
// The base of every component: a deep copy and a comparison with another component of
// the same key. Components live only in shared pointers made for their concrete class.
#include <memory>

class component
{
public:
    virtual ~component() = default;

    // A new component of the same concrete class holding a deep copy of this one.
    virtual std::shared_ptr<component> Clone() const = 0;

    // Whether `other` (a component of the same key) differs; only a few classes can
    // ever compare equal, so the base always answers yes.
    virtual bool Differs(const component& /*other*/) const { return true; }
};
