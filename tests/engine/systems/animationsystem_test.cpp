/*
 * Steps an animation system over a sheet of ten cells and checks which cell the renderer's Texture
 * pass ends up showing. The fixture builds one entity, registers it in space 0 and advances it one
 * fixed step per tick; the shown cell is worked out from the pass's texture offset, so the tests
 * see what was written to the renderer and not just the animation's own counter. Pause state and
 * current space are globals, which the fixture sets before each of its tests. The last test calls
 * ShowAnimationFrame directly, without a system.
 */
#include "engine/component/animation/animation.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/systems/animationsystem.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <gtest/gtest.h>
#include <memory>

using animtest::TraceCapture;

namespace
{
// Ten cells of 16 x 16 in a row on a 160 x 16 sheet: cell i starts at x = 16 i.
std::vector<animationFrame> TenCells()
{
    std::vector<animationFrame> cells;
    for (int32_t i = 0; i < 10; ++i)
        cells.push_back({16 * i, 0, 16, 16});
    return cells;
}

class AnimationSystemTest : public ::testing::Test
{
protected:
    animationSystem system;
    std::unique_ptr<entity> e;
    TraceCapture trace;

    AnimationSystemTest()
    {
        // Both are globals that outlive a test. Space 0 is the one Make registers the entity in,
        // and the destructor lifts the pause again so that it cannot leak into later tests.
        currentSpace = 0;
        isPaused = false;
    }
    ~AnimationSystemTest() override { isPaused = false; }

    // An animated entity playing `start` of the set, with a Texture pass.
    animation& Make(const std::string& start, animationSet set, bool withTransform = true)
    {
        // This destroys the entity of an earlier call while the system was given only its raw
        // pointer, so a test that calls Make twice must clear the space in between.
        e = std::make_unique<entity>();
        e->SetComponent(ct::animation,
                        std::make_shared<animation>(start, TenCells(), 160, 16, "s", std::move(set)));
        auto r = std::make_shared<renderer>();
        r->AddShaderType(ShadingType::Texture);
        e->SetComponent(ct::renderer, r);
        if (withTransform)
            e->SetComponent(ct::transform, std::make_shared<transform>());
        system.AddEntity(e.get(), 0);
        return Anim();
    }

    animation& Anim() { return *e->Get<animation>(ct::animation); }
    textureShaderHandler& Texture()
    {
        // Both steps throw when the pass is absent or of another class, so a wrong set-up fails
        // here instead of giving a meaningless cell.
        return dynamic_cast<textureShaderHandler&>(
            *e->Get<renderer>(ct::renderer)->shaders.at(ShadingType::Texture));
    }
    // The cell the Texture pass shows, from its offset.
    int ShownCell() { return static_cast<int>(Texture().textureOffset.x * 10.0f + 0.5f); }

    void Tick() { system.UpdateEntities(); }

    // The ticks (from 1) after which the cell on show changed, and the cells shown then.
    void Run(int ticks, std::vector<int>& when, std::vector<int>& cells)
    {
        // Changes are counted from the cell on show at entry, so that first cell is not recorded,
        // and neither is a tick that shows the same cell again.
        int shown = ShownCell();
        for (int tick = 1; tick <= ticks; ++tick)
        {
            Tick();
            if (ShownCell() != shown)
            {
                shown = ShownCell();
                when.push_back(tick);
                cells.push_back(shown);
            }
        }
    }
};
} // namespace

TEST_F(AnimationSystemTest, ClockAndMembers)
{
    EXPECT_TRUE(system.requiredComponentsA.empty());
    EXPECT_EQ(system.requiredComponentsB,
              (std::vector<std::string>{ct::animation, ct::renderer, ct::transform}));
    EXPECT_EQ(system.rate, 60);
    EXPECT_TRUE(system.fixedStep);
    // A sixtieth of a second in whole nanoseconds, rounded down: 1000000000 / 60 = 16666666.
    EXPECT_EQ(system.stepNs, 16666666);
    EXPECT_FALSE(system.pausable);
    EXPECT_EQ(system.DeltaSeconds(), 0.016666666f);

    Make("", {}, false);
    EXPECT_FALSE(system.Accepts(*e)) << "an entity without a transform is not animated";
}

