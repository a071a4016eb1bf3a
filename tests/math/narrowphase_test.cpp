/*
 * Checks contact count, normal, depth and contact points against values worked out by hand. Pairs
 * are written as table rows: ExpectRow puts the two transforms in a manifold, lets A's shape
 * collide with B's and compares what the manifold then holds. The rows use two shared default
 * shapes, so only the transforms tell one pair of the same kinds from another. Further tests cover
 * the exchange of bodies, empty polygons, and the face search and clipping steps called directly.
 */
#include "math/narrowphase.h"

#include "engine/component/physics/rigidbody.h"

#include "tests/math/shapetestsupport.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

using shapetest::ExpectNear4;
using shapetest::Placed;

namespace
{
constexpr float kTolerance = 1e-5f;
// 45 degrees, which stands a square on one corner.
const float kQuarterTurn = std::numbers::pi_v<float> / 4;

struct Body
{
    bool isCircle;
    std::shared_ptr<transform> t;
};

// One pair: body A's shape collides with body B's; expected outcome.
struct Row
{
    const char* name;
    Body a;
    Body b;
    uint32_t count;
    // Points from A to B. This and the fields below are compared only when count is above zero.
    vector4 normal;
    float penetration;
    std::vector<vector4> contacts;
};

Body Box(vector4 p, float rotation = 0.0f, vector4 scale = {1, 1, 1, 1})
{
    return {false, Placed(p, rotation, scale)};
}

Body Disc(vector4 p, vector4 scale = {1, 1, 1, 1})
{
    return {true, Placed(p, 0.0f, scale)};
}

const circle kCircle;
const polygon kSquare;

const shape& ShapeOf(const Body& b)
{
    return b.isCircle ? static_cast<const shape&>(kCircle) : static_cast<const shape&>(kSquare);
}

// The count is asserted first because r.contacts holds only that many entries. A failed assertion
// leaves this function alone, so the caller's loop goes on to the remaining rows.
void ExpectRow(const Row& r)
{
    manifold m(nullptr, r.a.t, nullptr, r.b.t);
    ShapeOf(r.a).Collide(m, ShapeOf(r.b));
    ASSERT_EQ(m.contactCount, r.count) << r.name;
    if (r.count == 0)
        return;
    ExpectNear4(m.normal, r.normal, kTolerance, std::string(r.name) + " normal");
    EXPECT_NEAR(m.penetration, r.penetration, kTolerance) << r.name;
    for (uint32_t i = 0; i < r.count; ++i)
        ExpectNear4(m.contacts[i], r.contacts[i], kTolerance, std::string(r.name) + " contact " + std::to_string(i));
}
} // namespace

TEST(NarrowPhase, PolygonPairs)
{
    // The floor's top is at 0.5 and half a unit square's diagonal is 0.7071, so the centre sits at
    // 1.1571 and the lowest corner at 0.45.
    const float tilted = 0.5f + 0.5f * std::sqrt(2.0f) - 0.05f; // corner 0.05 into the floor top
    // The contacts are the other body's points behind the reference face, so the order of the
    // bodies matters. With the floor first they are the box's corners at 0.95 - 0.5 = 0.45; with
    // the box first they are the floor's top edge at 0.5, cut from a half width of 5 down to the
    // box's 0.5.
    const Row rows[] = {
        // A's right face is the reference (equal depths go to A), B's left face is clipped.
        {"boxes 0.9 apart", Box({0, 0, 0, 0}), Box({0.9f, 0, 0, 0}), 2, {1, 0, 0, 0}, 0.1f,
         {{0.4f, 0.5f, 0, 0}, {0.4f, -0.5f, 0, 0}}},
        {"boxes touching", Box({0, 0, 0, 0}), Box({1.0f, 0, 0, 0}), 0, {}, 0, {}},
        {"boxes apart", Box({0, 0, 0, 0}), Box({3.0f, 0.2f, 0, 0}), 0, {}, 0, {}},
        // Every face is equally deep; the last face (the top) wins.
        {"coincident boxes", Box({0, 0, 0, 0}), Box({0, 0, 0, 0}), 2, {0, 1, 0, 0}, 1.0f,
         {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 0, 0}}},
        {"floor first", Box({0, 0, 0, 0}, 0, {10, 1, 1, 1}), Box({0, 0.95f, 0, 0}), 2, {0, 1, 0, 0}, 0.05f,
         {{-0.5f, 0.45f, 0, 0}, {0.5f, 0.45f, 0, 0}}},
        {"box first", Box({0, 0.95f, 0, 0}), Box({0, 0, 0, 0}, 0, {10, 1, 1, 1}), 2, {0, -1, 0, 0}, 0.05f,
         {{-0.5f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 0}}},
        {"box corner down into the floor", Box({0, 0, 0, 0}, 0, {10, 1, 1, 1}), Box({0, tilted, 0, 0}, kQuarterTurn),
         1, {0, 1, 0, 0}, 0.05f, {{0, 0.45f, 0, 0}}},
    };
    for (const auto& r : rows)
        ExpectRow(r);
}

