// The narrow phase through its two ways in, shapes placed once per step and shapes with
// their transforms, must agree to the last bit, and the bounding boxes must never part a
// pair that the narrow phase finds touching.
#include "math/placedshape.h"

#include "engine/component/physics/rigidbody.h"
#include "math/narrowphase.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

struct body
{
    std::shared_ptr<shape> geometry;
    std::shared_ptr<transform> placement;
    // One per body, so the identity of a manifold's bodyA shows whether Collide exchanged the
    // pair.
    std::shared_ptr<rigidBody> rigid = std::make_shared<rigidBody>();
};

// Draws random bodies from one seeded generator. Each draw advances it, so adding or reordering
// one changes the bodies that follow for the same seed.
class scene
{
public:
    explicit scene(uint32_t seed) : random(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    // About half the models keep the default transform, and about half of the others get equal x
    // and y scales, so plain, evenly scaled and stretched shapes all occur.
    transform RandomModel()
    {
        transform t;
        if (Chance(0.5f))
        {
            t.position = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), Uniform(-1, 1), Uniform(-1, 1)};
            t.rotation = Uniform(-3.2f, 3.2f);
            const float s = Uniform(0.3f, 2.0f);
            t.scale = Chance(0.5f) ? vector4{s, s, 1, 1} : vector4{s, Uniform(0.3f, 2.0f), 1, 1};
        }
        return t;
    }

    // A body near the middle of a small area, so that many pairs overlap, touch or nearly do.
    body RandomBody()
    {
        body b;
        if (Chance(0.3f))
        {
            b.geometry = std::make_shared<circle>(Uniform(0.5f, 3.0f), RandomModel());
        }
        else
        {
            // Starts as the default unit square and stays one in about 40 percent of draws, or
            // when the random points are rejected.
            auto p = std::make_shared<polygon>();
            if (Chance(0.6f))
            {
                std::vector<vector4> points;
                // Truncation gives 3 to 8 points: a draw of 5.9 adds 5. The hull may keep fewer,
                // as inner points are dropped.
                const int count = 3 + static_cast<int>(Uniform(0.0f, 6.0f));
                for (int i = 0; i < count; ++i)
                    points.push_back({Uniform(-1, 1), Uniform(-1, 1), 0, 0});
                // Built apart from *p, so a rejected set of points leaves the square with its
                // default model transform. The placed lists are rebuilt before the copy, since the
                // test sizes its store by them.
                polygon fresh;
                fresh.modelTransform = RandomModel();
                if (fresh.SetVertices(points))
                {
                    fresh.UpdateWorldVertices();
                    *p = fresh;
                }
            }
            b.geometry = p;
        }
        b.placement = std::make_shared<transform>();
        // z is zero for about 70 percent of bodies. Otherwise it counts in the distance between
        // circles, so some that overlap in the plane are apart in depth.
        b.placement->position = {Uniform(-1.5f, 1.5f), Uniform(-1.5f, 1.5f),
                                 Chance(0.3f) ? Uniform(-1, 1) : 0.0f, Chance(0.2f) ? Uniform(-1, 1) : 0.0f};
        b.placement->rotation = Chance(0.3f) ? 0.0f : Uniform(-6.3f, 6.3f);
        const float s = Uniform(0.4f, 3.0f);
        b.placement->scale = Chance(0.5f) ? vector4{s, s, 1, 1} : vector4{s, Uniform(0.4f, 3.0f), 1, 1};
        return b;
    }

private:
    std::mt19937 random;
};

// A polygon takes room in the store for its vertices, a circle takes none. The geometry has to be
// one of these two types, because the result of the second cast is dereferenced directly.
placedShape Place(const body& b, placedShapeStore& store)
{
    if (const auto* p = dynamic_cast<const polygon*>(b.geometry.get()))
        return PlacePolygon(*p, *b.placement, store);
    return PlaceCircle(*dynamic_cast<const circle*>(b.geometry.get()), *b.placement);
}

// Comparing bits is stricter than ==: it tells 0.0 from -0.0, and it lets a NaN match the same
// NaN.
uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

void ExpectSameBits(const vector4& placed, const vector4& reference, const std::string& what)
{
    EXPECT_EQ(Bits(placed.x), Bits(reference.x)) << what << " x";
    EXPECT_EQ(Bits(placed.y), Bits(reference.y)) << what << " y";
    EXPECT_EQ(Bits(placed.z), Bits(reference.z)) << what << " z";
    EXPECT_EQ(Bits(placed.w), Bits(reference.w)) << what << " w";
}

struct tally
{
    int pairs = 0;
    int touching = 0;
    int boxesApart = 0;
};

// Both narrow phases on the pair (a, b) in that order.
void Compare(const body& a, const body& b, const placedShape& pa, const placedShape& pb, tally& count,
             const std::string& what)
{
    manifold reference(a.rigid, a.placement, b.rigid, b.placement);
    a.geometry->Collide(reference, *b.geometry);
    placedContact placed;
    CollidePlaced(pa, pb, placed);
    ++count.pairs;

    // Asserted because the loop below reads as many placed contacts as the reference has.
    ASSERT_EQ(placed.contactCount, reference.contactCount) << what;
    // This holds one way only: boxes apart must mean no contact, but boxes that overlap may still
    // hold shapes that miss each other.
    if (BoundsApart(pa, pb))
    {
        ++count.boxesApart;
        EXPECT_EQ(reference.contactCount, 0u) << what << ": the boxes are apart but the shapes touch";
    }
    if (reference.contactCount == 0)
        return;
    ++count.touching;
    // The reference swaps its bodies when a circle is given a polygon; the placed result reports
    // the same exchange by a flag.
    EXPECT_EQ(placed.exchanged, reference.bodyA == b.rigid) << what;
    EXPECT_EQ(Bits(placed.penetration), Bits(reference.penetration)) << what << " penetration";
    ExpectSameBits(placed.normal, reference.normal, what + " normal");
    for (uint32_t k = 0; k < reference.contactCount; ++k)
        ExpectSameBits(placed.contacts[k], reference.contacts[k], what + " contact " + std::to_string(k));
}

} // namespace

