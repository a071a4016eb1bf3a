/*
 * Measures the culling test against real drawing. A seeded sweep draws one entity at a time, reads
 * the scene back and requires that anything which lit a pixel is not reported as culled, and a
 * second test requires that entities well outside the view are. Together they bound the answer
 * from both sides: a test that culled nothing would satisfy the first rule and fail the second.
 */
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

// Culling never hides what a draw would show: entities of random placement around the
// edges of the view (also under a rolled, moved camera), each drawn alone without culling.
class Culling : public rendertest::RenderFixture
{
};

TEST_F(Culling, NothingVisibleIsEverCulled)
{
    // The fixed seed repeats the same placements on each run with a given standard library, so the
    // trial number in a failure message identifies the case.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto in = [&](float low, float high) { return low + (high - low) * unit(random); };
    const char* meshes[] = {"unitSquare", "arrow", "unitCircleFilled"};

    int visible = 0, culled = 0;
    for (int trial = 0; trial < 200; ++trial)
    {
        // Odd trials roll the camera and the mesh goes by trial % 3, so each mesh meets both
        // cameras 33 or 34 times in 200 trials.
        const bool rolled = trial % 2 == 1;
        cameraTransform->position =
            rolled ? vector4{in(-3, 3), in(-3, 3), in(-16, -8), 0} : vector4{0, 0, -12, 0};
        cameraTransform->rotation = rolled ? in(-3.1f, 3.1f) : 0.0f;
        UpdateViewProjection();

        renderer r;
        r.meshID = meshes[trial % 3];
        r.shaders[ShadingType::Color]->color = {1, 1, 1, 1};
        transform t;
        t.position = {in(-14, 14), in(-11, 11), in(-12, 12), 0};
        t.rotation = in(-3.2f, 3.2f);
        t.scale = {in(0.05f, 3), in(0.05f, 3), 1, 1};
        t.dirty = true;

        ClearScene();
        DrawEntity(r, t);
        const bool lit = !LitRect(ReadScene()).Empty();
        transform probe = t;
        const bool isCulled = IsCulled(probe, "", r.meshID);
        // The check runs one way only: an entity that lights nothing may still be kept, so culling
        // may be cautious.
        if (lit)
        {
            ++visible;
            EXPECT_FALSE(isCulled) << "trial " << trial << ": a visible " << r.meshID << " at ("
                                   << t.position.x << ", " << t.position.y << ", " << t.position.z
                                   << ") was culled";
        }
        if (isCulled)
            ++culled;
    }
    // The placements straddle the edges: both outcomes must occur for the check to mean much.
    EXPECT_GT(visible, 40);
    EXPECT_GT(culled, 20);
}

TEST_F(Culling, FarOffEntitiesAreCulled)
{
    const vector4 far[] = {{60, 0, 0, 0},  {-60, 0, 0, 0},  {0, 45, 0, 0}, {0, -45, 0, 0},
                           {0, 0, -30, 0}, {0, 0, 2000, 0}, {30, 30, 5, 0}};
    for (const vector4& p : far)
        for (float rotation : {0.0f, 0.7f})
        {
            cameraTransform->rotation = rotation;
            transform t;
            t.position = p;
            t.scale = {2, 2, 1, 1};
            t.rotation = 1.0f;
            EXPECT_TRUE(IsCulled(t, "", "unitSquare"))
                << p.x << ", " << p.y << ", " << p.z << " roll " << rotation;
        }
}

} // namespace
