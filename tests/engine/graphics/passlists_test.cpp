// The order the scene passes draw their items in, and the split of the frame's items into
// the pass lists.
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/passlists.h"
#include "engine/graphics/screenpasshandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{

// The depth goes into both the instance's z and the item's own depth, so code reading either one
// sees the same value. Each call makes a new handler, so a test can change the flags of one item
// without touching another; copies of one item still share its handler.
renderItem Item(int32_t coordSystem, float depth, int32_t drawOrder, ShadingType type = ShadingType::Color)
{
    renderItem item;
    auto handler = std::make_shared<colorShaderHandler>();
    handler->drawOrder = drawOrder;
    handler->shadingType = type;
    item.handler = handler;
    renderInstance instance;
    instance.transform.coordSystem = coordSystem;
    instance.transform.position.z = depth;
    item.instances.push_back(instance);
    item.instanceCount = 1;
    item.depth = depth;
    return item;
}

// A NaN answers false to <, > and ==, so a comparator built on a bare depth test would treat it as
// equal to every number.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(CompareRenderItems, OrdersWorldFirstThenFartherThenGreaterDrawOrder)
{
    struct row
    {
        const char* what;
        renderItem a, b;
        bool aFirst;
    };
    // Most cases appear with their operands swapped as well, since a comparator that answered true
    // both ways would pass a one-sided check.
    const row rows[] = {
        {"world z 5 before world z 1", Item(0, 5, 0), Item(0, 1, 0), true},
        {"world z 1 after world z 5", Item(0, 1, 0), Item(0, 5, 0), false},
        {"world before screen whatever its depth", Item(0, -50, 0), Item(2, 100, 9), true},
        {"screen after world", Item(2, 100, 9), Item(0, -50, 0), false},
        {"equal depth: drawOrder 3 before 1", Item(0, 2, 3), Item(0, 2, 1), true},
        {"equal depth: drawOrder 1 after 3", Item(0, 2, 1), Item(0, 2, 3), false},
        {"coordinate system 1 counts as screen space", Item(0, 0, 0), Item(1, 9, 0), true},
        {"a NaN depth comes after every number", Item(0, -1000, 0), Item(0, kNaN, 0), true},
        {"a number before a NaN", Item(0, kNaN, 0), Item(0, 3, 0), false},
        {"equal items: neither first", Item(0, 2, 1), Item(0, 2, 1), false},
        {"two NaNs compare by drawOrder", Item(0, kNaN, 5), Item(0, kNaN, 1), true},
    };
    for (const row& r : rows)
        EXPECT_EQ(CompareRenderItems(r.a, r.b), r.aFirst) << r.what;
}

// std::sort needs a strict weak order; a comparator that breaks it can read out of range.
TEST(CompareRenderItems, IsAStrictWeakOrderOverOddCoordinateSystemsAndNaNs)
{
    // The fixed seed makes a given build check the same items on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    const int32_t systems[] = {0, 1, 2, -3, 7};
    const float depths[] = {0.0f, 1.0f, -1.0f, 5.0f, kNaN, std::numeric_limits<float>::infinity()};
    std::vector<renderItem> items;
    // There are 5 * 6 * 3 = 90 possible combinations, so 60 draws give a wide mix that can include
    // duplicates. The loops below visit 60 * 60 * 60 = 216000 triples.
    for (int i = 0; i < 60; ++i)
        items.push_back(Item(systems[random() % 5], depths[random() % 6], static_cast<int32_t>(random() % 3)));
    for (const renderItem& a : items)
    {
        // An item never precedes itself, and this must hold for NaN depths too.
        EXPECT_FALSE(CompareRenderItems(a, a));
        for (const renderItem& b : items)
        {
            if (CompareRenderItems(a, b))
            {
                EXPECT_FALSE(CompareRenderItems(b, a));
            }
            for (const renderItem& c : items)
            {
                if (CompareRenderItems(a, b) && CompareRenderItems(b, c))
                {
                    EXPECT_TRUE(CompareRenderItems(a, c));
                }
                // Incomparability is transitive too.
                const bool abEqual = !CompareRenderItems(a, b) && !CompareRenderItems(b, a);
                // This is the rule that NaN breaks most easily. With a bare "greater depth first"
                // test, NaN would tie with 5 and with 1 while 5 still precedes 1, so ties would
                // not carry over from pair to pair.
                const bool bcEqual = !CompareRenderItems(b, c) && !CompareRenderItems(c, b);
                if (abEqual && bcEqual)
                {
                    EXPECT_TRUE(!CompareRenderItems(a, c) && !CompareRenderItems(c, a));
                }
            }
        }
    }
}

