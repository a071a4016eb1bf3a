/*
 * Draws the editor's controls for one animation component and edits that component in place.
 * Generate copies the component first, lets the widgets write their changes, and returns whether
 * the result differs from the copy. Since ImGui redraws everything on each call, list positions
 * are worked out anew from the names, while the open windows and half-entered values of a new
 * animation have to live outside the call. The Add and Delete windows come last because they can
 * change the set that the earlier widgets read.
 */
#include "engine/editor/animationpanel.h"

#include "engine/component/animation/animation.h"
#include "engine/component/animation/animationsheet.h"
#include "engine/editor/combolist.h"
#include "engine/levelloader.h"
#include "engine/trace.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace
{
const char* const sheetFolder = "GameData/Assets/Art/AnimationJSON";

bool Usable(const animation& a)
{
    // Both an empty name and "none" mean that no animation is chosen, which keeps them from being
    // reported as missing.
    return !a.currentAnimation.empty() && a.currentAnimation != "none";
}

// A frame index dragged as a float, held within the sheet's frames (-1 without frames).
int32_t DragFrame(const char* label, int32_t shown, size_t frameCount)
{
    float value = static_cast<float>(shown);
    // Equal bounds switch off ImGui's own limits, so the result is clamped by hand below.
    ImGui::DragFloat(label, &value, 1.0f, 0.0f, 0.0f, "%.0f");
    int32_t index = static_cast<int32_t>(value);
    const int32_t last = static_cast<int32_t>(frameCount) - 1;
    if (index < 0)
        index = 0;
    // This check has to follow the one against zero. With 10 frames, 12 becomes 9; with none, 0 >=
    // 0 picks last, which is -1, and the other order would turn that back into 0.
    if (index >= static_cast<int32_t>(frameCount))
        index = last;
    return index;
}

float DragDuration(float shown)
{
    ImGui::DragFloat("Frame duration:", &shown, 1.0f, 0.0f, 0.0f, "%.3f");
    return shown < 0.0f ? 0.0f : shown;
}

std::vector<std::string> SetNames(const animation& a)
{
    std::vector<std::string> names;
    for (const auto& entry : a.set)
        names.push_back(entry.first);
    return names;
}
} // namespace

void animationPropertiesGenerator::ReportMissing(const animation& a)
{
    // The panel is drawn over and over, so the same component and name are reported once in a row.
    // Only the latest pair is remembered: going from A to B and back to A reports three times.
    if (reportedFor == &a && reportedName == a.currentAnimation)
        return;
    reportedFor = &a;
    reportedName = a.currentAnimation;
    Trace(0, "Active Animation \"" + a.currentAnimation + "\" was not found in the animation set.",
          "Animation");
}

