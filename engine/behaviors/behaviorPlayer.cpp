/*
 * Turns key messages into running, jumping and polarity on the owner's rigid body, with animation
 * and sounds to match. The key handlers record the held direction and start jumps; BehaviorUpdate
 * turns that direction into velocity, or runs the death sequence while alive is false. Standing is
 * a handshake: each update ends by raising airborne, and a platform contact has to clear it before
 * the next update. Polarity works with a delay too: a setter raises polarityChanged, and the
 * following update passes the pole to the body and the magnet shader.
 */
#include "engine/behaviors/behaviorPlayer.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/component/animation/animation.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/parent/parent.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/entitylists.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/input/inputflags.h"
#include "engine/levelloader.h"
#include "engine/systemmanager.h"
#include "engine/systemmanagerlevels.h"
#include "engine/systems/soundsystem.h"
#include "engine/trace.h"

#include <algorithm>
#include <cmath>

bool debugGodMode = false;

namespace
{
const char* const cTraceCategory = "BehaviorPlayer";

// Windows virtual-key codes, as the key messages carry them.
constexpr int64_t vkControl = 17;
constexpr int64_t vkSpace = 32;
constexpr int64_t vkLeft = 37;
constexpr int64_t vkUp = 38;
constexpr int64_t vkRight = 39;
// Letter keys report their uppercase ASCII code whether or not Shift is down, so no lowercase
// variants are needed.
constexpr int64_t vkA = 'A';
constexpr int64_t vkD = 'D';
constexpr int64_t vkW = 'W';

bool IsJumpKey(int64_t key)
{
    return key == vkSpace || key == vkUp || key == vkW;
}

bool IsLeftKey(int64_t key)
{
    return key == vkLeft || key == vkA;
}

bool IsRightKey(int64_t key)
{
    return key == vkRight || key == vkD;
}

// Exact float comparison works because the key handlers store exactly -1, 0 or 1 in x.
bool SameDirection(const vector4& a, float x)
{
    return a.x == x && a.y == 0.0f && a.z == 0.0f;
}

// The limit must not be negative: std::clamp is undefined when its lower bound exceeds the upper
// one. Clamp(-7, 5.5) gives -5.5.
float Clamp(float v, float limit)
{
    return std::clamp(v, -limit, limit);
}

void ChangeLevel(const std::string& name)
{
    if (auto* manager = systemManager::Instance())
        manager->ChangeLevel(name);
}

// The story levels in order; Ctrl+7 moves one on.
std::string NextStoryLevel(const std::string& screen)
{
    if (screen == "New_Vexo_Level1")
        return "New_Vexo_Level2";
    if (screen == "New_Vexo_Level2")
        return "New_Vexo_Level3";
    if (screen == "New_Vexo_Level3")
        return "Vexo_EndGameLvl";
    // Any other screen, the last story level included, gives an empty name, which the caller takes
    // as "stay here".
    return {};
}

} // namespace

void behaviorPlayer::Init()
{
    if (!owner)
        return;
    // Until a checkpoint is touched the player comes back where it started, not at the
    // origin, which may lie inside the level's geometry.
    if (auto* t = owner->Get<transform>(ct::transform))
        respawnPosition = t->position;

    // Keyed by the level itself, not the screen in front: a level set up while the game
    // is paused still gets its own entry.
    std::vector<entity*> collectibles = FindEntitiesByArchetype("collectible", 0);
    // emplace leaves an existing entry alone, so flags already claimed under this level name are
    // not cleared.
    collectiblesClaimed.emplace(Levels().CurrentLevel(), std::vector<bool>(collectibles.size(), false));
    for (entity* icon : FindEntitiesByArchetype("collectible_HUD", 0))
        collectibleIcons.push_back(icon);

    // Collectibles and icons are paired by rank in name order, so both lists need the same
    // ordering. It is byte order: a name ending in "10" sorts before one ending in "2", which does
    // no harm as long as both sets are numbered alike.
    const auto byName = [](const entity* a, const entity* b) { return CompareByInstanceName(*a, *b); };
    std::stable_sort(collectibleIcons.begin(), collectibleIcons.end(), byName);
    std::stable_sort(collectibles.begin(), collectibles.end(), byName);
    // With unequal counts the surplus collectibles or icons stay unlinked.
    const size_t pairs = std::min(collectibles.size(), collectibleIcons.size());
    for (size_t i = 0; i < pairs; ++i)
        if (auto* link = collectibles[i]->Get<parent>(ct::parent))
        {
            // ResolveCollectible follows this link to move a collected item onto its HUD icon.
            link->parentEntity = collectibleIcons[i];
            link->parentName = collectibleIcons[i]->name;
        }
}

