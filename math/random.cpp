#include "math/random.h"

#include <algorithm>
#include <deque>

namespace
{
// The classic 15-bit linear congruential generator: state' = state x 214013 + 2531011
// (mod 2^32), output bits 16..30. Starting from state 1 it repeats the sequence recorded
// runs of the program were made with.
constexpr uint32_t cFirstState = 1;

struct generator
{
    uint32_t state = cFirstState;
    std::deque<int32_t> script;
    uint64_t draws = 0;
};

generator& Generator()
{
    static generator g;
    return g;
}
} // namespace

int32_t RandomDraw()
{
    generator& g = Generator();
    ++g.draws;
    if (!g.script.empty())
    {
        const int32_t r = g.script.front();
        g.script.pop_front();
        return r;
    }
    g.state = g.state * 214013u + 2531011u;
    return static_cast<int32_t>((g.state >> 16) & 0x7FFFu);
}

float RandomFraction()
{
    return static_cast<float>(RandomDraw()) / 32768.0f;
}

float RandomSpread(float a)
{
    if (a == 0.0f)
        return 0.0f;
    const float u = RandomFraction();
    return u * (2.0f * a) - a;
}

void RestartRandom()
{
    generator& g = Generator();
    g.state = cFirstState;
    g.script.clear();
    g.draws = 0;
}

void ScriptRandom(std::vector<int32_t> draws)
{
    generator& g = Generator();
    g.script.clear();
    for (int32_t r : draws)
        g.script.push_back(std::clamp(r, 0, cRandomMax));
}

uint64_t RandomDrawCount()
{
    return Generator().draws;
}
