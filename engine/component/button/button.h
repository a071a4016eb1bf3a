#pragma once
// "ct_button": a menu button. It names the action Enter runs on it; where it sits in the
// menu's grid comes from its transform, and which button is selected is the button
// system's to know.
#include "engine/component.h"

#include <memory>
#include <string>

class button : public component
{
public:
    // The name of the button's action; the default one does nothing.
    std::string functorID = "debugFunctor";
    // Read, written and edited, but the selection does not use it.
    bool isSelected = false;

    std::shared_ptr<component> Clone() const override;
};
