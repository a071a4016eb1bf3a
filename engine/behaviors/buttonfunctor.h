#pragma once
// A menu button's action, run by the button system when Enter is pressed on the button.
// Actions keep no state, so running one twice repeats it.
class buttonFunctor
{
public:
    virtual ~buttonFunctor() = default;
    virtual void Execute() = 0;
};