TEST(NarrowPhase, CirclePairs)
{
    // Depth is the sum of the radii less the distance, 0.25 + 0.25 - 0.3 = 0.2, and the contact
    // lies on A's rim along the normal. Coincident centres give no direction, so +x stands in,
    // with one radius as the depth and the shared centre as the contact.
    const Row rows[] = {
        // A default circle touches with radius 0.25 at entity scale 1.
        {"apart", Disc({0, 0, 0, 0}), Disc({1, 0, 0, 0}), 0, {}, 0, {}},
        {"exactly touching", Disc({0, 0, 0, 0}), Disc({0.5f, 0, 0, 0}), 0, {}, 0, {}},
        {"overlapping", Disc({0, 0, 0, 0}), Disc({0.3f, 0, 0, 0}), 1, {1, 0, 0, 0}, 0.2f, {{0.25f, 0, 0, 0}}},
        {"coincident", Disc({1, 1, 0, 0}), Disc({1, 1, 0, 0}), 1, {1, 0, 0, 0}, 0.25f, {{1, 1, 0, 0}}},
        {"larger entity scale", Disc({0, 0, 0, 0}, {2, 2, 1, 1}), Disc({0.7f, 0, 0, 0}), 1, {1, 0, 0, 0}, 0.05f,
         {{0.5f, 0, 0, 0}}},
        // Depth counts in the distance.
        {"apart only in depth", Disc({0, 0, 0, 0}), Disc({0, 0, 0.6f, 0}), 0, {}, 0, {}},
        {"overlapping only in depth", Disc({0, 0, 0, 0}), Disc({0, 0, 0.3f, 0}), 1, {0, 0, 1, 0}, 0.2f,
         {{0, 0, 0.25f, 0}}},
    };
    for (const auto& r : rows)
        ExpectRow(r);
}

TEST(NarrowPhase, PolygonAgainstCircle)
{
    const float inv = 1.0f / std::sqrt(2.0f);
    // The depth is 0.25 less the centre's distance from the face: 0.25 - (0.7 - 0.5) = 0.05. The
    // contact is the centre moved back by the radius, 0.7 - 0.25 = 0.45. Past a corner the reach
    // is measured to the corner itself: (0.7, 0.7) is 0.2 from both faces but 0.283 from the
    // corner, so it misses.
    const Row rows[] = {
        {"face region", Box({0, 0, 0, 0}), Disc({0.7f, 0, 0, 0}), 1, {1, 0, 0, 0}, 0.05f, {{0.45f, 0, 0, 0}}},
        {"face region of a turned box", Box({0, 0, 0, 0}, std::numbers::pi_v<float> / 2), Disc({0, 0.7f, 0, 0}), 1,
         {0, 1, 0, 0}, 0.05f, {{0, 0.45f, 0, 0}}},
        // Both faces are 0.1 away; the earlier face (the right one) sets the depth.
        {"corner within reach", Box({0, 0, 0, 0}), Disc({0.6f, 0.6f, 0, 0}), 1, {inv, inv, 0, 0}, 0.15f,
         {{0.5f, 0.5f, 0, 0}}},
        {"corner out of reach", Box({0, 0, 0, 0}), Disc({0.7f, 0.7f, 0, 0}), 0, {}, 0, {}},
        {"beyond a face", Box({0, 0, 0, 0}), Disc({0.8f, 0, 0, 0}), 0, {}, 0, {}},
        // The centre inside pushes out through its nearest face by the whole radius.
        {"centre inside", Box({0, 0, 0, 0}), Disc({0.3f, 0.1f, 0, 0}), 1, {1, 0, 0, 0}, 0.25f,
         {{0.05f, 0.1f, 0, 0}}},
    };
    for (const auto& r : rows)
        ExpectRow(r);
}

TEST(NarrowPhase, CircleAgainstPolygonHandsBodyAToThePolygon)
{
    auto circleTransform = Placed({0.7f, 0, 0, 0});
    auto boxTransform = Placed({0, 0, 0, 0});
    auto circleRigid = std::make_shared<rigidBody>();
    auto boxRigid = std::make_shared<rigidBody>();

    // Real rigid bodies, unlike the null ones in ExpectRow, so that the test can see both pairs of
    // pointers change places.
    manifold m(circleRigid, circleTransform, boxRigid, boxTransform);
    kCircle.Collide(m, kSquare);
    ASSERT_EQ(m.contactCount, 1u);
    EXPECT_EQ(m.bodyA, boxRigid);
    EXPECT_EQ(m.bodyB, circleRigid);
    EXPECT_EQ(m.transformA, boxTransform);
    EXPECT_EQ(m.transformB, circleTransform);
    ExpectNear4(m.normal, {1, 0, 0, 0}, kTolerance, "normal from polygon to circle");
    EXPECT_NEAR(m.penetration, 0.05f, kTolerance);
}

