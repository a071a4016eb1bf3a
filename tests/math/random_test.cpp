/*
 * Pins down the random generator: its exact opening values, its range of 0 to cRandomMax, scripted
 * draws, and the fraction and spread built on a draw. The state is global, so each test first
 * makes a ScopedRandom and relies on the sequence standing at its start. Every draw moves that
 * shared state on, which makes the order of calls part of the expectations.
 */
#include "math/random.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <gtest/gtest.h>
#include <vector>

using animtest::ScopedRandom;

TEST(RandomGenerator, UnseededSequenceStartsWithTheRecordedValues)
{
    ScopedRandom fresh;
    const std::vector<int32_t> expected = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    std::vector<int32_t> drawn;
    for (size_t i = 0; i < expected.size(); ++i)
        drawn.push_back(RandomDraw());
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(RandomDrawCount(), expected.size());

    RestartRandom();
    EXPECT_EQ(RandomDrawCount(), 0u);
    EXPECT_EQ(RandomDraw(), 41) << "a restart replays the sequence from its start";
}

TEST(RandomGenerator, EveryFifteenBitValueAndNothingElse)
{
    ScopedRandom fresh;
    std::vector<int> seen(cRandomMax + 1, 0);
    // 2^20 draws over 32768 values average 32 per value, so one that is still unseen points to a
    // gap in the output. The sequence is fixed, so the result repeats from run to run.
    for (int i = 0; i < (1 << 20); ++i)
    {
        const int32_t r = RandomDraw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, cRandomMax);
        ++seen[static_cast<size_t>(r)];
    }
    for (int32_t v = 0; v <= cRandomMax; ++v)
        ASSERT_GT(seen[static_cast<size_t>(v)], 0) << "value " << v << " never drawn";
}

TEST(RandomGenerator, ScriptedDrawsComeFirstThenTheSequenceGoesOn)
{
    ScopedRandom fresh;
    EXPECT_EQ(RandomDraw(), 41);
    ScriptRandom({7, -5, 40000});
    EXPECT_EQ(RandomDraw(), 7);
    EXPECT_EQ(RandomDraw(), 0) << "clamped into range";
    EXPECT_EQ(RandomDraw(), cRandomMax) << "clamped into range";
    EXPECT_EQ(RandomDraw(), 18467) << "the generator resumes where it stood";
    // 41, three scripted values and 18467 make five: scripted draws are counted too.
    EXPECT_EQ(RandomDrawCount(), 5u);

    ScriptRandom({1, 2});
    RestartRandom();
    EXPECT_EQ(RandomDraw(), 41) << "a restart drops the script";
}

TEST(RandomGenerator, FractionsAndSpreads)
{
    ScopedRandom fresh;
    struct row
    {
        int32_t draw;
        float a;
        float fraction;
        float spread;
    };
    // The fraction is draw / 32768 and the spread is a * (2 * fraction - 1): draw 8192 with a = -4
    // gives 0.25, then -4 * -0.5 = 2.
    const row rows[] = {
        {0, 2.0f, 0.0f, -2.0f},
        {16384, 2.0f, 0.5f, 0.0f},
        {32767, 1.0f, 32767.0f / 32768.0f, 1.0f - 1.0f / 16384.0f},
        {8192, -4.0f, 0.25f, 2.0f}, // a negative half-width mirrors the range
        {24576, 0.5f, 0.75f, 0.25f},
    };
    for (const row& r : rows)
    {
        ScriptRandom({r.draw});
        EXPECT_FLOAT_EQ(RandomFraction(), r.fraction) << r.draw;
        // RandomFraction used up the one-value script, so the same draw is queued again.
        ScriptRandom({r.draw});
        EXPECT_FLOAT_EQ(RandomSpread(r.a), r.spread) << r.draw << " a " << r.a;
    }

    const uint64_t before = RandomDrawCount();
    EXPECT_EQ(RandomSpread(0.0f), 0.0f);
    EXPECT_EQ(RandomSpread(-0.0f), 0.0f);
    EXPECT_EQ(RandomDrawCount(), before) << "a zero half-width takes no draw";
}
