/*
 * Runs the particle system and the animation-driven restarts together on one entity, using the
 * real components. Make builds the entity and registers it with both systems, and Loop then plays
 * one tick of a given length in nanoseconds. No animation system runs, so the current frame stays
 * where a test puts it. The two systems meet only in the emitters: one advances them, the other
 * sets them back when the current frame is listed and the name matches.
 */
#include "engine/component/animation/animation.h"
#include "engine/component/animationparticles/animationparticles.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/systems/animationparticlessystem.h"
#include "engine/systems/particlesystem.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <gtest/gtest.h>
#include <memory>

using animtest::ScopedRandom;

namespace
{
emitterSettings Named(const std::string& name, bool onTrigger = false)
{
    emitterSettings s;
    s.emitterName = name;
    s.isStartOnTrigger = onTrigger;
    return s;
}

struct particleSystemsTest : ::testing::Test
{
    ScopedRandom fresh;
    particleSystem particles;
    animationParticlesSystem triggers;
    entity e;

    particleSystemsTest()
    {
        currentSpace = 0;
        isPaused = false;
    }
    // The pause flag is global; clearing it here keeps a paused test from stopping the next one,
    // even after a failure.
    ~particleSystemsTest() override { isPaused = false; }

    // Bundle and Anim dereference components that Make sets, so call Make first.
    particleEmitterBundle& Bundle() { return *e.Get<particleEmitterBundle>(ct::particleEmitters); }
    animation& Anim() { return *e.Get<animation>(ct::animation); }

    // An entity with a 0..5 looping animation, the emitters, and a trigger on `frames`.
    void Make(std::vector<emitterSettings> emitters, std::vector<int32_t> frames, const std::string& name)
    {
        e.SetComponent(ct::transform, std::make_shared<transform>());
        std::vector<animationFrame> cells(6, animationFrame{0, 0, 1, 1});
        e.SetComponent(ct::animation, std::make_shared<animation>("a", cells, 6, 1, "s",
                                                                  animationSet{{"a", {0, 5, 1.0f, true}}}));
        auto bundle = std::make_shared<particleEmitterBundle>();
        for (const auto& s : emitters)
            bundle->emitters.emplace_back(s);
        e.SetComponent(ct::particleEmitters, bundle);
        auto trigger = std::make_shared<animationParticles>();
        trigger->framesList = std::move(frames);
        trigger->emitterName = name;
        e.SetComponent(ct::animationParticles, trigger);
        particles.AddEntity(&e, 0);
        triggers.AddEntity(&e, 0);
    }

    // One loop iteration: the particle system, then the animation particles.
    void Loop(int32_t ns)
    {
        // The order shows in the results: a restart comes after the step, so a restarted emitter
        // ends the tick with elapsed 0. The other way round it would end with the tick's own time.
        particles.elapsedNs = ns;
        particles.UpdateEntities();
        triggers.UpdateEntities();
    }
};
} // namespace

TEST_F(particleSystemsTest, Registrations)
{
    EXPECT_EQ(particles.requiredComponentsB, (std::vector<std::string>{ct::particleEmitters, ct::transform}));
    EXPECT_TRUE(particles.pausable);
    EXPECT_EQ(particles.rate, 0);
    EXPECT_FALSE(particles.fixedStep);
    EXPECT_EQ(triggers.requiredComponentsB,
              (std::vector<std::string>{ct::animation, ct::particleEmitters, ct::animationParticles}));
    EXPECT_TRUE(triggers.pausable);
    EXPECT_EQ(triggers.rate, 0);
}