// Movement runs before the polarity choice, so a pole chosen here reaches the body and the shader
// on the next update. The jump animation comes after movement and reads the velocity as it then
// stands.
void behaviorPlayer::BehaviorUpdate(float dt)
{
    if (!owner)
        return;
    rigidBody* body = behaviorparts::Body(*owner);
    if (auto* emitters = owner->Get<particleEmitterBundle>(ct::particleEmitters); emitters && body)
    {
        const vector4& v = body->velocity;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
        if (speed >= minimumGhostingSpeed)
            emitters->RestartEmitters("ghosting");
        else
            emitters->StopEmitters("ghosting");
    }

    if (alive)
    {
        UpdateMotionAndPolarity(dt);
        // With both poles held no branch matches and the present polarity stays. Each branch
        // compares with the present value first, so the setters and their sounds run on a change
        // and not on every update.
        if (positiveHeld && !negativeHeld)
        {
            if (polarity != 1)
                SetPositivePolarity();
        }
        else if (!positiveHeld && negativeHeld)
        {
            // Without armour the negative request is ignored and the present polarity is kept,
            // even if that is still positive.
            if (polarity != -1 && hasArmour)
                SetNegativePolarity();
        }
        else if (!positiveHeld && !negativeHeld)
        {
            if (polarity != 0)
                SetNeutralPolarity();
        }
        if (airborne)
        {
            // Time since the character last stood on a platform; ResolvePlatform puts it back to
            // zero. OnKeyDown compares it with coyoteTime to allow a jump just after leaving an
            // edge.
            airTime += dt;
            UpdateJumpAnimation();
        }
    }
    else
        UpdateDeathSequence(dt);

    // Assume the character is in the air until a platform contact says otherwise. Without this,
    // walking off an edge would leave it grounded, since nothing reports the end of a contact.
    airborne = true;
}

void behaviorPlayer::UpdateMotionAndPolarity(float dt)
{
    UpdateMovement(dt);
    if (!polarityChanged)
        return;
    if (rigidBody* body = behaviorparts::Body(*owner))
        body->magneticPole = polarity;
    auto* magnet = behaviorparts::Handler<MagStrVectorfieldShaderHandler>(*owner, ShadingType::MagnetEffect);
    if (magnet)
        magnet->magneticPole = polarity;
    else
        Trace(0, "Player missing magnetShader!", cTraceCategory);
    // Cleared even when the shader is missing, so the trace appears once per change instead of on
    // every update.
    polarityChanged = false;
}

