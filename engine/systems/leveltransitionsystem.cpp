#include "engine/systems/leveltransitionsystem.h"

#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/text.h"
#include "engine/lvlmngr.h"
#include "engine/systemmanager.h"
#include "engine/systems/soundsystem.h"

#include <algorithm>
#include <array>
#include <memory>

namespace
{
// How a collectible that was not found shows on the summary.
constexpr float faintAlpha = 61.0f / 255.0f;

std::shared_ptr<renderer> RendererOf(const entity* e)
{
    return e ? std::dynamic_pointer_cast<renderer>(e->GetComponent(ct::renderer)) : nullptr;
}

shaderHandler* HandlerOf(const renderer& r, ShadingType type)
{
    const auto it = r.shaders.find(type);
    return it == r.shaders.end() ? nullptr : it->second.get();
}

text* TextOf(const entity* e)
{
    const auto r = RendererOf(e);
    return r ? dynamic_cast<text*>(HandlerOf(*r, ShadingType::Text)) : nullptr;
}

std::string TwoDigits(int32_t n)
{
    std::string digits = n < 10 ? "0" : "";
    digits += std::to_string(n);
    return digits;
}

// The last member of each wanted name, among `members` (the scan stops once all are seen).
template <size_t N>
std::array<entity*, N> FindByNames(const std::vector<entity*>& members,
                                   const std::array<const char*, N>& names, bool stopWhenAllSeen)
{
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
    pausable = false;
}

void levelTransitionSystem::UnloadSpace(int /*space*/) {}

void levelTransitionSystem::UpdateEntity(const componentMap& /*a*/, const componentMap& /*b*/)
{
    const LvlMngr& levels = LvlMngr::GetInstance();
    const std::string& screen = isPaused ? levels.currentOverlay : levels.currentLevel;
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

    std::array<std::shared_ptr<renderer>, 3> collectibles;
    for (size_t i = 0; i < 3; ++i)
        if (!(collectibles[i] = RendererOf(found[i + 1])))
            return;
    const auto flags = claimedCollectibles.find(LvlMngr::GetInstance().previousLevel);
    if (flags == claimedCollectibles.end() || flags->second.size() != 3)
        return;
    for (size_t i = 0; i < 3; ++i)
        if (shaderHandler* texture = HandlerOf(*collectibles[i], ShadingType::Texture))
            texture->color.w = flags->second[i] ? 1.0f : faintAlpha;
}

void levelTransitionSystem::RefreshVolumeDisplay()
{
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
    if (n % 5 != 0)
        ++n;
    const std::string digits = std::to_string(n);
    const std::string blanks(digits.size() < 3 ? 3 - digits.size() : 0, ' ');
    return blanks + digits + "%";
}
