/*
 * Compares the pixel rectangle computed for render items with what those items really draw. Random
 * entities are drawn one at a time into a cleared scene, and the bounding box of the lit pixels
 * must fit inside the computed rectangle. A second test covers input with no usable bound, where
 * the answer must be the whole target. The item handed to the bound and the entity drawn are built
 * from the same renderer and transform, which is what makes the two comparable.
 */
#include "engine/graphics/screenbounds.h"
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// The rectangle bounds what the items draw: entities of random placement, world and
// screen space, each drawn alone and compared with the pixels it lit.
class ScreenBounds : public rendertest::RenderFixture
{
protected:
    int32_t W() const { return static_cast<int32_t>(Width()); }
    int32_t H() const { return static_cast<int32_t>(Height()); }

    // The item keeps a plain pointer to the renderer, so the renderer must outlive it. The
    // instance is marked dirty just as DrawEntity does, so both sides start from the same state.
    static renderItem ItemOf(renderer& r, ShadingType type, const transform& t)
    {
        renderItem item;
        item.renderer = &r;
        item.handler = r.shaders[type];
        renderInstance instance;
        instance.transform = t;
        instance.transform.dirty = true;
        item.instances = {instance};
        item.instanceCount = 1;
        return item;
    }
};

TEST_F(ScreenBounds, EveryLitPixelLiesInsideTheItemsRectangle)
{
    std::mt19937 random(20241226u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto in = [&](float low, float high) { return low + (high - low) * unit(random); };
    const char* meshes[] = {"unitSquare", "arrow", "unitCircleFilled"};

    int lit = 0, partial = 0;
    for (int trial = 0; trial < 150; ++trial)
    {
        // Every third trial is in screen space. The mesh is picked by the same remainder, so the
        // filled circle is always drawn in screen space and the square and the arrow in world
        // space.
        const bool screen = trial % 3 == 2;
        renderer r;
        r.meshID = meshes[trial % 3];
        // Alpha has to exceed 0.5 for a pixel to count as lit.
        r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
        transform t;
        t.coordSystem = screen ? coordinateSystem::Screen : coordinateSystem::World;
        // World depths stay between -6 and 6, in front of the camera at z -12. Some positions fall
        // outside the view, which gives the empty trials skipped below.
        t.position = screen ? vector4{in(-1.2f, 1.2f), in(-1.2f, 1.2f), 0, 0}
                            : vector4{in(-8, 8), in(-6, 6), in(-6, 6), 0};
        t.rotation = in(-3.2f, 3.2f);
        t.scale = screen ? vector4{in(0.02f, 0.6f), in(0.02f, 0.6f), 1, 1}
                         : vector4{in(0.05f, 3), in(0.05f, 3), 1, 1};

        ClearScene();
        DrawEntity(r, t);
        const rendertest::pixelRect drawn = LitRect(ReadScene());
        const targetRect bound = ItemsPixelRect({ItemOf(r, ShadingType::Color, t)}, W(), H());
        if (drawn.Empty())
            continue;
        ++lit;
        // The lit rectangle counts rows from the top, inclusive.
        EXPECT_LE(bound.left, drawn.left) << "trial " << trial;
        // The bound's right edge is exclusive while the lit one is inclusive, so a pixel lit in
        // column 63 needs a right edge of at least 64.
        EXPECT_GE(bound.right, drawn.right + 1) << "trial " << trial;
        // The bound counts rows from the bottom. With a height of 48, a lit row 47 from the top is
        // row 0 here, and a lit row 0 needs a top edge of at least 48.
        EXPECT_LE(bound.bottom, H() - 1 - drawn.bottom) << "trial " << trial;
        EXPECT_GE(bound.top, H() - drawn.top) << "trial " << trial;
        if (bound.right - bound.left < W() || bound.top - bound.bottom < H())
            ++partial;
    }
    // Trials that light nothing are skipped, so without this minimum the test could pass having
    // compared nothing. The next check rules out a bound that simply returns the whole target.
    EXPECT_GT(lit, 60);
    EXPECT_GT(partial, 40) << "the rectangle is mostly smaller than the target";
}

TEST_F(ScreenBounds, WhatCannotBeBoundedTakesTheWholeTarget)
{
    renderer r;
    r.meshID = "unitSquare";
    transform ahead;
    ahead.scale = {1, 1, 1, 1};
    transform behind = ahead;
    behind.position = {0, 0, -20, 0}; // behind the camera at z -12
    transform straddling = ahead;
    // Placed at the camera's own depth, the unrotated square has no distance to divide by in the
    // perspective projection.
    straddling.position = {0, 0, -12, 0};
    straddling.scale = {1, 1, 1, 1};
    straddling.rotation = 0.0f;
    renderer missing;
    missing.meshID = "noSuchMesh";

    const targetRect whole = WholeTarget(W(), H());
    auto same = [](const targetRect& a, const targetRect& b)
    { return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top; };
    EXPECT_TRUE(ItemsPixelRect({}, W(), H()).Empty()) << "no items, no pixels";
    // This is the control case: the same square in plain view gets a smaller rectangle, so the
    // whole-target results below come from what each case changes.
    const targetRect square = ItemsPixelRect({ItemOf(r, ShadingType::Color, ahead)}, W(), H());
    EXPECT_FALSE(square.Empty());
    EXPECT_FALSE(same(square, whole));
    EXPECT_TRUE(same(ItemsPixelRect({ItemOf(r, ShadingType::Color, behind)}, W(), H()), whole)) << "behind";
    EXPECT_TRUE(same(ItemsPixelRect({ItemOf(r, ShadingType::Color, straddling)}, W(), H()), whole))
        << "level with the camera";
    EXPECT_TRUE(same(ItemsPixelRect({ItemOf(missing, ShadingType::Color, ahead)}, W(), H()), whole))
        << "an unknown mesh";
    r.shaders[ShadingType::Text] = std::make_shared<shaderHandler>();
    r.shaders[ShadingType::Text]->shadingType = ShadingType::Text;
    // The colour item alone has a smaller bound, as shown above, so adding one text item must
    // widen the result for the entire list.
    EXPECT_TRUE(same(
        ItemsPixelRect({ItemOf(r, ShadingType::Color, ahead), ItemOf(r, ShadingType::Text, ahead)}, W(), H()),
        whole))
        << "a text pass reaches past its mesh";
}

} // namespace
