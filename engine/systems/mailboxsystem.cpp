/*
 * Incoming messages gather in tickQueue until a pass hands them out: Update opens it, UpdateEntity
 * serves one mailbox per call, and PostUpdate closes it. An empty passMessages_ means that no
 * mailbox has been served yet.
 */
#include "engine/systems/mailboxsystem.h"

#include "engine/component/mailbox/mailbox.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"

mailboxSystem::mailboxSystem() : entitySystem({}, {ct::mailbox}) {}

bool mailboxSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    tickQueue.push_back(m);
    // The queue may already be over the limit when a pause begins, so one message can push out
    // several: at 1030 entries, the six oldest go.
    if (isPaused)
        while (tickQueue.size() > pausedQueueLimit)
            tickQueue.pop_front();
    return true;
}

void mailboxSystem::Update()
{
    passMessages_.reset();
}

void mailboxSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& b)
{
    auto it = b.find(ct::mailbox);
    if (it == b.end())
        return;
    // A member whose mailbox was taken away without a refresh is passed an empty pointer.
    auto* box = dynamic_cast<mailbox*>(it->second.get());
    if (!box)
        return;
    if (!passMessages_)
    {
        // The swap leaves the mailbox's old messages in tickQueue, so PostUpdate must clear them
        // or the next pass would deliver them again.
        box->messages.swap(tickQueue);
        passMessages_ = it->second;
    }
    else
        box->messages = static_cast<const mailbox&>(*passMessages_).messages;
}

void mailboxSystem::PostUpdate()
{
    tickQueue.clear();
    passMessages_.reset();
}
