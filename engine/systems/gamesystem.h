#pragma once
// The system that steps the game itself at a fixed 120 Hz: it owns the physics, behaviour,
// mailbox and game-input systems and ticks them once per game tick, skipping the pausable
// ones while paused. Around them it runs the flow no entity owns: the timed title screens
// up to the main menu, the pause when the window loses focus (and the sound buses' pause
// while it is inactive). It takes Esc (pause) and, with --editor, F5 (switch to the
// editor) for itself, leaves "GameWon" on Enter, and passes every other message on to its
// children.
#include "engine/entitysystem.h"

class physicsSystem;
class behaviorSystem;
class mailboxSystem;
class inputSystem;

class gameSystem : public entitySystem
{
public:
    gameSystem();

    void Update() override;
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    void EndUpdate() override;
    void InitSpace(int space) override;
    // Passed on: the children hold state about the space's entities (queued contacts).
    void UnloadSpace(int space) override;

    physicsSystem* physics = nullptr;
    behaviorSystem* behaviors = nullptr;
    mailboxSystem* mailboxes = nullptr;
    inputSystem* input = nullptr;
    // Play time on the current title screen, in seconds.
    float titleTimer = 0.0f;

private:
    void AdvanceTitleSequence();
    // An inactive window pauses the game (outside the menus and a pending change) and the
    // sound buses; an active one resumes only the buses.
    void FollowWindowFocus();
};

// Whether a menu screen is in front (the level list's current level or the current screen
// is one of them); Esc does not pause there.
bool IsMenuScreen();
