#pragma once
// The particle code's one source of random numbers: uniform integers 0..32767 from a
// generator that is never seeded, so every run of the program repeats the same sequence.
// A draw r becomes a fraction as r x 2^-15. The C library's rand() does not serve: its
// range on this platform is 31 bits, which would break every formula built on 2^-15.
//
// Used on the main thread only (the particle and interactive-particle systems).
#include <cstdint>
#include <vector>

// The largest draw.
inline constexpr int32_t cRandomMax = 32767;

// The next draw, 0..32767.
int32_t RandomDraw();

// One draw as a fraction in [0, 1): r / 32768.
float RandomFraction();

// 0 without taking a draw when a is 0; otherwise u x 2a - a for one fresh fraction u,
// a value in [-a, a).
float RandomSpread(float a);

// For tests. Puts the generator back at the start of its sequence, drops any scripted
// draws and sets the draw count to 0.
void RestartRandom();

// For tests. The next draws are these values, in order (each clamped into 0..32767);
// once they are used up the generator goes on from where it stood. Replaces any script
// not yet used up.
void ScriptRandom(std::vector<int32_t> draws);

// For tests. The draws taken since the last restart, scripted ones included.
uint64_t RandomDrawCount();
