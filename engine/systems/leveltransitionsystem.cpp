/*
 * Carries a level's results over to the screen loaded after it, and keeps the options menu's
 * volume figures current. UnloadSpace copies the times and the claimed collectibles into members
 * while the timer and player entities still exist; InitSpace then looks up display entities by
 * name in the new space and fills them from those members. The unload must therefore come before
 * the init. A space without a timer or player leaves the earlier values in place. The volume
 * display is separate: UpdateEntity refreshes it from the sound system.
 */
#include "engine/systems/leveltransitionsystem.h"

#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/text.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/systems/soundsystem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace
{
// How a collectible that was not found shows on the summary.
constexpr float faintAlpha = 61.0f / 255.0f;

renderer* RendererOf(const entity* e)
{
    return e ? e->Get<renderer>(ct::renderer) : nullptr;
}

shaderHandler* HandlerOf(const renderer& r, ShadingType type)
{
    const auto it = r.shaders.find(type);
    return it == r.shaders.end() ? nullptr : it->second.get();
}

text* TextOf(const entity* e)
{
    const renderer* r = RendererOf(e);
    return r ? dynamic_cast<text*>(HandlerOf(*r, ShadingType::Text)) : nullptr;
}

std::string TwoDigits(int32_t n)
{
    // 7 becomes "07" and 75 stays "75"; a count of 100 or more keeps all its digits.
    std::string digits = n < 10 ? "0" : "";
    digits += std::to_string(n);
    return digits;
}

// The behaviour of the type in the entity's bundle, or null.
template <typename T> T* BehaviorOf(const entity* e, int32_t type)
{
    const auto* bundle = e ? e->Get<behaviorBundle>(ct::behaviorBundle) : nullptr;
    return bundle ? dynamic_cast<T*>(bundle->GetBehavior(type).get()) : nullptr;
}

// Whole seconds, truncated toward zero. Checkpoint bonuses can leave more time than the
// level allowed; that counts as no time taken rather than a negative one. Values beyond
// any clock (a malformed timer) are held at the largest count.
int32_t WholeSeconds(double seconds)
{
    // Written as a negated comparison so that NaN also gives 0; a plain test for zero or less
    // would let it through to the cast.
    if (!(seconds > 0.0))
        return 0;
    const double most = std::numeric_limits<int32_t>::max();
    // Converting a double beyond the range of int32_t is undefined, so the limit is checked before
    // the cast.
    return seconds >= most ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(seconds);
}

// The last member of each wanted name, among `members` (the scan stops once all are seen).
template <size_t N>
std::array<entity*, N> FindByNames(const std::vector<entity*>& members,
                                   const std::array<const char*, N>& names, bool stopWhenAllSeen)
{
    // Slots start as null and stay so for names that are not met, so callers must check each one.
    // Results keep the order of the names.
    std::array<entity*, N> found{};
    for (entity* e : members)
    {
        for (size_t i = 0; i < N; ++i)
            if (e->name == names[i])
                found[i] = e;
        if (stopWhenAllSeen && std::all_of(found.begin(), found.end(), [](entity* f) { return f; }))
            break;
    }
    return found;
}
} // namespace

levelTransitionSystem::levelTransitionSystem()
{
    acceptAll = true;
    // Keeps the system running during a pause, when UpdateEntity takes the screen name from the
    // overlay.
    pausable = false;
}

