#pragma once
// The system that steps the game itself at a fixed 120 Hz: it owns the physics, behaviour,
// mailbox and game-input systems and ticks them once per game tick, skipping the pausable
// ones while paused. It takes Esc (pause) and, with --editor, F5 (switch to the editor)
// for itself and passes every other message on to its children.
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
};

// Whether a menu screen is in front (the level list's current level or the current screen
// is one of them); Esc does not pause there.
bool IsMenuScreen();
