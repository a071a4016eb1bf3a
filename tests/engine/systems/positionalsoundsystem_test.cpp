// Distance parameters: every parameter whose name contains "distance" gets d / 10 x d from
// the distance to the player over all four lanes, capped at its maximum, through the
// sound component's range test.
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entitylists.h"
#include "engine/globals.h"
#include "engine/systems/positionalsoundsystem.h"
#include "tests/engine/audio/soundfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace soundtest;

const char* const aura = "event:/sfx/test/aura";
// What each parameter holds before a pass, so that a value left alone shows.
const std::pair<const char*, float> markers[] = {
    {"distance", 7.0f}, {"Distance", 1.0f}, {"xdistancex", 4.0f}, {"min_distance", 9.0f}};

class PositionalSound : public ::testing::Test
{
protected:
    soundWorld world;
    positionalSoundSystem positional;
    entity player;
    vector4 playerAt{1, 2, 0, 0};

    void SetUp() override
    {
        // The player need not sound to be found; only its place counts.
        player.archetype = "player";
        auto place = std::make_shared<transform>();
        place->position = playerAt;
        player.SetComponent(ct::transform, place);
        entityLists[0].push_back(&player);
    }

    entity& Sounding(vector4 offset, const std::string& archetype = "collectible", int space = 0)
    {
        const vector4 at{playerAt.x + offset.x, playerAt.y + offset.y, playerAt.z + offset.z,
                         playerAt.w + offset.w};
        entity& e = world.Add(SoundJson({{aura, false}}), archetype, at, space);
        world.SetUp();
        positional.AddEntity(&e, space);
        Mark(e);
        return e;
    }

    static void Mark(entity& e)
    {
        soundEventInstance instance = e.Get<sound>(ct::sound)->GetEventInstance(aura);
        for (const auto& [name, value] : markers)
            instance.setParameterValue(name, value);
    }

    static float Value(const entity& e, const char* name)
    {
        float v = -1;
        e.Get<sound>(ct::sound)->GetEventInstance(aura).getParameterValue(name, &v);
        return v;
    }

    static void ExpectUntouched(const entity& e, const std::string& why)
    {
        for (const auto& [name, value] : markers)
            EXPECT_EQ(Value(e, name), value) << why << ", " << name;
    }
};

TEST_F(PositionalSound, TheDistanceTable)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        vector4 offset;
        float distance, xdistancex, minDistance; // "Distance" is never fed
    } rows[] = {
        {{0, 0, 0, 0}, 0.0f, 0.0f, 9.0f}, // 0 is below the 3 of min_distance
        {{5, 0, 0, 0}, 2.5f, 2.5f, 9.0f},
        {{0, -5, 0, 0}, 2.5f, 2.5f, 9.0f},
        {{3, 0, 0, 4}, 2.5f, 2.5f, 9.0f}, // w counts as much as x
        {{0, 0, 4, 3}, 2.5f, 2.5f, 9.0f},
        {{6, 0, 0, 0}, 6.0f / 10.0f * 6.0f, 6.0f / 10.0f * 6.0f, 6.0f / 10.0f * 6.0f},
        {{10, 0, 0, 0}, 10.0f, 5.0f, 10.0f},
        {{20, 0, 0, 0}, 10.0f, 5.0f, 10.0f},
        {{nan, 0, 0, 0}, 7.0f, 4.0f, 9.0f}, // no call at all
        {{inf, 0, 0, 0}, 7.0f, 4.0f, 9.0f},
        {{0, 0, 0, -inf}, 7.0f, 4.0f, 9.0f},
    };
    for (const auto& r : rows)
    {
        entity& e = Sounding(r.offset);
        positional.Update();
        const std::string where = "offset (" + std::to_string(r.offset.x) + ", " + std::to_string(r.offset.y) +
                                  ", " + std::to_string(r.offset.z) + ", " + std::to_string(r.offset.w) + ")";
        EXPECT_EQ(Value(e, "distance"), r.distance) << where;
        EXPECT_EQ(Value(e, "xdistancex"), r.xdistancex) << where;
        EXPECT_EQ(Value(e, "min_distance"), r.minDistance) << where;
        EXPECT_EQ(Value(e, "Distance"), 1.0f) << where;
        positional.RemoveEntity(&e, false);
    }
}

TEST_F(PositionalSound, EveryPassFeedsTheValuesAgain)
{
    entity& e = Sounding({5, 0, 0, 0});
    positional.Update();
    Mark(e);
    positional.Update();
    EXPECT_EQ(Value(e, "distance"), 2.5f);
    e.Get<transform>(ct::transform)->position.x += 5; // now 10 away
    positional.Update();
    EXPECT_EQ(Value(e, "distance"), 10.0f);
}

TEST_F(PositionalSound, NoValuesWithoutAPlayerToMeasureFromAndNoneForPlayers)
{
    entity& other = Sounding({5, 0, 0, 0});
    entity& secondPlayer = Sounding({5, 0, 0, 0}, "player");
    positional.Update();
    ExpectUntouched(secondPlayer, "a second player");
    EXPECT_EQ(Value(other, "distance"), 2.5f);

    Mark(other);
    player.RemoveComponent(ct::transform);
    positional.Update();
    ExpectUntouched(other, "a player without a place");

    // The first "player" of the visible space counts: here the sounding one, 5 away.
    entityLists[0].erase(entityLists[0].begin());
    positional.Update();
    EXPECT_EQ(Value(other, "distance"), 0.0f);
    ExpectUntouched(secondPlayer, "the player itself");

    // A player only in another space is no player.
    Mark(other);
    entityLists[0].clear();
    entityLists[2].push_back(&secondPlayer);
    positional.Update();
    ExpectUntouched(other, "no player in the visible space");
}

TEST_F(PositionalSound, EventsWithoutInstancesAreSkippedHarmlessly)
{
    entity& e = world.Add(SoundJson({{missingEvent, false}, {"event:/not/listed", false}}), "thing", {5, 2, 0, 0});
    world.SetUp();
    positional.AddEntity(&e, 0);
    // A record with a description but no instance (as a clone of an unset template).
    e.Get<sound>(ct::sound)->AddEvent(aura, false);
    soundParameterDescription d;
    d.name = "distance";
    d.maximum = 10;
    e.Get<sound>(ct::sound)->AddParameter(aura, "distance", d);
    e.Get<sound>(ct::sound)->events.at(aura).parameterCount = 1;
    positional.Update();
    EXPECT_FALSE(e.Get<sound>(ct::sound)->GetEventInstance(aura).isValid());
}

TEST(DistanceParameterValue, SquaresOverTenCapsAndKeepsBrokenDistancesOut)
{
    EXPECT_EQ(DistanceParameterValue(0, 10), 0.0f);
    EXPECT_EQ(DistanceParameterValue(5, 10), 2.5f);
    EXPECT_EQ(DistanceParameterValue(10, 10), 10.0f);
    EXPECT_EQ(DistanceParameterValue(100, 10), 10.0f);
    EXPECT_EQ(DistanceParameterValue(5, 0), 0.0f);
    EXPECT_EQ(DistanceParameterValue(3.3f, 100), 3.3f / 10.0f * 3.3f);
    EXPECT_TRUE(std::isnan(DistanceParameterValue(std::numeric_limits<float>::quiet_NaN(), 10)));
    EXPECT_TRUE(std::isnan(DistanceParameterValue(std::numeric_limits<float>::infinity(), 10)));
}

} // namespace