TEST(NarrowPhase, NonFiniteTransformsNeverTouch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad coordinate is enough, z included. With a zero in its place the bodies would share a
    // centre, so it alone prevents contact.
    const vector4 bad[] = {{nan, 0, 0, 0}, {0, inf, 0, 0}, {0, 0, nan, 0}};
    for (const vector4& p : bad)
    {
        for (bool aCircle : {false, true})
            for (bool bCircle : {false, true})
            {
                Body a{aCircle, Placed({0, 0, 0, 0})};
                Body b{bCircle, Placed(p)};
                Row r{"non-finite position", a, b, 0, {}, 0, {}};
                ExpectRow(r);
                Row swapped{"non-finite position first", b, a, 0, {}, 0, {}};
                ExpectRow(swapped);
            }
        Body nanRotation{false, Placed({0.2f, 0, 0, 0}, nan)};
        ExpectRow({"non-finite rotation", Box({0, 0, 0, 0}), nanRotation, 0, {}, 0, {}});
        Body infScale{false, Placed({0.2f, 0, 0, 0}, 0, {inf, 1, 1, 1})};
        ExpectRow({"infinite scale", Box({0, 0, 0, 0}), infScale, 0, {}, 0, {}});
    }
}

TEST(NarrowPhase, EmptyPolygonsNeverTouch)
{
    polygon empty;
    // A default polygon is the unit square, so it is emptied by hand and its placed lists rebuilt
    // to match.
    empty.modelVertices.clear();
    empty.UpdateWorldVertices();
    manifold m(nullptr, Placed({0, 0, 0, 0}), nullptr, Placed({0, 0, 0, 0}));
    empty.Collide(m, kSquare);
    EXPECT_EQ(m.contactCount, 0u);
    kSquare.Collide(m, empty);
    EXPECT_EQ(m.contactCount, 0u);
    empty.Collide(m, kCircle);
    EXPECT_EQ(m.contactCount, 0u);

    // Starts at the index of a real face, which the call has to replace with cNoFace.
    int32_t face = 0;
    LeastPenetrationFace(face, empty, *m.transformA, kSquare, *m.transformB);
    EXPECT_EQ(face, cNoFace);
}

TEST(NarrowPhase, LeastPenetrationFaceReturnsAtTheFirstSeparatingFace)
{
    auto a = Placed({0, 0, 0, 0});
    auto b = Placed({3, 0, 0, 0});
    int32_t face = -1;
    // Face 0 (left) and 1 (bottom) are overlapped; face 2 (right) separates by 2.
    const float d = LeastPenetrationFace(face, kSquare, *a, kSquare, *b);
    EXPECT_EQ(face, 2);
    // A positive return is a gap: B's left side at 2.5 less A's right side at 0.5.
    EXPECT_FLOAT_EQ(d, 2.0f);
}

TEST(NarrowPhase, ClipToSidePlaneKeepsTheInnerPartOfTheFace)
{
    // An inside point is kept ahead of the crossing point, whichever came first. From (3, 4) to
    // (-1, 0) the plane is met three quarters along, at (0, 1). All four components are
    // interpolated, so a w running from 0 to 4 is 2 halfway. With a count of 1 the second point is
    // filler that must not affect the result.
    struct Case
    {
        const char* name;
        int count;
        vector4 p0, p1;
        int survivors;
        std::vector<vector4> kept;
    } cases[] = {
        {"both inside", 2, {-1, 0, 0, 0}, {-2, 0, 0, 0}, 2, {{-1, 0, 0, 0}, {-2, 0, 0, 0}}},
        {"both outside", 2, {1, 0, 0, 0}, {2, 0, 0, 0}, 0, {}},
        {"first inside", 2, {-1, 0, 0, 0}, {1, 2, 0, 4}, 2, {{-1, 0, 0, 0}, {0, 1, 0, 2}}},
        {"second inside", 2, {3, 4, 0, 0}, {-1, 0, 0, 0}, 2, {{-1, 0, 0, 0}, {0, 1, 0, 0}}},
        {"on the plane counts as inside", 2, {0, 5, 0, 0}, {1, 5, 0, 0}, 1, {{0, 5, 0, 0}}},
        {"a single point inside", 1, {-1, 0, 0, 0}, {9, 9, 9, 9}, 1, {{-1, 0, 0, 0}}},
        {"a single point outside", 1, {1, 0, 0, 0}, {-9, 0, 0, 0}, 0, {}},
        {"nothing left to clip", 0, {-1, 0, 0, 0}, {-2, 0, 0, 0}, 0, {}},
    };
    for (const auto& c : cases)
    {
        vector4 face[2] = {c.p0, c.p1};
        // The plane x = 0, keeping x <= 0.
        const int n = ClipToSidePlane({1, 0, 0, 0}, 0.0f, face, c.count);
        ASSERT_EQ(n, c.survivors) << c.name;
        for (int i = 0; i < n; ++i)
            ExpectNear4(face[i], c.kept[static_cast<size_t>(i)], 1e-6f, std::string(c.name) + " " + std::to_string(i));
    }
}