bool animationPropertiesGenerator::Generate(std::shared_ptr<component> c)
{
    auto* a = dynamic_cast<animation*>(c.get());
    if (!a)
        return false;
    // Must be taken before any widget runs, since both the return value and the list of names
    // depend on the untouched state.
    const animation before(*a);
    if (!ImGui::CollapsingHeader("Animation"))
        return *a != before;

    ImGui::Text("Animation File:");
    const std::vector<std::string> files = ListFiles(sheetFolder);
    int file = IndexOf(files, a->animationJSONFile);
    // One past the end stands for "not in the folder". The range check after the combo ignores it,
    // so an unlisted file name is kept until another file is picked.
    if (file < 0)
        file = static_cast<int>(files.size());
    const int shownFile = file;
    Combo("Animation Files", &file, files);
    if (file != shownFile && file >= 0 && file < static_cast<int>(files.size()))
    {
        a->animationJSONFile = files[static_cast<size_t>(file)];
        ParseAnimationJSONFile(a->animationJSONFile, a->frames, a->sheetWidth, a->sheetHeight);
        // Without frames the sheet has no usable size, so both dimensions are cleared together.
        if (a->frames.empty())
            a->sheetWidth = a->sheetHeight = 0;
        a->playing = true;
        a->finished = false;
    }

    // The names as they were before any widget of this call.
    const std::vector<std::string> names = SetNames(before);
    // Copied before the combo can switch the animation, so that it matches the names, which also
    // predate the widgets.
    const std::string current = a->currentAnimation;
    int picked = IndexOf(names, current);
    if (picked < 0)
        picked = static_cast<int>(names.size());
    int shown = picked;
    Combo("Current Animation", &picked, names);
    if (picked != shown && picked >= 0 && picked < static_cast<int>(names.size()))
    {
        a->SetCurrentAnimationName(names[static_cast<size_t>(picked)]);
        a->SetAnimation(names[static_cast<size_t>(picked)]);
    }
    picked = IndexOf(names, a->startingAnimation);
    if (picked < 0)
        picked = static_cast<int>(names.size());
    shown = picked;
    Combo("Default Animation", &picked, names);
    if (picked != shown && picked >= 0 && picked < static_cast<int>(names.size()))
        a->startingAnimation = names[static_cast<size_t>(picked)];

    ImGui::Text("The following values are for the current (active) animation.");
    const bool usable = Usable(*a);
    // Fetched after the combos, which may have switched the animation. The pointer leads into the
    // set, so it must not be used once the Add or Delete window has run.
    animationData* entry = usable ? a->CurrentEntry() : nullptr;
    if (usable && !entry)
        ReportMissing(*a);
    // Without its entry nothing is shown but zeros, and nothing is written.
    bool looping = entry && entry->isLooping;
    const bool shownLooping = looping;
    ImGui::Checkbox("Loopable: ", &looping);
    if (entry && looping != shownLooping)
    {
        entry->isLooping = looping;
        a->playing = true;
        a->finished = false;
    }
    const int32_t start = entry ? static_cast<int32_t>(entry->startingFrame) : 0;
    const int32_t newStart = DragFrame("Starting frame:", start, a->frames.size());
    // Writing only on a difference matters: setting the current frame on each draw would hold the
    // animation at its start. The clamp can cause a difference too, as a stored 12 in a 10-frame
    // sheet comes back as 9. The check against zero stops the -1 of an empty sheet, which would
    // wrap to 4294967295.
    if (entry && newStart != start && newStart >= 0)
    {
        a->SetStartingFrame(static_cast<uint32_t>(newStart));
        a->SetCurrentFrame(static_cast<uint32_t>(newStart));
    }
    const int32_t end =
        DragFrame("Ending frame:", entry ? static_cast<int32_t>(entry->endFrame) : 0, a->frames.size());
    // Written on every draw, as no playback position depends on it. A stored 12 in a 10-frame
    // sheet is therefore set to 9 without being dragged.
    if (entry && end >= 0)
        a->SetEndingFrame(static_cast<uint32_t>(end));
    const float duration = DragDuration(entry ? entry->frameDuration : 0.0f);
    if (entry)
        entry->frameDuration = duration;

    ImGui::Text("Add another animation to this entity's animation set");
    if (ImGui::Button("Add Animation"))
        addAnimationOpen = true;
    if (addAnimationOpen)
        DrawAddWindow(*a);
    if (ImGui::Button("Delete An Animation"))
        deleteAnimationOpen = true;
    if (deleteAnimationOpen)
        DrawDeleteWindow(*a, names, current);
    return *a != before;
}

void animationPropertiesGenerator::DrawAddWindow(animation& a)
{
    ImGui::Begin("Add Animation");
    ImGui::InputText("Name:", &newAnimationName);
    ImGui::Checkbox("Loopable: ", &newAnimationLoopable);
    newAnimationStartingFrame = DragFrame("Starting Frame", newAnimationStartingFrame, a.frames.size());
    newAnimationEndFrame = DragFrame("Ending frame:", newAnimationEndFrame, a.frames.size());
    newAnimationFrameDuration = DragDuration(newAnimationFrameDuration);
    // With an empty name the click does nothing and the window stays open for another try.
    if (ImGui::Button("Create") && !newAnimationName.empty())
    {
        animationData data;
        // Without frames DragFrame returns -1; raising it to 0 avoids the wrap to a huge unsigned
        // index.
        data.startingFrame = static_cast<uint32_t>(std::max(newAnimationStartingFrame, int32_t{0}));
        data.endFrame = static_cast<uint32_t>(std::max(newAnimationEndFrame, int32_t{0}));
        data.frameDuration = newAnimationFrameDuration;
        data.isLooping = newAnimationLoopable;
        // A name the set holds keeps its entry.
        a.AddAnimation(newAnimationName, data);
        addAnimationOpen = false;
    }
    // ImGui needs an End for each Begin, even when the window is collapsed, so no path may return
    // before this.
    ImGui::End();
}

void animationPropertiesGenerator::DrawDeleteWindow(animation& a, const std::vector<std::string>& names,
                                                    const std::string& current)
{
    ImGui::Begin("Delete an Animation");
    int index = IndexOf(names, current);
    if (index < 0)
        index = static_cast<int>(names.size());
    Combo("Current Animation", &index, names);
    if (ImGui::Button("Delete this animation"))
    {
        // When the current name is not in the set, index equals names.size(); nothing is removed
        // then, but the window still closes.
        if (index >= 0 && index < static_cast<int>(names.size()))
            a.RemoveAnimation(names[static_cast<size_t>(index)]);
        deleteAnimationOpen = false;
    }
    ImGui::End();
}