TEST(PlacedShapeNarrowPhase, MatchesTheShapeNarrowPhaseBitForBitOnRandomScenes)
{
    tally count;
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        scene s(seed);
        std::vector<body> bodies;
        for (int i = 0; i < 14; ++i)
            bodies.push_back(s.RandomBody());

        // The room has to be counted up front: a polygon that does not fit is placed as Bare and
        // touches nothing, which would show up as a mismatch with the reference.
        size_t vertexCount = 0;
        for (const body& b : bodies)
            if (const auto* p = dynamic_cast<const polygon*>(b.geometry.get()))
                vertexCount += p->vertices.size();
        placedShapeStore store;
        store.Reset(vertexCount);
        std::vector<placedShape> placed;
        for (const body& b : bodies)
            placed.push_back(Place(b, store));

        // Both orders of each pair are compared, since the order affects the reference face and
        // the exchange. 14 bodies give 14 * 13 = 182 ordered pairs a seed, 10920 over the 60
        // seeds, so each check at the end asks for more than 1092.
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = 0; j < bodies.size(); ++j)
                if (i != j)
                    Compare(bodies[i], bodies[j], placed[i], placed[j], count,
                            "seed " + std::to_string(seed) + " pair " + std::to_string(i) + "," +
                                std::to_string(j));
    }
    // The scenes must exercise both outcomes, or the comparison proves little.
    EXPECT_GT(count.touching, count.pairs / 10);
    EXPECT_GT(count.boxesApart, count.pairs / 10);
}

TEST(PlacedShapeNarrowPhase, EdgeCasesAgree)
{
    auto box = [](vector4 position, float rotation = 0.0f, vector4 scale = {1, 1, 1, 1})
    {
        body b;
        b.geometry = std::make_shared<polygon>();
        b.placement = std::make_shared<transform>();
        b.placement->position = position;
        b.placement->rotation = rotation;
        b.placement->scale = scale;
        return b;
    };
    auto disc = [](vector4 position, float scale = 1.0f)
    {
        body b;
        b.geometry = std::make_shared<circle>();
        b.placement = std::make_shared<transform>();
        b.placement->position = position;
        b.placement->scale = {scale, scale, 1, 1};
        return b;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected count is stated as well, because agreement alone would pass if both paths were
    // wrong in the same way. In the table, 1.0000001f rounds to the next float above 1, the
    // smallest step past touching.
    struct pairCase
    {
        const char* name;
        body a, b;
        uint32_t contacts;
    } cases[] = {
        {"boxes overlapping by 0.1", box({0, 0, 0, 0}), box({0.9f, 0, 0, 0}), 2},
        {"boxes exactly touching", box({0, 0, 0, 0}), box({1, 0, 0, 0}), 0},
        {"boxes a hair apart", box({0, 0, 0, 0}), box({1.0000001f, 0, 0, 0}), 0},
        {"boxes on one centre", box({0, 0, 0, 0}), box({0, 0, 0, 0}), 2},
        {"rotated wide box on a floor", box({0, 0.9f, 0, 0}, 0.3f, {3, 0.5f, 1, 1}),
         box({0, 0, 0, 0}, 0, {10, 1, 1, 1}), 1},
        {"circle centre inside a box", disc({0.1f, 0.1f, 0, 0}), box({0, 0, 0, 0}), 1},
        {"circle on a box corner", disc({0.6f, 0.6f, 0, 0}), box({0, 0, 0, 0}), 1},
        {"circles on one centre", disc({0, 0, 0, 0}), disc({0, 0, 0, 0}), 1},
        {"circles apart only in depth", disc({0, 0, 0, 0}), disc({0, 0, 0.6f, 0}), 0},
        {"box at infinity", box({inf, 0, 0, 0}), box({0, 0, 0, 0}), 0},
        {"box at NaN", box({0, 0, 0, 0}), box({nan, 0, 0, 0}), 0},
        {"circle of infinite scale", disc({0, 0, 0, 0}, inf), box({0, 0, 0, 0}), 0},
    };
    for (auto& c : cases)
    {
        placedShapeStore store;
        // Room for two squares of four vertices, the largest pair in the table.
        store.Reset(8);
        const placedShape pa = Place(c.a, store);
        const placedShape pb = Place(c.b, store);
        tally count;
        Compare(c.a, c.b, pa, pb, count, c.name);
        Compare(c.b, c.a, pb, pa, count, std::string(c.name) + " (exchanged)");
        placedContact placed;
        CollidePlaced(pa, pb, placed);
        EXPECT_EQ(placed.contactCount, c.contacts) << c.name;
    }
}

TEST(PlacedShapeStore, HandsOutOnlyWhatItHolds)
{
    placedShapeStore store;
    store.Reset(6);
    polygon square;
    transform t;
    const placedShape first = PlacePolygon(square, t, store);
    EXPECT_EQ(first.kind, shapeKind::Polygon);
    // Two vertices are left: a second square does not fit and touches nothing.
    const placedShape second = PlacePolygon(square, t, store);
    EXPECT_EQ(second.kind, shapeKind::Bare);
    // A reset for the same size gives the room back without moving it.
    store.Reset(6);
    const placedShape again = PlacePolygon(square, t, store);
    // The same address means the reset reuses the memory, so shapes placed before it share their
    // vertices with later ones and must no longer be used.
    EXPECT_EQ(again.world.data(), first.world.data());
}
