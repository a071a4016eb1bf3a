#pragma once
// Stand-in for the sound system: sound entities ("ct_sound") at a fixed 60 Hz, running
// while paused, reachable by name for one-shot interface sounds that do not sound yet.
#include "engine/entitysystem.h"

#include <string>

class soundSystem : public entitySystem
{
public:
    soundSystem();

    void PlayOneShot(const std::string& eventPath);
};
