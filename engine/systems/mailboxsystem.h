#pragma once
// Collects every message broadcast between two of its passes and hands the whole
// collection to every mailbox. A child of the game system: it shares the game clock and
// is not ticked while paused, though it keeps receiving.
#include "engine/entitysystem.h"
#include "engine/messagequeue.h"

#include <cstddef>
#include <memory>

class mailboxSystem : public entitySystem
{
public:
    // While paused the queue keeps only this many of the newest messages, so a long pause
    // with a gamepad's steady key traffic neither grows without bound nor floods every
    // mailbox on resume; the latest key states survive.
    static constexpr size_t pausedQueueLimit = 1024;

    mailboxSystem();

    // Queues every message; always handled.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    // A pass starts.
    void Update() override;
    // The mailbox (B under "ct_mailbox") gets the queue's messages, replacing its content.
    // The first mailbox of a pass takes them over, every further one gets a copy of them,
    // so that a pass with one mailbox copies none.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
    // Empties the queue (what remains of the first mailbox's old content) and ends the pass.
    void PostUpdate() override;

    // Its storage, like each mailbox's, is kept from pass to pass.
    messageQueue tickQueue;

private:
    // The mailbox that took this pass's messages.
    std::shared_ptr<component> passMessages_;
};
