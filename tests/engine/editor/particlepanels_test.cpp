// The particle emitter and animation-particles panels, through scripted ImGui frames.
#include "engine/component/animationparticles/animationparticles.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/editor/animationparticlespanel.h"
#include "engine/editor/particleemitterpanel.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "tests/engine/editor/imguidriver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The emitter panels read the blend and sampler names from their factories.
template <typename Panel, typename Component>
struct panelUnderTest : imguitest::panelUnderTest<Panel, Component>
{
    // The base has already built the driver, but that draws no frame, so the names are in place
    // before the first Generate. The factories outlive a test, hence they are filled only when
    // empty.
    panelUnderTest()
    {
        if (blendStateFactory.hueBlendModeNames.empty())
            blendStateFactory.Init();
        if (samplerStateFactory.Entries().empty())
            samplerStateFactory.Init();
    }
};
using emitterPanel = panelUnderTest<particleEmitterPropertiesGenerator, particleEmitterBundle>;
using framesPanel = panelUnderTest<animationParticlesPropertiesGenerator, animationParticles>;
} // namespace

TEST(ParticleEmitterPanelTest, AnAddedEmitterHasTheEditorsDefaults)
{
    emitterPanel p;
    ASSERT_TRUE(p.ui.Click("Add Emitter"));
    ASSERT_EQ(p.c->emitters.size(), 1u);
    // The reference points into the vector, so no emitter may be added while it is in use.
    const particleEmitter& e = p.c->emitters[0];
    EXPECT_EQ(e.settings.emitterName, "default");
    EXPECT_EQ(e.settings.numberOfParticles, 100);
    EXPECT_EQ(e.settings.particlesPerSecond, 20);
    // The period is derived from the rate: 1 / 20 particles per second = 0.05 seconds.
    EXPECT_FLOAT_EQ(e.spawnPeriod, 0.05f);
    EXPECT_EQ(e.active, 1.0f);
    EXPECT_EQ(e.settings.totalLifetime, 0.0f);
    EXPECT_FLOAT_EQ(e.settings.totalParticleLifetime, 1.5f);
    EXPECT_FLOAT_EQ(e.settings.randomAngle, 0.23f);
    for (const vector4& color : {e.settings.intialColor, e.settings.finalColor})
        EXPECT_TRUE(color.x == 0 && color.y == 0 && color.z == 0 && color.w == 1);
    EXPECT_FALSE(e.settings.markedForDeletion);
    // Labels count from 1 while the vector counts from 0, so emitters[0] appears as Emitter1.
    EXPECT_TRUE(p.ui.Shows("Emitter1"));
    EXPECT_TRUE(p.Always(true)) << "every call counts as a change";
}

TEST(ParticleEmitterPanelTest, EachEmittersWidgetsEditOnlyThatEmitterAndReachTheFile)
{
    emitterPanel p;
    for (int i = 0; i < 2; ++i)
        p.c->emitters.emplace_back(NewEmitterSettings());
    ASSERT_TRUE(p.ui.Click("Emitter2"));
    // The 1 is the zero-based index pushed as an ID scope, and the 2 in the label is the same
    // emitter counted from one. Both parts must match for the item to be found.
    ASSERT_TRUE(p.ui.Type({1, "Particles per Second 2"}, "40"));
    ASSERT_TRUE(p.ui.Type({1, "Emitter Name 2"}, "sparks"));
    // A field of several numbers adds its own label and then the component's index to the path;
    // index 0 is x, as the check on offset.x confirms.
    ASSERT_TRUE(p.ui.Type({1, "Offset2", 0, ""}, "1.5"));
    EXPECT_EQ(p.c->emitters[1].settings.particlesPerSecond, 40);
    // Editing the rate must also renew the period: 1 / 40 = 0.025.
    EXPECT_FLOAT_EQ(p.c->emitters[1].spawnPeriod, 0.025f);
    EXPECT_EQ(p.c->emitters[1].settings.emitterName, "sparks");
    EXPECT_FLOAT_EQ(p.c->emitters[1].settings.offset.x, 1.5f);
    // The first emitter keeps its starting values, which shows that the edits did not leak through
    // a shared widget id.
    EXPECT_EQ(p.c->emitters[0].settings.particlesPerSecond, 20);
    EXPECT_EQ(p.c->emitters[0].settings.emitterName, "default");

    // Both renderer panels carry the same labels; each edits its own emitter's renderer.
    ASSERT_TRUE(p.ui.Click("Emitter1"));
    ASSERT_TRUE(p.ui.Click({1, "Emitter Renderer"}));
    // The scopes before the button's label tell the two renderers apart. One click takes the
    // second emitter from one shader to two and leaves the first with one.
    ASSERT_TRUE(p.ui.Click({1, "renderer panel", "Emitter Add"}));
    EXPECT_EQ(p.c->emitters[1].settings.particleRender.shaders.size(), 2u);
    EXPECT_EQ(p.c->emitters[0].settings.particleRender.shaders.size(), 1u);

    // The edits are checked again after a round trip through JSON, since a value can be right in
    // memory and still not be written.
    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_particleEmitters");
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(reloaded->emitters.size(), 2u);
    EXPECT_EQ(reloaded->emitters[1].settings.particlesPerSecond, 40);
    EXPECT_EQ(reloaded->emitters[1].settings.emitterName, "sparks");
    EXPECT_FLOAT_EQ(reloaded->emitters[1].settings.offset.x, 1.5f);
    EXPECT_EQ(reloaded->emitters[1].settings.particleRender.shaders.size(), 2u);
    EXPECT_FALSE(p.ui.Asserted());
}

