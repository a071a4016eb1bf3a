#pragma once
// The engine's names for the sound engine's objects (platform/audio). Components and
// systems hold these small handles by value; a default-made handle names nothing, and a
// call on it, or on one whose object is gone, does nothing and returns a failure.
#include "platform/audio/studio.h"

using soundEventInstance = platform::audio::EventInstance;
using soundEventDescription = platform::audio::EventDescription;
using soundParameterDescription = platform::audio::ParameterDescription;
using soundBus = platform::audio::Bus;
using soundBank = platform::audio::Bank;
using soundResult = platform::audio::Result;

// Every result of a sound engine call passes through here or is dropped. Sound problems
// never stop the game or reach the player, so nothing is done with it.
inline void CheckFmodResult(soundResult /*result*/) {}
