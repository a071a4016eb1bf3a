#pragma once
// "bt_player": the player character's running, jumping and polarity, its animation,
// sounds and ghosting trail, the collectibles of each level, and its death and respawn.
// The six player collision responses below are what the collision tables answer player
// contacts with.
#include "engine/behaviors/behavior.h"
#include "math/vector4.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class behaviorPlayer : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    bool ReceiveMessages() override;
    // The seven tuning values, the held direction and the polarity; everything else
    // starts afresh.
    std::shared_ptr<behavior> Clone() const override;

    // The player behaviour of an entity's bundle, or null.
    static behaviorPlayer* Of(entity& e);

    // What each player response does once the roles are known.
    static void ResolveCheckpoint(entity& checkpoint, entity& player);
    static void ResolvePlatform(entity& platform, entity& player);
    static void ResolveSpikes(entity& spikes, entity& player);
    static void ResolveLevelTrigger(entity& trigger, entity& player);
    static void ResolveCollectible(entity& collectible, entity& player);
    static void ResolveArmour(entity& armour, entity& player);

    // The steps of an update and of the key messages.
    void UpdateMotionAndPolarity(float dt);
    void UpdateMovement(float dt);
    void UpdateJumpAnimation();
    void OnKeyDown(int64_t key);
    void OnKeyUp(int64_t key);
    void BeginJump();
    // A landing with its animation and sound.
    void Land();
    // Starts the death sequence (not in god mode); the updates run it until the respawn.
    void Die();
    void UpdateDeathSequence(float dt);
    void SetPositivePolarity();
    void SetNegativePolarity();
    void SetNeutralPolarity();
    // Instance names byte by byte, the shorter first on a common prefix.
    static bool CompareByInstanceName(const entity& a, const entity& b);

    float minimumGhostingSpeed = 5.0f;
    vector4 moveDirection{0, 0, 0, 0};
    bool polarityChanged = false;
    int32_t polarity = 0;
    bool alive = true;
    bool airborne = false;
    float landingDelay = 0.5f;
    float landingCountdown = 0.5f;
    float deathFadeDuration = 2.0f;
    float deathFadeTimer = 2.0f;
    float respawnDelay = 2.0f;
    float respawnDelayTimer = 2.0f;
    float fadeInDuration = 2.0f;
    float fadeInTimer = 2.0f;
    bool godMode = false;
    vector4 respawnPosition{0, 0, 0, 0};
    // Per screen name, one flag per collectible of that level, by pickup number.
    std::map<std::string, std::vector<bool>> collectiblesClaimed;
    // The level's HUD icons; not owned.
    std::vector<entity*> collectibleIcons;
    bool debugKeysEnabled = false;
    bool hasArmour = false;
    float moveSpeed = 5.5f;
    float jumpSpeed = 5.5f;
    float inAirSpeed = 4.0f;
    float inAirDeceleration = 7.0f;
    float rateOfRatioIncrease = 2.0f;
    float rateOfAirRatioIncrease = 2.0f;
    float groundRatio = 0.0f;
    float airRatio = 0.0f;
    bool jumpHeld = false;
    float coyoteTime = 0.25f;
    float airTime = 0.0f;
    bool canJump = true;
    bool cameraEffectStarted = false;

private:
    void OnDebugKey(int64_t key);
    void SetPolarity(int32_t value);
};

// Toggled with the player's god mode: while set the level timer never ends the level.
extern bool debugGodMode;

// The player collision responses: each takes the first entity as the player when its
// archetype is exactly "player", the second otherwise.
void PlayerResolveCheckpoint(entity& a, entity& b);
void PlayerResolvePlatform(entity& a, entity& b);
void PlayerResolveSpikes(entity& a, entity& b);
void PlayerResolveLevelTrigger(entity& a, entity& b);
void AddCollectible(entity& a, entity& b);
void PlayerResolveArmour(entity& a, entity& b);