TEST_F(AnimationSystemTest, ALoopingRunChangesCellAtTheFixedStep)
{
    Make("loop", {{"loop", {0, 4, 1.0f, true}}});
    // The length is divided by last minus first, not by the number of cells: 1.0 / (4 - 0) = 0.25,
    // although the run has five cells.
    EXPECT_FLOAT_EQ(Anim().frameTimer, 0.25f);
    // An offset of 0.9 reads as cell 9, so finding cell 0 afterwards proves that set-up wrote the
    // offset.
    Texture().textureOffset = {0.9f, 0, 0, 0};
    system.InitSpace(0);
    EXPECT_EQ(ShownCell(), 0) << "set-up shows the first cell";
    EXPECT_FLOAT_EQ(Texture().textureScale.x, 0.1f);

    std::vector<int> when;
    std::vector<int> cells;
    Run(100, when, cells);
    // 15 steps of 0.016666666 fall just short of 0.25 in float arithmetic.
    EXPECT_EQ(when, (std::vector<int>{16, 31, 46, 61, 76, 91}));
    // The last cell is held as long as the others: cell 4 appears at tick 61 and the wrap to 0
    // comes at 76. Overshoot is carried into the next cell, which keeps the changes 15 ticks apart
    // after the first.
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 4, 0, 1}));
    EXPECT_TRUE(trace.reports.empty());
}