TEST(ParticleEmitterPanelTest, RestartRearmsAndDeleteOnlyMarks)
{
    emitterPanel p;
    p.c->emitters.emplace_back(NewEmitterSettings());
    particleEmitter& e = p.c->emitters[0];
    // Each field gets a value that differs from the restarted state, so a field that Restart
    // forgets would fail its check below.
    e.active = 0.0f;
    e.elapsed = 3.0f;
    e.dutyTimer = 1.0f;
    e.spawnAccumulator = 0.5f;
    e.offPhase = true;
    ASSERT_TRUE(p.ui.Click("Emitter1"));
    ASSERT_TRUE(p.ui.Click({0, "Restart Emitter"}));
    EXPECT_EQ(e.active, 1.0f);
    EXPECT_EQ(e.elapsed, 0.0f);
    EXPECT_EQ(e.dutyTimer, 0.0f);
    EXPECT_EQ(e.spawnAccumulator, 0.0f);
    EXPECT_FALSE(e.offPhase);

    // Deleting only raises a flag: the emitter stays in the vector, so its index and the reference
    // above remain valid.
    ASSERT_TRUE(p.ui.Click({0, "DeleteEmitter"}));
    ASSERT_EQ(p.c->emitters.size(), 1u);
    EXPECT_TRUE(p.c->emitters[0].settings.markedForDeletion);
    EXPECT_TRUE(p.Always(true));
}

TEST(AnimationParticlesPanelTest, FramesAreEditedAddedAndCleanedOfNegatives)
{
    framesPanel p;
    // One frame with the header closed must not touch the list; the first entry appears only once
    // the header is open.
    p.ui.Frame();
    EXPECT_TRUE(p.c->framesList.empty()) << "closed header";
    ASSERT_TRUE(p.ui.Click("Animation Particles"));
    // An empty list is given a single frame 0 as soon as the open panel draws it.
    EXPECT_EQ(p.c->framesList, (std::vector<int32_t>{0}));

    // Written straight into the component to get a negative past the input field; the next draw
    // drops -1 and keeps the order of the others.
    p.c->framesList = {5, -1, 7};
    p.ui.Frame();
    EXPECT_EQ(p.c->framesList, (std::vector<int32_t>{5, 7}));

    // A negative is refused when it is added too: the click succeeds, but the list stays {5, 7}.
    ASSERT_TRUE(p.ui.Type("New frame", "-3"));
    ASSERT_TRUE(p.ui.Click("Add Frame"));
    EXPECT_EQ(p.c->framesList, (std::vector<int32_t>{5, 7}));
    ASSERT_TRUE(p.ui.Type("New frame", "12"));
    ASSERT_TRUE(p.ui.Click("Add Frame"));
    EXPECT_EQ(p.c->framesList, (std::vector<int32_t>{5, 7, 12}));
    // The index 1 selects the second entry of the list, so 7 becomes 9 and its neighbours stay.
    ASSERT_TRUE(p.ui.Type({"Animation Frames for Particle Effects", 1, ""}, "9"));
    EXPECT_EQ(p.c->framesList, (std::vector<int32_t>{5, 9, 12}));
    ASSERT_TRUE(p.ui.Type("Effect name", "sparks"));
    EXPECT_EQ(p.c->emitterName, "sparks");

    const auto reloaded = imguitest::SaveAndReload(p.c, "ct_animationParticles");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->framesList, (std::vector<int32_t>{5, 9, 12}));
    EXPECT_EQ(reloaded->emitterName, "sparks");
    // Unlike the emitter panel, this one answers false in every frame, even those in which the
    // list was edited.
    EXPECT_TRUE(p.Always(false));
    EXPECT_FALSE(p.ui.Asserted());
}
