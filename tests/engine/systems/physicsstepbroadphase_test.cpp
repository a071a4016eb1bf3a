// The broad phase must hand out exactly the pairs a loop over all pairs i < j picks, in
// that loop's order, however the bodies settle, move, change or are replaced between calls.
#include "engine/systems/physicsstepbroadphase.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();

struct box
{
    float x0, y0, x1, y1;
    bool pole, movable, settled;
};

std::vector<uint64_t> AllPairs(const physicsBroadPhase::bodies& b)
{
    std::vector<uint64_t> pairs;
    for (size_t i = 0; i < b.Size(); ++i)
        for (size_t j = i + 1; j < b.Size(); ++j)
            if ((b.movable[i] || b.movable[j]) &&
                (physicsBroadPhase::Overlap(b, i, j) || (b.pole[i] && b.pole[j])))
                pairs.push_back((static_cast<uint64_t>(i) << 32) | j);
    return pairs;
}

physicsBroadPhase::bodies Views(const std::vector<box>& boxes)
{
    physicsBroadPhase::bodies b;
    for (const box& x : boxes)
        b.Add(x.x0, x.y0, x.x1, x.y1, x.pole, x.movable, x.settled);
    return b;
}

class randomScene
{
public:
    explicit randomScene(uint32_t seed) : random(seed) {}
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool Chance(float p) { return Uniform(0, 1) < p; }

    box Body(float spread)
    {
        box b{};
        const float x = Uniform(0, spread), y = Uniform(0, spread / 4);
        // Mostly small, now and then one long floor or tall wall.
        const float w = Chance(0.05f) ? Uniform(10, spread) : Uniform(0.2f, 3);
        const float h = Chance(0.05f) ? Uniform(10, spread / 4) : Uniform(0.2f, 2);
        b = {x, y, x + w, y + h, Chance(0.05f), Chance(0.2f), false};
        b.settled = !b.movable && Chance(0.9f);
        if (Chance(0.02f))
            b = {inf, inf, -inf, -inf, b.pole, b.movable, false}; // touches nothing
        else if (Chance(0.01f))
            b = {-inf, -inf, inf, inf, b.pole, b.movable, false}; // not finite
        return b;
    }

    std::mt19937 random;
};
} // namespace

TEST(PhysicsBroadPhase, HandsOutThePairsOfTheFullLoopInItsOrderThroughChanges)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        randomScene r(seed);
        const float spread = r.Uniform(20, 400);
        std::vector<box> boxes;
        const size_t n = 50 + seed * 40;
        for (size_t k = 0; k < n; ++k)
            boxes.push_back(r.Body(spread));
        physicsBroadPhase broad;
        std::vector<uint64_t> pairs;
        for (int call = 0; call < 25; ++call)
        {
            bool same = true;
            // Movable bodies move every call; now and then a settled one is moved (it is
            // not settled in that call), unsettled ones settle, flags change, or the list
            // changes.
            for (box& b : boxes)
            {
                if (b.movable || r.Chance(0.02f))
                {
                    if (b.x0 != inf && b.x0 != -inf)
                    {
                        const float dx = r.Uniform(-1, 1), dy = r.Uniform(-1, 1);
                        b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy, b.pole, b.movable, false};
                    }
                    b.settled = false;
                }
                else if (!b.settled)
                {
                    b.settled = b.x0 != inf && b.x0 != -inf && r.Chance(0.5f);
                }
                if (r.Chance(0.005f))
                    b.pole = !b.pole;
            }
            if (call % 9 == 8)
            {
                boxes.erase(boxes.begin() + static_cast<long>(r.random() % boxes.size()));
                boxes.push_back(r.Body(spread));
                same = false;
            }
            const physicsBroadPhase::bodies views = Views(boxes);
            broad.Find(views, same, pairs);
            ASSERT_EQ(pairs, AllPairs(views)) << "seed " << seed << " call " << call;
        }
    }
}

TEST(PhysicsBroadPhase, TheGridOfSettledBodiesIsBuiltOnceWhileTheyStay)
{
    // A floor of settled blocks and boxes moving over it: the grid holds from the second
    // call on; moving one block builds it once more.
    std::vector<box> boxes;
    for (int k = 0; k < 200; ++k)
        boxes.push_back({k * 2.0f, 0, k * 2.0f + 2, 1, false, false, true});
    for (int k = 0; k < 20; ++k)
        boxes.push_back({k * 20.0f, 0.9f, k * 20.0f + 1, 1.9f, k == 3, true, false});
    boxes[7].pole = true;
    physicsBroadPhase broad;
    std::vector<uint64_t> pairs;
    for (int call = 0; call < 10; ++call)
    {
        if (call == 6)
        {
            boxes[50].x0 += 0.5f;
            boxes[50].x1 += 0.5f;
            boxes[50].settled = false;
        }
        else
        {
            boxes[50].settled = true;
        }
        const physicsBroadPhase::bodies views = Views(boxes);
        broad.Find(views, true, pairs);
        ASSERT_EQ(pairs, AllPairs(views)) << call;
    }
    // Built at the first call, and when the moved block left it; it came back in by
    // itself (one body is not worth a rebuild) and is found all the same.
    EXPECT_EQ(broad.gridBuilds, 2u);
    // The magnet pair of a settled block and a moving box far apart is handed out.
    const physicsBroadPhase::bodies views = Views(boxes);
    broad.Find(views, true, pairs);
    EXPECT_NE(std::find(pairs.begin(), pairs.end(), (uint64_t{7} << 32) | 203), pairs.end());
}
