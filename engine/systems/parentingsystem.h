#pragma once
// Places children at their parent's position plus their offset on every loop iteration.
// Members hold "ct_parent" and "ct_transform" (second list). Paused with the game, so
// children do not follow during a pause.
#include "engine/entitysystem.h"

class parentingSystem : public entitySystem
{
public:
    parentingSystem();

    // Resolves the parent by name: in space 1 while the overlays are set up at start
    // (so an overlay finds only loading-screen parents), in space 0 while a level is set
    // up; at any other time the link stays as it is.
    void SetupEntity(entity* e) override;

    // Moves a following child to (parent x + offset x, parent y + offset y, 0, 0);
    // rotation and scale stay. A link to a deleted entity is dropped; a parent without a
    // transform is not followed.
    void UpdateEntity(const componentMap& a, const componentMap& b) override;
};
