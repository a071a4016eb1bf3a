/*
 * Checks the geometric queries that circle and polygon colliders answer: how far a shape reaches
 * toward a target, which surface point is nearest for the magnet search, whether a player can
 * land, and how a player is nudged out of a wall. The tests walk tables of cases that place
 * default shapes through transforms, so the expected numbers follow from a shape's own size times
 * its scale. Results come back partly as return values and partly through arguments the query
 * writes, such as a boundary point, a magnet record or the player's transform.
 */
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/magnetpair.h"

#include "tests/math/shapetestsupport.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <vector>

using shapetest::ExpectNear4;

namespace
{
transform At(vector4 position, float rotation = 0.0f, vector4 scale = {1, 1, 1, 1})
{
    transform t;
    t.position = position;
    t.rotation = rotation;
    t.scale = scale;
    return t;
}

// The probe the magnet search places: at M's centre, turned like S, ten units long.
transform Probe(const transform& m, const transform& s)
{
    // The out-of-reach row further down depends on these two tens: their squares add up to 200,
    // the largest squared distance the search accepts. Taking S's rotation lines the probe up with
    // the surface rather than with M.
    return At(m.position, s.rotation, {10, 10, 0, 0});
}
} // namespace

TEST(ColliderQueries, CircleRadiusTowardStopsAtTheContactRadius)
{
    struct Case
    {
        const char* name;
        transform t;
        vector4 target;
        vector4 boundary;
    } cases[] = {
        // A default circle touches at 0.25 x the entity scale.
        {"target outside", At({0, 0, 0, 0}), {3, 0, 0, 0}, {0.25f, 0, 0, 0}},
        {"target outside, scale 2", At({1, 1, 0, 0}, 0, {2, 2, 1, 1}), {1, 5, 0, 0}, {1, 1.5f, 0, 0}},
        {"target within the radius", At({0, 0, 0, 0}), {0.1f, 0.1f, 0, 0}, {0.1f, 0.1f, 0, 0}},
        {"target at the centre", At({2, 2, 0, 0}), {2, 2, 0, 0}, {2, 2, 0, 0}},
        {"depth counts in the direction", At({0, 0, 0, 0}), {0, 0, 4, 0}, {0, 0, 0.25f, 0}},
    };
    for (const auto& c : cases)
    {
        colliderCircle disc;
        transform t = c.t;
        // The nines match no expected boundary, so a query that returns without writing its output
        // fails the comparison.
        vector4 boundary{9, 9, 9, 9};
        const float r = disc.RadiusToward(t, c.target, boundary);
        // The returned radius does not shrink when the target is nearer than the rim; just the
        // boundary does. At scale 2 the radius is 0.5, so from (1, 1) toward (1, 5) the boundary
        // is (1, 1.5), while a target already inside is handed back unchanged.
        EXPECT_FLOAT_EQ(r, t.scale.x * 0.25f) << c.name;
        ExpectNear4(boundary, c.boundary, 1e-6f, c.name);
    }
}

TEST(ColliderQueries, PolygonRadiusTowardStopsAtTheFirstCrossedEdge)
{
    struct Case
    {
        const char* name;
        transform t;
        vector4 target;
        vector4 boundary;
    } cases[] = {
        {"target outside", At({0, 0, 0, 0}), {3, 0, 0, 0}, {0.5f, 0, 0, 0}},
        {"placed and scaled", At({1, 1, 0, 0}, 0, {2, 4, 1, 1}), {1, 9, 0, 0}, {1, 3, 0, 0}},
        {"target inside", At({0, 0, 0, 0}), {0.2f, -0.3f, 0, 0}, {0.2f, -0.3f, 0, 0}},
        {"crossing leaves out depth", At({0, 0, 5, 6}), {0, -3, 5, 6}, {0, -0.5f, 0, 0}},
    };
    for (const auto& c : cases)
    {
        colliderPolygon box;
        transform t = c.t;
        vector4 boundary{9, 9, 9, 9};
        // The default box reaches 0.5 from its centre before scaling. In the placed row a y scale
        // of 4 makes that 2, so from y = 1 the top edge is crossed at y = 3. The last row expects
        // zeros in z and w although both ends have 5 and 6 there.
        box.RadiusToward(t, c.target, boundary);
        ExpectNear4(boundary, c.boundary, 1e-6f, c.name);
    }
}

