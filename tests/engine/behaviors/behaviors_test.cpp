// What each behaviour's copy keeps: archetype instances, editor duplicates and undo
// snapshots are all made by Clone.
#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorAttractor.h"
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorCredits.h"
#include "engine/behaviors/behaviorMovablePlatform.h"
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorRepeller.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorTutorial_Image.h"
#include "engine/entity.h"

#include <gtest/gtest.h>

namespace
{
// Clones through the base interface and casts back to the concrete type. The cast gives null when
// Clone is missing an override and hands back some other type, so the first check also covers the
// dynamic type of the copy.
template <typename T> std::shared_ptr<T> CloneOf(const T& source)
{
    auto copy = std::dynamic_pointer_cast<T>(source.Clone());
    EXPECT_NE(copy, nullptr);
    // A Clone that returned the source itself would pass every later field comparison, so the two
    // addresses must differ.
    EXPECT_NE(copy.get(), &source);
    return copy;
}
} // namespace

// Each tuning field gets its own number, 1 to 7, so a copy that swaps two fields fails as surely
// as one that drops a field.
TEST(BehaviorClone, ThePlayerKeepsItsTuningDirectionAndPolarityAndStartsAfreshOtherwise)
{
    behaviorPlayer source;
    source.moveSpeed = 1;
    source.jumpSpeed = 2;
    source.inAirSpeed = 3;
    source.inAirDeceleration = 4;
    source.rateOfRatioIncrease = 5;
    source.rateOfAirRatioIncrease = 6;
    source.minimumGhostingSpeed = 7;
    source.moveDirection = {-1, 0, 0, 0};
    source.polarity = -1;
    // From here on the source gets state the copy must not take over: each value differs from the
    // one expected below, so a plain memberwise copy would fail the last four checks.
    source.alive = false;
    source.hasArmour = true;
    source.respawnPosition = {3, 4, 0, 0};
    source.collectiblesClaimed["Level1"] = {true};
    const auto copy = CloneOf(source);
    EXPECT_EQ(copy->moveSpeed, 1);
    EXPECT_EQ(copy->jumpSpeed, 2);
    EXPECT_EQ(copy->inAirSpeed, 3);
    EXPECT_EQ(copy->inAirDeceleration, 4);
    EXPECT_EQ(copy->rateOfRatioIncrease, 5);
    EXPECT_EQ(copy->rateOfAirRatioIncrease, 6);
    EXPECT_EQ(copy->minimumGhostingSpeed, 7);
    EXPECT_EQ(copy->moveDirection.x, -1);
    EXPECT_EQ(copy->polarity, -1);
    EXPECT_TRUE(copy->alive);
    EXPECT_FALSE(copy->hasArmour);
    EXPECT_EQ(copy->respawnPosition.x, 0);
    EXPECT_TRUE(copy->collectiblesClaimed.empty());
}

// Settings must carry over, while the running state (followPlayer, moveElapsed, a fade in
// progress) must fall back to its starting value. The source sets all of these so that a leak into
// the copy shows.
TEST(BehaviorClone, TheCameraKeepsItsSettingsAndItsFadesWriteItsOwnHue)
{
    behaviorCamera source;
    source.distRunning = 1;
    source.distFalling = {2, -2, 0, 0};
    source.yVelocityTrigger = 3;
    source.distanceIdle = 4;
    source.timeToGetToDistRunning = 5;
    source.timeToDistFalling = 6;
    source.timeToDistlIdle = 7;
    source.followPlayer = true;
    source.moveElapsed = 8;
    source.screenHue = {1, 1, 1, 1};
    source.fadeOut.running = true;
    const auto copy = CloneOf(source);
    EXPECT_EQ(copy->distRunning, 1);
    EXPECT_FALSE(copy->distFalling != vector4(2, -2, 0, 0));
    EXPECT_EQ(copy->yVelocityTrigger, 3);
    EXPECT_EQ(copy->distanceIdle, 4);
    EXPECT_EQ(copy->timeToGetToDistRunning, 5);
    EXPECT_EQ(copy->timeToDistFalling, 6);
    EXPECT_EQ(copy->timeToDistlIdle, 7);
    EXPECT_FALSE(copy->followPlayer);
    EXPECT_EQ(copy->moveElapsed, 0);
    EXPECT_FALSE(copy->fadeOut.running);
    // The fades write through a pointer. Copied member by member, it would still point at the
    // source's screenHue, so the copy would fade another camera and dangle once the source is
    // gone; each copy must aim its fades at its own hue.
    EXPECT_EQ(copy->fadeOut.target, &copy->screenHue);
    EXPECT_EQ(copy->fadeIn.target, &copy->screenHue);
    // Both fades meet at (1, 1, 1, 1): the fade out starts there and the fade in ends there.
    EXPECT_FALSE(copy->fadeOut.from != vector4(1, 1, 1, 1));
    EXPECT_FALSE(copy->fadeIn.to != vector4(1, 1, 1, 1));
}

