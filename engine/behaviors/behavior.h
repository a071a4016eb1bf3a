#pragma once
// The base of the behaviours a behaviour bundle holds: one entity's gameplay logic. The
// behaviour system calls Init once when the entity is set up, then ReceiveMessages and
// BehaviorUpdate every game step, for the bundle's current behaviour only.
#include <functional>
#include <memory>

class entity;
class message;

class behavior
{
public:
    virtual ~behavior() = default;

    // Finds partner entities and components when the entity is set up.
    virtual void Init() {}
    // One fixed game step of `dt` seconds (0 while paused).
    virtual void BehaviorUpdate(float /*dt*/) {}
    // Just before the bundle drops the behaviour.
    virtual void Stop() {}
    // Reads the owner's mailbox; true when the owner has one.
    virtual bool ReceiveMessages() { return false; }
    // A new behaviour of the same class; each class decides what the copy keeps. The
    // copy's owner is set when the bundle holding it is stored in an entity.
    virtual std::shared_ptr<behavior> Clone() const = 0;

    // Gives the owner the polarity -1, 0 or (any other value) +1: its body's pole, its
    // magnet passes, colour and (for the player) sprite, and its magnet sound. Every call
    // repeats every step. An owner without physics or renderer is left alone; a missing
    // sound or pass skips only the step that needs it.
    void ChangePolarity(int polarity);

    // Hands the owner's mailbox messages to `handle` one at a time from the front, taking
    // each out first, until the mailbox is empty; false when the owner has no mailbox.
    bool DrainMailbox(const std::function<void(const message&)>& handle);

    // The entity whose bundle holds this behaviour; not owned.
    entity* owner = nullptr;
};
