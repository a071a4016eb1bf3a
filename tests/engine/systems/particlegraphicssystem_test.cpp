/*
 * Checks how emitters become draw items: BuildRenderList gives one item per enabled shader pass,
 * provided at least one of the emitter's records is in view. Emitter fills records and states by
 * hand, and the fixture holds the entity they belong to. A test fills the bundle, calls AddEntity,
 * builds, and may change things and build again. Shader handlers keep their warp flag between
 * builds, so step order matters.
 */
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/mesh.h"
#include "engine/systems/particlegraphicssystem.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <gtest/gtest.h>
#include <memory>

using animtest::TraceCapture;

namespace
{
// An emitter of `slots` records around the origin (the camera looks at it from z -12), of
// which the first `live` are live; its renderer has a Color and a Texture pass.
particleEmitter Emitter(size_t slots, int32_t live, float x = 0.0f)
{
    particleEmitter e;
    // Only Texture is added; a new renderer already has its Color pass, which makes two items per
    // emitter by default.
    e.settings.particleRender.AddShaderType(ShadingType::Texture);
    e.settings.particleRender.meshID = "particleProbeSquare";
    for (size_t i = 0; i < slots; ++i)
    {
        renderInstance record;
        record.transform.position = {x + 0.01f * static_cast<float>(i), 0, 0.5f, 0};
        // Starts false so that the later check for a dirty transform shows the build set it.
        record.transform.dirty = false;
        e.instances.push_back(record);
        particleState s;
        s.instanceIndex = static_cast<uint32_t>(i);
        // Emitter(40, 12) has slots 0 to 11 alive and 12 to 39 dead. No particle step runs here,
        // so liveCount must be set to match by hand.
        s.alive = static_cast<int32_t>(i) < live;
        e.states.push_back(s);
    }
    e.liveCount = live;
    return e;
}

class ParticleRenderList : public ::testing::Test
{
protected:
    TraceCapture trace; // a mesh made without a device reports its missing buffer
    particleGraphicsSystem system;
    entity e;

    ParticleRenderList()
    {
        currentSpace = 0;
        isPaused = false;
        meshFactory.Register("particleProbeSquare", MakeSquareMesh(WHITE));
        e.SetComponent(ct::transform, std::make_shared<transform>());
        e.SetComponent(ct::renderer, std::make_shared<renderer>());
        e.SetComponent(ct::particleEmitters, std::make_shared<particleEmitterBundle>());
    }

    particleEmitterBundle& Bundle() { return *e.Get<particleEmitterBundle>(ct::particleEmitters); }
    transform& Place() { return *e.Get<transform>(ct::transform); }
};
} // namespace

TEST_F(ParticleRenderList, OneItemPerEnabledPassWithEveryRecord)
{
    EXPECT_EQ(system.requiredComponentsB,
              (std::vector<std::string>{ct::transform, ct::renderer, ct::particleEmitters}));
    Bundle().emitters.push_back(Emitter(40, 12));
    Bundle().emitters.push_back(Emitter(0, 0));
    Bundle().emitters.push_back(Emitter(3, 3));
    Bundle().emitters[2].settings.particleRender.SetShaderEnabled(ShadingType::Color, false);
    system.AddEntity(&e, 0);

    const std::vector<renderItem>& items = system.BuildRenderList();
    ASSERT_EQ(items.size(), 3u) << "two passes of the first emitter, none of the empty one, one of the third";
    const particleEmitter& first = Bundle().emitters[0];
    EXPECT_EQ(items[0].handler, first.settings.particleRender.shaders.at(ShadingType::Color));
    EXPECT_EQ(items[1].handler, first.settings.particleRender.shaders.at(ShadingType::Texture));
    // The item points into the bundle's vector. Adding an emitter may reallocate it, so build
    // again before using the items.
    EXPECT_EQ(items[0].renderer, &first.settings.particleRender);
    for (int i = 0; i < 2; ++i)
    {
        // All 40 records are passed on, dead ones included; instanceCount carries the 12 live
        // ones.
        EXPECT_EQ(items[i].instances.size(), 40u);
        EXPECT_EQ(items[i].instanceCount, 12);
        EXPECT_EQ(items[i].depth, 0.5f);
        EXPECT_TRUE(items[i].instances[0].transform.dirty);
    }
    EXPECT_EQ(items[2].handler,
              Bundle().emitters[2].settings.particleRender.shaders.at(ShadingType::Texture));
    EXPECT_EQ(items[2].instanceCount, 3);

    // Rebuilt, not appended to.
    EXPECT_EQ(system.BuildRenderList().size(), 3u);
}

TEST_F(ParticleRenderList, AnEmitterWhoseRecordsAreAllCulledIsNotListed)
{
    Bundle().emitters.push_back(Emitter(5, 5, 5000.0f));
    system.AddEntity(&e, 0);
    EXPECT_TRUE(system.BuildRenderList().empty());

    // One visible record, live or not, is enough.
    Bundle().emitters[0].instances[4].transform.SetPosition({0, 0, 0, 0});
    // With two live, record 4 lies outside the live range, yet it alone keeps both passes listed.
    Bundle().emitters[0].liveCount = 2;
    EXPECT_EQ(system.BuildRenderList().size(), 2u);
}

TEST_F(ParticleRenderList, BehindThePlaneOrOnTheScreenTheParticlesNeverWarp)
{
    Bundle().emitters.push_back(Emitter(2, 2));
    system.AddEntity(&e, 0);
    system.BuildRenderList();
    for (const auto& [type, h] : Bundle().emitters[0].settings.particleRender.shaders)
        EXPECT_TRUE(h->warpable);

    // The build at -0.5 clears the flag, and the one at 0 shows that coming back to the plane does
    // not restore it.
    Place().position.z = -0.5f;
    system.BuildRenderList();
    Place().position.z = 0.0f;
    system.BuildRenderList();
    for (const auto& [type, h] : Bundle().emitters[0].settings.particleRender.shaders)
        EXPECT_FALSE(h->warpable) << "cleared for good";

    // The first emitter's flags are already false, so only a new one can show a change. The entity
    // is back at z 0, which leaves Screen as the cause.
    Bundle().emitters.push_back(Emitter(2, 2));
    Place().coordSystem = coordinateSystem::Screen;
    system.BuildRenderList();
    for (const auto& [type, h] : Bundle().emitters[1].settings.particleRender.shaders)
        EXPECT_FALSE(h->warpable);
}

TEST_F(ParticleRenderList, AnEmitterEntityWithoutARendererIsNotDrawn)
{
    e.RemoveComponent(ct::renderer);
    Bundle().emitters.push_back(Emitter(2, 2));
    system.AddEntity(&e, 0);
    EXPECT_TRUE(system.BuildRenderList().empty());
}