TEST(BehaviorClone, TheOthersCopyEverythingExceptTheCreditsTimeline)
{
    // Only the address of this entity matters. The copies are expected to hold the same pointer,
    // not a duplicate of the entity, so it has to outlive all of them.
    entity someone;

    behaviorArm arm;
    arm.radius = 3;
    arm.force = 9;
    arm.posDisc = arm.negDisc = arm.player = &someone;
    arm.throwArmed = arm.posDiscStuck = arm.negDiscStuck = true;
    const auto armCopy = CloneOf(arm);
    EXPECT_EQ(armCopy->radius, 3);
    EXPECT_EQ(armCopy->force, 9);
    EXPECT_EQ(armCopy->posDisc, &someone);
    EXPECT_EQ(armCopy->player, &someone);
    EXPECT_TRUE(armCopy->throwArmed && armCopy->posDiscStuck && armCopy->negDiscStuck);

    behaviorMovablePlatform platform;
    platform.platformSpeed = 2;
    platform.isMovingRight = false;
    platform.movingPositive = true;
    platform.maxY = 5;
    const auto platformCopy = CloneOf(platform);
    EXPECT_EQ(platformCopy->platformSpeed, 2);
    EXPECT_FALSE(platformCopy->isMovingRight);
    EXPECT_TRUE(platformCopy->movingPositive);
    EXPECT_EQ(platformCopy->maxY, 5);

    // Two minutes and five seconds give a total of 2 * 60 + 5 = 125. timeLeft is then set to 1, so
    // a copy that restarted its clock from the total would be caught.
    behaviorTimer timer(2, 5, 7);
    timer.timeLeft = 1;
    const auto timerCopy = CloneOf(timer);
    EXPECT_EQ(timerCopy->min, 2u);
    EXPECT_EQ(timerCopy->totalTime, 125);
    EXPECT_EQ(timerCopy->timeLeft, 1);
    EXPECT_EQ(timerCopy->bonus, 7u);

    behaviorAttractor attractor;
    attractor.m_player = &someone;
    EXPECT_EQ(CloneOf(attractor)->m_player, &someone);
    behaviorRepeller repeller;
    repeller.m_player = &someone;
    EXPECT_EQ(CloneOf(repeller)->m_player, &someone);

    behaviorCheckpoint checkpoint;
    checkpoint.activated = true;
    EXPECT_TRUE(CloneOf(checkpoint)->activated);
    behaviorPickup pickup;
    pickup.pickupID = 4;
    EXPECT_EQ(CloneOf(pickup)->pickupID, 4);
    behaviorTutorial_Image tutorial("pad", "keys");
    tutorial.currentImage = 1;
    const auto tutorialCopy = CloneOf(tutorial);
    EXPECT_EQ(tutorialCopy->images[0], "pad");
    EXPECT_EQ(tutorialCopy->images[1], "keys");
    EXPECT_EQ(tutorialCopy->currentImage, 1);

    // The exception among these behaviours: the copy begins its timeline again. The countdown of
    // 0.5 must come back as 3, the started hold as false and the button pointer as null, so the
    // copy has no tie to the source's button.
    behaviorCredits credits;
    credits.buttonEntity = &someone;
    credits.countdown = 0.5f;
    credits.holdStarted = true;
    const auto creditsCopy = CloneOf(credits);
    EXPECT_EQ(creditsCopy->buttonEntity, nullptr);
    EXPECT_EQ(creditsCopy->countdown, 3.0f);
    EXPECT_FALSE(creditsCopy->holdStarted);
}