TEST_F(AnimationSystemTest, ShortCellsAdvanceOnePerTick)
{
    Make("fast", {{"fast", {0, 3, 0.01f, true}}});
    system.InitSpace(0);
    std::vector<int> when;
    std::vector<int> cells;
    Run(6, when, cells);
    // A step is about five times as long as a cell here (0.0167 against 0.0033), yet a tick moves
    // on by one cell and skips none.
    EXPECT_EQ(when, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    // Each tick takes a step and gives back a cell's 0.01 / 3: the timer only grows more negative.
    EXPECT_NEAR(Anim().frameTimer, 7 * (0.01f / 3) - 6 * 0.016666666f, 1e-6f);
}

TEST_F(AnimationSystemTest, PauseFreezesAndTheTimerGoesOn)
{
    Make("loop", {{"loop", {0, 4, 1.0f, true}}});
    for (int i = 0; i < 10; ++i)
        Tick();
    const float timer = Anim().frameTimer;
    isPaused = true;
    // The system is not pausable, so a pause reaches it as a step of zero length.
    EXPECT_EQ(system.DeltaSeconds(), 0.0f);
    for (int i = 0; i < 100; ++i)
        Tick();
    EXPECT_EQ(Anim().currentFrame, 0u);
    // Exact equality is right here, since taking away zero leaves a float unchanged.
    EXPECT_EQ(Anim().frameTimer, timer);
    isPaused = false;
    std::vector<int> when;
    std::vector<int> cells;
    Run(10, when, cells);
    // Ten ticks before the pause and six after it make the 16 that the first change needs.
    EXPECT_EQ(when, (std::vector<int>{6})) << "the 16th running tick, counted across the pause";
}

TEST_F(AnimationSystemTest, SetAnimationRestartsAtTheNextTick)
{
    Make("loop", {{"loop", {0, 4, 1.0f, true}}, {"other", {6, 9, 0.3f, false}}});
    system.InitSpace(0);
    for (int i = 0; i < 20; ++i)
        Tick();
    ASSERT_EQ(ShownCell(), 1);
    // The frame jumps to 6 and the timer to 0, so the next tick takes the timer below zero and
    // moves on to 7 before anything is shown. Cell 6 therefore never reaches the screen.
    Anim().SetAnimation("other");
    EXPECT_EQ(Anim().currentFrame, 6u);
    EXPECT_EQ(ShownCell(), 1) << "SetAnimation itself shows nothing";
    Tick();
    EXPECT_EQ(ShownCell(), 7) << "the timer of 0 runs out at once";
    EXPECT_FLOAT_EQ(Anim().frameTimer, -0.016666666f + 0.1f);

    // The run of 0.3 s over cells 6..9 then ends on 9, finished, and stays.
    for (int i = 0; i < 30; ++i)
        Tick();
    // Thirty ticks are half a second, more than the remaining cells need, so the run has certainly
    // ended by now.
    EXPECT_EQ(ShownCell(), 9);
    EXPECT_TRUE(Anim().finished);
    EXPECT_FALSE(Anim().playing);
    EXPECT_EQ(Anim().frameTimer, 0.0f);
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(ShownCell(), 9);
}

TEST_F(AnimationSystemTest, RunsOfOneCell)
{
    // First and last are equal, so last minus first is 0 and there is no cell time to count down;
    // the timer is expected to stay at 0.
    Make("still", {{"still", {3, 3, 1.0f, true}}, {"once", {5, 5, 1.0f, false}}});
    system.InitSpace(0);
    for (int i = 0; i < 3; ++i)
    {
        // Wiping the offset makes the check depend on this tick's write and not on an earlier one.
        Texture().textureOffset = {0, 0, 0, 0};
        Tick();
        EXPECT_EQ(ShownCell(), 3) << "the same cell is shown again at every tick";
        EXPECT_EQ(Anim().frameTimer, 0.0f);
    }
    Anim().SetAnimation("once");
    Tick();
    EXPECT_EQ(ShownCell(), 5);
    EXPECT_TRUE(Anim().finished);
}

TEST_F(AnimationSystemTest, AStartingRunTheSetLacksIsReportedOnce)
{
    Make("fly", {{"loop", {0, 4, 1.0f, true}}});
    // The report comes from building the animation, before the system has run, and it is the
    // single report still expected after 120 ticks.
    ASSERT_EQ(trace.Texts(), std::vector<std::string>{"Error creating the animation set for fly"});
    system.InitSpace(0);
    EXPECT_EQ(ShownCell(), 0);
    for (int i = 0; i < 120; ++i)
        Tick();
    EXPECT_EQ(trace.reports.size(), 1u) << "not reported again at every tick";
    EXPECT_EQ(Anim().currentFrame, 0u);
    EXPECT_TRUE(Anim().playing);
}

TEST_F(AnimationSystemTest, NoOrRemovedRunIsNotPlayed)
{
    const char* names[] = {"", "none"};
    for (const char* name : names)
    {
        Make("loop", {{"loop", {0, 4, 0.01f, true}}});
        // The name is replaced directly, after the animation was built with a valid run, so
        // construction has nothing to report.
        Anim().currentAnimation = name;
        // An offset of 0.5 reads as cell 5, outside the run 0..4, so still finding it means
        // nothing was written.
        Texture().textureOffset = {0.5f, 0, 0, 0};
        system.InitSpace(0);
        for (int i = 0; i < 5; ++i)
            Tick();
        EXPECT_EQ(Anim().currentFrame, 0u) << name;
        EXPECT_EQ(ShownCell(), 5) << name << ": nothing is shown";
        // The system must let go of this entity before the next Make destroys it.
        system.ClearSpace(0);
    }
    EXPECT_TRUE(trace.reports.empty());
}

TEST(ShowAnimationFrame, TheCellBecomesTextureCoordinatesOfTheTexturePassOnly)
{
    // Cell 1 starts at x = 64 on a 256 x 128 sheet, which gives an offset of 64 / 256 = 0.25 and a
    // scale of 64 / 256 = 0.25 by 64 / 128 = 0.5.
    animation a("run", {{0, 0, 64, 64}, {64, 0, 64, 64}}, 256, 128, "s", {{"run", {0, 1, 1.0f, true}}});
    a.currentFrame = 1;

    renderer r;
    r.AddShaderType(ShadingType::Texture);
    r.AddShaderType(ShadingType::TextureWarp);
    ShowAnimationFrame(a, r);
    auto& t = dynamic_cast<textureShaderHandler&>(*r.shaders.at(ShadingType::Texture));
    EXPECT_FLOAT_EQ(t.textureScale.x, 0.25f);
    EXPECT_FLOAT_EQ(t.textureScale.y, 0.5f);
    EXPECT_FLOAT_EQ(t.textureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(t.textureOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(t.textureOffset.w, 1.0f);
    auto& warp = dynamic_cast<textureShaderHandler&>(*r.shaders.at(ShadingType::TextureWarp));
    EXPECT_EQ(warp.textureOffset.x, 0.0f) << "a TextureWarp pass is not a sprite";
    EXPECT_EQ(warp.textureScale.x, 1.0f);

    // Without a Texture pass, or without frames, nothing happens.
    renderer colourOnly;
    // No expectation follows, because returning normally without a Texture pass is the whole
    // check.
    ShowAnimationFrame(a, colourOnly);
    animation empty;
    // With a run name set, the lack of frames is what has to stop the call.
    empty.currentAnimation = "x";
    t.textureOffset = {0.5f, 0.5f, 0, 0};
    ShowAnimationFrame(empty, r);
    EXPECT_EQ(t.textureOffset.x, 0.5f);
}