// Sets horizontal velocity from the held direction. On the ground speed ramps up with groundRatio;
// in the air airRatio steers, or the present speed is changed step by step. With no direction held
// the velocity is not written at all.
void behaviorPlayer::UpdateMovement(float dt)
{
    rigidBody* body = behaviorparts::Body(*owner);
    auto* anim = owner->Get<animation>(ct::animation);

    // Facing: the sprite looks the held way, and each turn restarts the air steering.
    if (auto* texture = behaviorparts::Texture(*owner))
    {
        if (moveDirection.x < 0.0f)
        {
            if (!texture->texFlip.horizontal)
                airRatio = 0.0f;
            // Flipped means facing left, so the unflipped sprite looks right.
            texture->texFlip.horizontal = true;
        }
        else if (moveDirection.x > 0.0f)
        {
            if (texture->texFlip.horizontal)
                airRatio = 0.0f;
            texture->texFlip.horizontal = false;
        }
    }

    // Standing without a held direction: the next run and the next air steering both start from
    // zero. The landing animation is allowed to finish before Idle replaces it.
    if (SameDirection(moveDirection, 0.0f) && !airborne)
    {
        if (anim && anim->currentAnimation == "Landing" && anim->finished)
            anim->SetAnimation("Idle");
        groundRatio = 0.0f;
        airRatio = 0.0f;
    }

    if (moveDirection.x != 0.0f)
    {
        const float u = body ? body->velocity.x : 0.0f;
        float v = u;
        if (!airborne)
        {
            // The ratio grows for as long as the key is held, and the speed follows it. At a rate
            // of 2 and a moveSpeed of 5.5, 0.25 seconds give 0.5 and a speed of 2.75. The ratio
            // itself may pass 1; the clamp below holds the speed at moveSpeed.
            groundRatio += dt * rateOfRatioIncrease;
            v = groundRatio * moveDirection.x * moveSpeed;
            if (v > moveSpeed || v < -moveSpeed)
            {
                v = Clamp(v, moveSpeed);
                // A jump from a full-speed run thus starts with full air steering. From a low
                // ratio, the first air update below moveSpeed would cut the speed sharply.
                airRatio = 1.0f;
            }
            if (anim && anim->currentAnimation != "Run")
                anim->SetAnimation("Run");
        }
        else
        {
            // The speed change for this update: 7 per second over 0.02 seconds is 0.14, so a speed
            // of 3 against the held direction drops to 2.86.
            const float d = dt * inAirDeceleration;
            // From a standstill the held direction counts as the direction of motion,
            // so a key pressed in the air steers that way at once.
            const bool sameSign = u == 0.0f || (u > 0.0f) == (moveDirection.x > 0.0f);
            if (!sameSign)
                v = Clamp(u > 0.0f ? u - d : u + d, moveSpeed);
            else if (std::fabs(u) < moveSpeed)
            {
                // The speed is computed from the ratio, not added to the present speed. A ratio of
                // 0.5 with dt 0.1 and a rate of 2 becomes 0.7, which at a moveSpeed of 5.5 gives
                // 3.85.
                airRatio = std::clamp(airRatio + dt * rateOfAirRatioIncrease, -1.0f, 1.0f);
                if (body)
                    body->velocity.x = Clamp(moveDirection.x * airRatio * moveSpeed, moveSpeed);
                return; // steering up to speed leaves the landing countdown alone
            }
            else
                v = Clamp(u > 0.0f ? u + d : u - d, moveSpeed);
        }
        if (body)
            body->velocity.x = v;
    }

    // Below zero, the next platform contact counts as a landing after a real fall; see
    // ResolvePlatform. The countdown stands still while the character is grounded.
    if (airborne)
        landingCountdown -= dt;
}

// Picks the jump phase from vertical speed alone, so falling off an edge shows the fall without a
// jump before it.
void behaviorPlayer::UpdateJumpAnimation()
{
    auto* anim = owner->Get<animation>(ct::animation);
    rigidBody* body = behaviorparts::Body(*owner);
    if (!anim || !body)
        return;
    const double vy = body->velocity.y;
    // Returns true only when the animation really changed. This keeps a running animation from
    // being restarted on each update and lets the caller act once on entering a phase.
    const auto setOnce = [anim](const char* name)
    {
        if (anim->currentAnimation == name)
            return false;
        anim->SetAnimation(name);
        return true;
    };
    // A narrow band around zero counts as the top of the jump: 0.01 is the peak, 0.5 is still
    // rising and -0.5 is falling.
    if (vy >= -0.013 && vy <= 0.013)
        setOnce("Peak Jump");
    else if (vy < -0.013)
        setOnce("Fall Jump");
    else if (setOnce("Begin Jump"))
        if (auto* s = owner->Get<sound>(ct::sound))
            s->SetPlaying("event:/sfx/player/jump_landing", false);
}

