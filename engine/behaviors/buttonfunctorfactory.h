#pragma once
// The button actions by the names that buttons carry in their "functorID".
#include "engine/behaviors/buttonfunctor.h"
#include "engine/factory.h"

#include <memory>
#include <string>

class buttonFunctorFactory : public factory<std::string, std::shared_ptr<buttonFunctor>>
{
public:
    // One instance of each of the eighteen actions, registered in their fixed order.
    buttonFunctorFactory();
};

// The registry whose names the editor offers; each button system runs the actions of a
// registry of its own.
extern buttonFunctorFactory buttonFunctors;