void levelTransitionSystem::UnloadSpace(int space)
{
    if (space < 0 || space >= spaceCount)
        return;
    const entity* timer = nullptr;
    const entity* player = nullptr;
    for (const entity* e : membersBySpace[space])
    {
        if (e->archetype == "timer")
            timer = e;
        else if (e->archetype == "player")
            player = e;
        if (timer && player)
            break;
    }

    if (const auto* t = BehaviorOf<behaviorTimer>(timer, bt_timer))
    {
        // The difference in float, as the timer counts.
        const int32_t elapsed = WholeSeconds(t->totalTime - t->timeLeft);
        const int32_t total = WholeSeconds(t->totalTime);
        // With 180 s allowed and 52.5 s left, 127.5 is cut to 127 and split into 2 minutes and 7
        // seconds, which InitSpace shows as "02:07 / 03:00".
        elapsedMinutes = elapsed / 60;
        elapsedSeconds = elapsed % 60;
        totalMinutes = total / 60;
        totalSeconds = total % 60;
    }
    if (const auto* p = BehaviorOf<behaviorPlayer>(player, bt_player))
        claimedCollectibles = p->collectiblesClaimed;
}

void levelTransitionSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& /*b*/)
{
    const LvlMngr& levels = LvlMngr::GetInstance();
    const std::string& screen = isPaused ? levels.currentOverlay : levels.currentLevel;
    // The second test catches an options overlay even when the game is not paused.
    if (screen == "OptionsMenu" || levels.currentOverlay == "OptionsMenu")
        RefreshVolumeDisplay();
}

void levelTransitionSystem::InitSpace(int space)
{
    if (space < 0 || space >= spaceCount)
        return;
    const auto found = FindByNames<4>(membersBySpace[space],
                                      {"TimeText", "collectible1", "collectible2", "collectible3"}, true);

    if (text* time = TextOf(found[0]))
        time->textString = TwoDigits(elapsedMinutes) + ":" + TwoDigits(elapsedSeconds) + " / " +
                           TwoDigits(totalMinutes) + ":" + TwoDigits(totalSeconds);

    std::array<renderer*, 3> collectibles{};
    // All three collectibles need a renderer before any is changed, so a screen without the full
    // set is left as it was. The time text above does not depend on them.
    for (size_t i = 0; i < 3; ++i)
        if (!(collectibles[i] = RendererOf(found[i + 1])))
            return;
    // Claims are kept per level name, so the lookup uses the level just left and not the summary
    // screen itself. Unless there are exactly three flags, the icons keep their loaded alpha.
    const auto flags = claimedCollectibles.find(LvlMngr::GetInstance().previousLevel);
    if (flags == claimedCollectibles.end() || flags->second.size() != 3)
        return;
    for (size_t i = 0; i < 3; ++i)
        if (shaderHandler* texture = HandlerOf(*collectibles[i], ShadingType::Texture))
            texture->color.w = flags->second[i] ? 1.0f : faintAlpha;
}

void levelTransitionSystem::RefreshVolumeDisplay()
{
    // The whole list is scanned here, so when several entities share a name the last one is used.
    const auto found = FindByNames<2>(GetActiveEntities(), {"CurrentMusVol", "CurrentSFXVol"}, false);
    text* music = TextOf(found[0]);
    text* sfx = TextOf(found[1]);
    if (!music || !sfx)
        return;
    auto* manager = systemManager::Instance();
    auto* sound = manager ? dynamic_cast<soundSystem*>(manager->GetSystem("soundSystem")) : nullptr;
    if (!sound)
        return;
    sfx->textString = FormatPercent(static_cast<int>(sound->GetSfxVolume() * 100.0f));
    music->textString = FormatPercent(static_cast<int>(sound->GetMusicVolume() * 100.0f));
}

std::string levelTransitionSystem::FormatPercent(int n)
{
    // The callers truncate, so a volume whose product lands just under 35 arrives as 34; adding
    // one restores 35. Multiples of 5 pass unchanged.
    if (n % 5 != 0)
        ++n;
    const std::string digits = std::to_string(n);
    // Pads the number to three characters so the percent sign keeps its place: 5 gets two blanks,
    // 50 gets one and 100 none. The size test keeps the unsigned subtraction from wrapping on
    // longer numbers.
    const std::string blanks(digits.size() < 3 ? 3 - digits.size() : 0, ' ');
    return blanks + digits + "%";
}