TEST_F(particleSystemsTest, EveryEmitterStepsByTheLoopTime)
{
    Make({Named("a"), Named("b")}, {}, "");
    Loop(250'000'000);
    for (const auto& emitter : Bundle().emitters)
    {
        EXPECT_FLOAT_EQ(emitter.elapsed, 0.25f);
        EXPECT_EQ(emitter.liveCount, 1);
    }
    e.Get<transform>(ct::transform)->position = {7, 0, 0, 0};
    Loop(150'000'000);
    EXPECT_FLOAT_EQ(Bundle().emitters[1].elapsed, 0.4f);
    EXPECT_EQ(Bundle().emitters[1].liveCount, 1) << "off phase";
    Loop(150'000'000);
    EXPECT_EQ(Bundle().emitters[1].liveCount, 3);
    // Slot 0 was filled before the move. Slot 1 was filled in the third tick, after it, so its x
    // must be near 7; the bound of 6 leaves room for drift.
    EXPECT_GT(Bundle().emitters[1].instances[1].transform.position.x, 6.0f)
        << "spawned at the entity's position";

    isPaused = true;
    Loop(150'000'000);
    EXPECT_FLOAT_EQ(Bundle().emitters[1].elapsed, 0.55f) << "a paused step is 0";
}

TEST_F(particleSystemsTest, AListedFrameRestartsTheNamedEmittersOnEveryTick)
{
    Make({Named("dust", true), Named("smoke", true), Named("dust", true)}, {2, 4}, "dust");
    for (int i = 0; i < 3; ++i)
        Loop(20'000'000);
    for (const auto& emitter : Bundle().emitters)
        EXPECT_EQ(emitter.active, 0.0f) << "frame 0 is not listed";

    Anim().currentFrame = 2;
    Loop(20'000'000);
    EXPECT_EQ(Bundle().emitters[0].active, 1.0f);
    EXPECT_EQ(Bundle().emitters[1].active, 0.0f) << "another name";
    EXPECT_EQ(Bundle().emitters[2].active, 1.0f) << "every emitter of the name";
    EXPECT_EQ(Bundle().emitters[0].spawnAccumulator, 0.0f);

    // While the frame stays listed, each tick after the particle system sets the
    // accumulator back, so ticks shorter than the spawn period spawn nothing.
    Anim().playing = false;
    // A stopped and finished animation still restarts emitters while its frame is listed. The
    // twenty ticks add up to 1 s, far beyond the 0.25 s after which an untriggered emitter had its
    // first particle.
    Anim().finished = true;
    for (int i = 0; i < 20; ++i)
        Loop(50'000'000);
    EXPECT_EQ(Bundle().emitters[0].liveCount, 0);
    EXPECT_EQ(Bundle().emitters[0].elapsed, 0.0f);

    // Off the listed frames it runs on from the last restart.
    Anim().currentFrame = 3;
    for (int i = 0; i < 4; ++i)
        Loop(50'000'000);
    EXPECT_GT(Bundle().emitters[0].liveCount, 0);
    // Four ticks of 0.05 s, counted from the restart in the last tick on frame 2.
    EXPECT_FLOAT_EQ(Bundle().emitters[0].elapsed, 0.2f);
}

TEST_F(particleSystemsTest, NamesCompareAsZeroTerminatedTexts)
{
    // The length 8 is needed: without it the string would end at the zero and be plain "dust". The
    // second name, "dusty", shows that a shared beginning is not a match.
    Make({Named(std::string("dust\0old", 8), true), Named("dusty", true)}, {0}, "dust");
    Loop(10'000'000);
    EXPECT_EQ(Bundle().emitters[0].active, 1.0f) << "nothing after an embedded zero counts";
    EXPECT_EQ(Bundle().emitters[1].active, 0.0f);
}

TEST_F(particleSystemsTest, NothingListedOrNamedRestartsNothing)
{
    Make({Named("dust", true)}, {}, "dust");
    Loop(10'000'000);
    EXPECT_EQ(Bundle().emitters[0].active, 0.0f);
    // The first half had the right name but no frames; this one lists the current frame 0 under a
    // name no emitter has. The edited component is read without adding the entity again.
    e.Get<animationParticles>(ct::animationParticles)->framesList = {0};
    e.Get<animationParticles>(ct::animationParticles)->emitterName = "ash";
    Loop(10'000'000);
    EXPECT_EQ(Bundle().emitters[0].active, 0.0f);
}