// The lists are members, so they outlive a call and a second Split receives them already filled.
// The returned item pointers point into items, which therefore must not grow or be cleared while
// they are in use.
class SplitRenderItemsTest : public ::testing::Test
{
protected:
    specialItems Split() { return SplitRenderItems(items, warp, nonWarp, bloom); }

    std::vector<renderItem> items, warp, nonWarp, bloom;
};

// The items go in at depths 1, 2 and 3, nearest first, so the expected order 3, 1 in warp and 3, 2
// in bloom shows that the lists are sorted rather than just filled. Bloom holds additional
// entries: both of its items also stand in warp or nonWarp.
TEST_F(SplitRenderItemsTest, WarpableToWarpOtherToNonWarpBloomableAlsoToBloom)
{
    items.push_back(Item(0, 1, 0));                       // warpable by default
    items.push_back(Item(0, 2, 0));
    items.back().handler->warpable = false;               // non-warp
    items.back().handler->bloomable = true;               // and bloom
    items.push_back(Item(0, 3, 0));
    items.back().handler->bloomable = true;               // warp and bloom

    const specialItems special = Split();
    ASSERT_EQ(warp.size(), 2u);
    EXPECT_EQ(warp[0].depth, 3.0f); // sorted: farther first
    EXPECT_EQ(warp[1].depth, 1.0f);
    ASSERT_EQ(nonWarp.size(), 1u);
    EXPECT_EQ(nonWarp[0].depth, 2.0f);
    ASSERT_EQ(bloom.size(), 2u);
    EXPECT_EQ(bloom[0].depth, 3.0f);
    EXPECT_EQ(bloom[1].depth, 2.0f);
    // A bloomable handler only adds its item to the bloom list. It takes an item with the Bloom
    // shading type to set bloomItem and bloomRuns.
    EXPECT_EQ(special.hueItem, nullptr);
    EXPECT_EQ(special.bloomItem, nullptr);
    EXPECT_FALSE(special.bloomRuns);
}

// Hue items surround an ordinary one, so the result must be the address of index 2, and the single
// warp entry can only be the colour item.
TEST_F(SplitRenderItemsTest, TheLaterHueItemWinsAndNoHueItemStandsInAList)
{
    items.push_back(Item(2, 0, 0, ShadingType::ScreenHueChanger));
    items.push_back(Item(0, 1, 0));
    items.push_back(Item(2, 0, 0, ShadingType::ScreenHueChanger));
    const specialItems special = Split();
    EXPECT_EQ(special.hueItem, &items[2]);
    EXPECT_EQ(warp.size(), 1u);
    EXPECT_TRUE(nonWarp.empty());
    EXPECT_TRUE(bloom.empty());
}

// The second item is farther away and would be drawn first, yet it is the one reported: "last"
// means the position in items, not the drawing order. Unlike hue items, Bloom items are also
// routed by their warpable flag, one to each list here.
TEST_F(SplitRenderItemsTest, BothBloomItemsStandInTheirListsAndTheLastRunsThePasses)
{
    items.push_back(Item(0, 1, 0, ShadingType::Bloom));
    items.push_back(Item(0, 2, 0, ShadingType::Bloom));
    items.back().handler->warpable = false;
    const specialItems special = Split();
    EXPECT_EQ(special.bloomItem, &items[1]);
    EXPECT_TRUE(special.bloomRuns);
    EXPECT_EQ(warp.size(), 1u);
    EXPECT_EQ(nonWarp.size(), 1u);
}

// After the first call warp holds one item. If Split only appended, that item would still be there
// once items is empty.
TEST_F(SplitRenderItemsTest, ASecondSplitStartsFromEmptyLists)
{
    items.push_back(Item(0, 1, 0));
    Split();
    items.clear();
    Split();
    EXPECT_TRUE(warp.empty());
}

// The items tie in coordinate system, depth and draw order, and instanceCount serves as a tag from
// 0 to 19. Only a stable sort guarantees that the tags come out in the order they went in.
TEST_F(SplitRenderItemsTest, EqualItemsKeepTheirListOrder)
{
    for (int i = 0; i < 20; ++i)
    {
        items.push_back(Item(0, 1, 0));
        items.back().instanceCount = i;
    }
    Split();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(warp[i].instanceCount, i);
}

} // namespace