TEST(ColliderQueries, CircleClosestPointFacesTheOtherCentre)
{
    colliderCircle disc;
    colliderCircle other;
    transform offsetModel = At({1, 0, 0, 0});
    // The model shifts this circle one unit from its entity, yet its row expects the same point as
    // the unshifted disc.
    colliderCircle offsetDisc(1.0f, offsetModel, false, false);

    struct Case
    {
        const char* name;
        colliderCircle* shape;
        transform m, s;
        vector4 point;
        float distanceSquared;
    } cases[] = {
        {"apart", &disc, At({3, 0, 0, 0}), At({0, 0, 0, 0}), {0.25f, 0, 0, 0}, 2.75f * 2.75f},
        {"coincident", &disc, At({1, 1, 0, 0}), At({1, 1, 0, 0}), {1, 1, 0, 0}, 0.0f},
        // The rim is measured from the entity position, not the offset centre.
        {"offset ignored", &offsetDisc, At({3, 0, 0, 0}), At({0, 0, 0, 0}), {0.25f, 0, 0, 0}, 2.75f * 2.75f},
    };
    for (auto& c : cases)
    {
        magnetPair record;
        transform probe = Probe(c.m, c.s);
        // The point lies on the line from S to M, 0.25 from S, which leaves 3 - 0.25 = 2.75 to M.
        // With coincident centres there is no direction to follow, and the centre itself at
        // distance zero is the expected answer.
        EXPECT_TRUE(c.shape->ClosestPointTo(record, other, c.m, c.s, probe)) << c.name;
        ExpectNear4(record.point, c.point, 1e-6f, c.name);
        EXPECT_FLOAT_EQ(record.distanceSquared, c.distanceSquared) << c.name;
    }
}

TEST(ColliderQueries, PolygonClosestPointByInwardRaysThenNearestCorner)
{
    struct Case
    {
        const char* name;
        transform m, s;
        bool found;
        vector4 point;
        float distanceSquared;
    } cases[] = {
        {"a ray meets the near face", At({3, 0, 0, 0}), At({0, 0, 0, 0}), true, {0.5f, 0, 0, 0}, 6.25f},
        {"above a scaled platform", At({1, 4, 0, 0}), At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), true, {1, 0.5f, 0, 0},
         12.25f},
        // Off the diagonal no ray meets the square; the nearest corner is used.
        {"nearest corner", At({3, 3, 0, 0}), At({0, 0, 0, 0}), true, {0.5f, 0.5f, 0, 0}, 12.5f},
        {"corner carries the surface depth", At({3, 3, 0, 0}), At({0, 0, 2, 0}), true, {0.5f, 0.5f, 2, 0},
         12.5f + 4.0f},
        // 15 units away: 225 is past the reach of 10^2 + 10^2.
        {"out of reach", At({15.5f, 0.5f, 0, 0}), At({0, 0, 0, 0}), false, {}, FLT_MAX},
    };
    for (const auto& c : cases)
    {
        colliderPolygon box;
        colliderCircle other;
        // A new record for each row means the FLT_MAX expected after a miss cannot be mixed up
        // with a distance found for an earlier row.
        magnetPair record;
        transform m = c.m;
        transform s = c.s;
        transform probe = Probe(m, s);
        EXPECT_EQ(box.ClosestPointTo(record, other, m, s, probe), c.found) << c.name;
        // Distances are squared and run from M's centre to the chosen point. For the corner row
        // that is 2.5^2 + 2.5^2 = 12.5, and a surface two units deeper adds 2^2.
        EXPECT_FLOAT_EQ(record.distanceSquared, c.distanceSquared) << c.name;
        // After a miss the point has no meaning, so it is left unchecked.
        if (c.found)
            ExpectNear4(record.point, c.point, 1e-5f, c.name);
    }
    EXPECT_EQ(FLT_MAX, 3.4028235e38f);
}

