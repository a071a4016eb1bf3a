#pragma once
// "ct_mailbox": the messages a behaviour reads in its tick. The mailbox system replaces
// the whole content on every pass, so each message is seen in exactly one tick. Made at
// run time for the player and the arm; never read from or written to a file.
#include "engine/component.h"
#include "engine/messagequeue.h"

#include <memory>

class mailbox : public component
{
public:
    // The copy shares the messages themselves.
    std::shared_ptr<component> Clone() const override { return std::make_shared<mailbox>(*this); }

    messageQueue messages;
};
