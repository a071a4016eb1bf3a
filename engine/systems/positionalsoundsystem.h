#pragma once
// Distance parameters: sound has no placement of its own, so every event parameter whose
// name contains "distance" is fed, on every pass of the main loop, a value that grows with
// the square of the distance between the sounding entity and the player (d / 10 x d,
// capped at the parameter's maximum). Paused with the game, so the values then stay.
#include "engine/entitysystem.h"

class positionalSoundSystem : public entitySystem
{
public:
    positionalSoundSystem();

    void Update() override;
};

// The value a "distance" parameter gets at distance d from the player: d / 10 x d in
// single precision, not below 0 and not above `maximum`. A distance that is not finite
// gives NaN, which no parameter range admits.
float DistanceParameterValue(float d, float maximum);