TEST(ColliderQueries, ProbeLandingNeedsAHorizontalPlatformEdgeBelowAPlayerCorner)
{
    colliderPolygon player;
    colliderCircle roundPlayer;
    // The platform's top is at y = 0.5 and its ends at x = -2 and 2. A square player at y = 0.95
    // has its bottom at 0.45, just inside. At x = 2.2 its left corners are at 1.7, still over the
    // platform; at x = 3 they are at 2.5, past the end. The round player is expected to land
    // despite a tilt and a height that each fail the square one.
    struct Case
    {
        const char* name;
        const collider* player;
        transform platform, playerAt;
        bool lands;
    } cases[] = {
        {"standing a little into it", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({0, 0.95f, 0, 0}), true},
        {"hovering just above", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({0, 1.05f, 0, 0}), true},
        {"overhanging the end", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({2.2f, 0.95f, 0, 0}), true},
        {"beside the end", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({3, 0.95f, 0, 0}), false},
        {"far above", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({0, 3, 0, 0}), false},
        // Corners exactly on the top and bottom edges cross only at probe end points.
        {"resting exactly on it", &player, At({0, 0, 0, 0}, 0, {4, 1, 1, 1}), At({0, 1, 0, 0}), false},
        {"tilted platform", &player, At({0, 0, 0, 0}, 0.1f, {4, 1, 1, 1}), At({0, 0.95f, 0, 0}), false},
        {"round player", &roundPlayer, At({0, 0, 0, 0}, 0.1f, {4, 1, 1, 1}), At({0, 30, 0, 0}), true},
    };
    for (const auto& c : cases)
    {
        colliderPolygon platform;
        transform platformAt = c.platform;
        transform playerAt = c.playerAt;
        EXPECT_EQ(platform.ProbeLanding(platformAt, *c.player, playerAt), c.lands) << c.name;
        // The query may answer yes but must leave the player's height alone; moving the player is
        // not its job.
        EXPECT_FLOAT_EQ(playerAt.position.y, c.playerAt.position.y) << c.name << " moved nothing";
    }
}

TEST(ColliderQueries, PushOutPlayerNudgesOnceAlongTheFirstCrossedFaceNormal)
{
    // One call moves the player 0.01, not out of the wall. At x = 0.9 the player's left side is at
    // 0.4 and the wall's right side at 0.5, so after the push to 0.91 an overlap of 0.09 remains.
    struct Case
    {
        const char* name;
        transform platform, playerAt;
        vector4 after;
        bool pushed;
    } cases[] = {
        // Faces in order: left, bottom, right, top. Into the right side of a tall wall.
        {"into the right side", At({0, 0, 0, 0}, 0, {1, 4, 1, 1}), At({0.9f, 0, 0, 0}), {0.91f, 0, 0, 0}, true},
        {"into the left side", At({0, 0, 0, 0}, 0, {1, 4, 1, 1}), At({-0.9f, 0, 0, 0}), {-0.91f, 0, 0, 0}, true},
        // Vertical probes are skipped, so nothing pushes a player out through the top.
        {"into the top", At({0, 0, 0, 0}, 0, {1, 4, 1, 1}), At({0, 2.4f, 0, 0}), {0, 2.4f, 0, 0}, false},
        {"clear of the wall", At({0, 0, 0, 0}, 0, {1, 4, 1, 1}), At({2, 0, 0, 0}), {2, 0, 0, 0}, false},
        // The probe is carried by the platform's whole block: on a platform 20 wide it
        // reaches 10 units, so a player deep inside is still pushed, toward the far end.
        {"deep inside a long platform", At({0, 0, 0, 0}, 0, {20, 1, 1, 1}), At({5, 0, 0, 0}), {4.99f, 0, 0, 0},
         true},
        // The push follows the stored normal, not the platform's turn.
        {"turned platform", At({0, 0, 0, 0}, 0.2f, {1, 4, 1, 1}), At({0.9f, 0, 0, 0}), {0.91f, 0, 0, 0}, true},
    };
    for (const auto& c : cases)
    {
        colliderPolygon platform;
        transform platformAt = c.platform;
        transform playerAt = c.playerAt;
        // Without this call a flag already set on the copied transform would make the check after
        // the push meaningless.
        playerAt.GetOrientation(); // clears the changed flag
        ASSERT_FALSE(playerAt.dirty);
        platform.PushOutPlayer(playerAt, platformAt);
        ExpectNear4(playerAt.position, c.after, 1e-6f, c.name);
        // A push has to raise the flag so that the orientation is rebuilt from the new position,
        // and a call that moves nothing must leave it down.
        EXPECT_EQ(playerAt.dirty, c.pushed) << c.name;
    }
}
