// Frame-triggered effects: the event is wanted from a listed frame and unwanted from eight
// frames after one, the stop test coming second.
#include "engine/component/animation/animation.h"
#include "engine/component/animationsfx/animationsfx.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/systems/animationsfxsystem.h"

#include <gtest/gtest.h>

namespace
{
// The same key goes into the sound component, the effect and the checks, because the event is
// looked up by this exact text.
const char* const step = "event:/sfx/player/footstep";

class FrameEffects : public ::testing::Test
{
protected:
    animationSfxSystem system;
    entity e;
    std::shared_ptr<animation> shown = std::make_shared<animation>();
    std::shared_ptr<sound> s = std::make_shared<sound>();
    std::shared_ptr<animationSfx> sfx = std::make_shared<animationSfx>();

    void SetUp() override
    {
        s->AddEvent(step, false);
        sfx->soundEffectName = step;
        e.SetComponent(ct::animation, shown);
        e.SetComponent(ct::sound, s);
        e.SetComponent(ct::animationSfx, sfx);
        system.AddEntity(&e, 0);
    }
    // One step of the system on the given frame; the wanted state after it.
    bool On(uint32_t frame)
    {
        // The frame is written by hand, so the tests choose the sequence without an animation
        // system advancing it.
        shown->currentFrame = frame;
        system.Update();
        system.UpdateEntities();
        system.PostUpdate();
        // The state carries over from one call to the next, so a frame that neither starts nor
        // stops the event reports what the frame before it left.
        return s->IsPlaying(step);
    }
};

TEST_F(FrameEffects, WantedFromAListedFrameUnwantedEightFramesOn)
{
    const struct
    {
        const char* name;
        std::vector<int32_t> frames;
        std::vector<uint32_t> cells;
        std::vector<bool> wanted;
    } rows[] = {
        {"[3] through 0..12", {3}, {0, 1, 2, 3, 4, 10, 11, 12}, {false, false, false, true, true, true, false, false}},
        {"[3, 11]: on 11 wanted, then unwanted", {3, 11}, {3, 11, 12, 19}, {true, false, false, false}},
        {"the same frame for many steps", {3}, {3, 3, 3, 11, 11}, {true, true, true, false, false}},
        {"a loop that never reaches f + 8 keeps it wanted", {10}, {10, 12, 14, 16, 10, 12}, {true, true, true, true, true, true}},
        {"run cells 10..27 with [10, 19]", {10, 19}, {10, 15, 18, 19, 22, 27, 10}, {true, true, false, true, true, false, true}},
        {"order and repeats do not matter", {11, 3, 3}, {3, 11}, {true, false}},
        {"the first frames: nothing eight before them", {0, 3}, {0, 3, 8}, {true, true, false}},
        {"eight before cell 0 is -8, not a wrapped unsigned", {-8, 0}, {0}, {false}},
    };
    // With [10, 19], cell 18 stops the event because 18 - 8 = 10 is listed, 19 starts it again and
    // 27 stops it because of 19. With [3, 11], cell 11 is both a start and a stop (11 - 8 = 3),
    // and the stop wins.
    for (const auto& r : rows)
    {
        sfx->framesList = r.frames;
        // The sound component is shared by the rows, and the looping row ends with the event still
        // wanted, so each row has to start from a known state.
        s->SetPlaying(step, false);
        for (size_t i = 0; i < r.cells.size(); ++i)
            EXPECT_EQ(On(r.cells[i]), r.wanted[i]) << r.name << ", frame " << r.cells[i];
    }
}

TEST_F(FrameEffects, NothingChangesWithoutFramesWithoutTheEventOrWithoutAnAnimation)
{
    // Starting from wanted exposes an unexpected stop, and the later start from unwanted exposes
    // an unexpected start.
    s->SetPlaying(step, true);
    for (uint32_t f : {0u, 3u, 8u, 11u})
        EXPECT_TRUE(On(f)) << "an empty list, frame " << f;
    s->SetPlaying(step, false);
    EXPECT_FALSE(On(3));

    sfx->framesList = {3};
    sfx->soundEffectName = "event:/not/on/this/entity";
    EXPECT_FALSE(On(3));
    // Asking for an event the entity lacks must not add an entry for it.
    EXPECT_EQ(s->events.size(), 1u);

    // "ct_animation" still held as plain JSON (no animation class behind it): no frame.
    sfx->soundEffectName = step;
    // The key is present but holds another class, so a presence check alone would not be enough
    // here.
    e.SetComponent(ct::animation, std::make_shared<animationSfx>());
    EXPECT_FALSE(On(3));
}

TEST(FrameEffectsClock, RunsAtSixtyHertzAndStandsStillWhilePaused)
{
    const animationSfxSystem system;
    EXPECT_EQ(system.requiredComponentsB,
              (std::vector<std::string>{ct::animation, ct::sound, ct::animationSfx}));
    EXPECT_EQ(system.rate, 60);
    EXPECT_TRUE(system.fixedStep);
    EXPECT_TRUE(system.pausable);
}

} // namespace