bool behaviorPlayer::ReceiveMessages()
{
    return DrainMailbox(
        [this](const message& m)
        {
            // Presses are dropped while dead, but releases still count. Otherwise a key let go
            // during the death sequence would stay held after the respawn.
            if (m.type == messageType::KeyDown && alive)
                OnKeyDown(static_cast<const messageKeyDown&>(m).keyCode);
            else if (m.type == messageType::KeyUp)
                OnKeyUp(static_cast<const messageKeyUp&>(m).keyCode);
        });
}

void behaviorPlayer::OnKeyDown(int64_t key)
{
    if (IsJumpKey(key))
    {
        // jumpHeld blocks the repeated key-down messages of a held key, so each jump needs a new
        // press. canJump blocks a second jump until a platform is stood on again.
        if ((!airborne || godMode || airTime <= coyoteTime) && !jumpHeld && canJump)
        {
            BeginJump();
            jumpHeld = true;
        }
    }
    else if (IsLeftKey(key))
        moveDirection = {-1, 0, 0, 0};
    else if (IsRightKey(key))
        moveDirection = {1, 0, 0, 0};
    else if (key == vkControl)
        debugKeysEnabled = true;
    else if (key >= '4' && key <= '9' && debugKeysEnabled)
        OnDebugKey(key);
}

void behaviorPlayer::OnDebugKey(int64_t key)
{
    // The digit row reports ASCII digits as key codes; the numeric keypad uses other codes and
    // does not get here.
    switch (key)
    {
    case '4':
        ChangeLevel("Credits_EndGame");
        break;
    case '5':
        ChangeLevel("Vexo_EndGameLvl");
        break;
    case '6':
        if (auto* manager = systemManager::Instance())
            if (auto* s = dynamic_cast<soundSystem*>(manager->GetSystem("soundSystem")))
                s->SetMusicVolume(0.0f);
        break;
    case '7':
        if (const std::string next = NextStoryLevel(CurrentScreenName()); !next.empty())
            ChangeLevel(next);
        break;
    case '8':
        Die();
        break;
    case '9':
        godMode = !godMode;
        // Two flags flip together: godMode governs this player's jumps and death, while the global
        // one is read by the level timer.
        debugGodMode = !debugGodMode;
        break;
    default:
        break;
    }
}

// A release clears the direction only if that direction is still in force. Hold left, press right,
// then let go of left: x is already 1, so the character keeps running right.
void behaviorPlayer::OnKeyUp(int64_t key)
{
    auto* anim = owner->Get<animation>(ct::animation);
    if (IsLeftKey(key) && SameDirection(moveDirection, -1.0f))
    {
        moveDirection = {0, 0, 0, 0};
        if (alive && anim && anim->currentAnimation != "Idle" && !airborne)
            anim->SetAnimation("Idle");
    }
    else if (IsRightKey(key) && SameDirection(moveDirection, 1.0f))
    {
        moveDirection = {0, 0, 0, 0};
        // Also in the air: the next update puts the jump phase back.
        if (alive && anim && anim->currentAnimation != "Idle")
            anim->SetAnimation("Idle");
    }
    else if (IsJumpKey(key))
        jumpHeld = false;
    else if (key == vkControl)
        debugKeysEnabled = false;
}

void behaviorPlayer::BeginJump()
{
    // The main menu level has no jumping, although the key press itself is still recorded as held.
    if (Levels().CurrentLevel() == "MainMenuWS")
        return;
    airborne = true;
    // This also closes the coyote window. airTime is not reset by a jump, so shortly after
    // take-off it is still within coyoteTime, and a second press would jump again in mid-air.
    if (!godMode)
        canJump = false;
    // The speed is set, not added, so a late jump off an edge rises as fast as one from the
    // ground.
    if (rigidBody* body = behaviorparts::Body(*owner))
        body->velocity.y = jumpSpeed;
    if (auto* anim = owner->Get<animation>(ct::animation))
        anim->SetAnimation("Begin Jump");
    if (auto* s = owner->Get<sound>(ct::sound))
    {
        s->SetPlaying("event:/sfx/player/jump", true);
        s->SetPlaying("event:/sfx/player/jump_landing", false);
    }
}

// Gives the visible and audible landing only; the caller resets airTime and canJump. Each of the
// jump and landing sounds switches the other off, so both can be started again next time.
void behaviorPlayer::Land()
{
    airborne = false;
    if (!owner)
        return;
    if (auto* anim = owner->Get<animation>(ct::animation))
        anim->SetAnimation("Landing");
    if (auto* s = owner->Get<sound>(ct::sound))
    {
        s->SetPlaying("event:/sfx/player/jump_landing", true);
        s->SetPlaying("event:/sfx/player/jump", false);
    }
}

void behaviorPlayer::SetPositivePolarity()
{
    if (auto* s = owner->Get<sound>(ct::sound))
        s->SetPlaying("event:/sfx/player/positive_armor", true);
    SetPolarity(1);
}

void behaviorPlayer::SetNegativePolarity()
{
    if (auto* s = owner->Get<sound>(ct::sound))
        s->SetPlaying("event:/sfx/player/negative_armor", true);
    SetPolarity(-1);
}

// The death sequence also calls this on every update, so it has to stay harmless when repeated.
void behaviorPlayer::SetNeutralPolarity()
{
    if (auto* s = owner->Get<sound>(ct::sound))
    {
        s->SetPlaying("event:/sfx/misc/positive_armor", false);
        s->SetPlaying("event:/sfx/misc/negative_armor", false);
        // The events the other two setters start: left wanted, they would never play again.
        s->SetPlaying("event:/sfx/player/positive_armor", false);
        s->SetPlaying("event:/sfx/player/negative_armor", false);
    }
    SetPolarity(0);
}

// The one place where polarity and its change flag are set together. Writing polarity alone would
// leave the body and the magnet shader on the old pole.
void behaviorPlayer::SetPolarity(int32_t value)
{
    polarityChanged = true;
    polarity = value;
    ChangePolarity(value);
}

bool behaviorPlayer::CompareByInstanceName(const entity& a, const entity& b)
{
    return a.name < b.name; // std::string compares as unsigned bytes, the shorter first
}

// Fields are copied one by one because the claimed flags, icon pointers and respawn position
// belong to one level's setup. The copy gets its own when Init runs on it.
std::shared_ptr<behavior> behaviorPlayer::Clone() const
{
    auto copy = std::make_shared<behaviorPlayer>();
    copy->minimumGhostingSpeed = minimumGhostingSpeed;
    copy->moveSpeed = moveSpeed;
    copy->jumpSpeed = jumpSpeed;
    copy->inAirSpeed = inAirSpeed;
    copy->inAirDeceleration = inAirDeceleration;
    copy->rateOfRatioIncrease = rateOfRatioIncrease;
    copy->rateOfAirRatioIncrease = rateOfAirRatioIncrease;
    copy->moveDirection = moveDirection;
    copy->polarity = polarity;
    return copy;
}

// The pointer carries no ownership and depends on the bundle keeping the behaviour, so use it at
// once and do not store it.
behaviorPlayer* behaviorPlayer::Of(entity& e)
{
    auto* bundle = e.Get<behaviorBundle>(ct::behaviorBundle);
    return bundle ? dynamic_cast<behaviorPlayer*>(bundle->GetBehavior(bt_player).get()) : nullptr;
}
