/*
 * Plays named runs of frames from a sprite sheet. The set maps each name to a run, and
 * currentAnimation is looked up in it at each use, so no pointer to a removed entry is kept.
 * SetAnimation starts a run, operator++ moves one frame and wraps or stops at the end, and
 * GetFrame turns an index into a cell. When the current name is missing from the set, the getters
 * answer zero or false.
 */
#include "engine/component/animation/animation.h"

#include "engine/trace.h"

namespace
{
const char* const cCategory = "Animation";

void Report(const std::string& text)
{
    Trace(0, text, cCategory);
}

bool FramesEqual(const std::vector<animationFrame>& a, const std::vector<animationFrame>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w || a[i].h != b[i].h)
            return false;
    return true;
}
} // namespace

// The walk stops at the shorter set, so a set that only continues the other counts as equal.
// Callers have to compare the sizes themselves, as operator!= does.
bool AnimationSetsEqual(const animationSet& a, const animationSet& b)
{
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end(); ++i, ++j)
    {
        const animationData& x = i->second;
        const animationData& y = j->second;
        if (i->first != j->first || x.startingFrame != y.startingFrame || x.endFrame != y.endFrame ||
            !(x.frameDuration == y.frameDuration) || x.isLooping != y.isLooping)
            return false;
    }
    return true;
}

// Members are initialised in the order the class declares them, so currentAnimation, which copies
// the parameter, must be declared ahead of startingAnimation, which moves from it.
animation::animation(std::string startingAnimation_, std::vector<animationFrame> frames_, int32_t sheetWidth_,
                     int32_t sheetHeight_, std::string animationJSONFile_, animationSet set_)
    : playing(true), finished(false), currentAnimation(startingAnimation_),
      startingAnimation(std::move(startingAnimation_)), frames(std::move(frames_)), sheetWidth(sheetWidth_),
      sheetHeight(sheetHeight_), animationJSONFile(std::move(animationJSONFile_)), set(std::move(set_))
{
    // The member is tested because the parameter has been moved from. An empty name is accepted
    // without a report, and the frame and timer keep their defaults.
    if (startingAnimation.empty())
        return;
    const auto found = set.find(startingAnimation);
    if (found == set.end())
    {
        Report("Error creating the animation set for " + startingAnimation);
        return;
    }
    const animationData& d = found->second;
    // A run from 4 to 8 lasting 2.0 starts with a timer of 2.0 / 4 = 0.5. Equal ends give 0, which
    // avoids a division by zero.
    currentFrame = d.startingFrame;
    // The difference is taken unsigned: a run whose end lies before its start gets a
    // first cell of duration / (2^32 - n).
    frameTimer =
        d.endFrame == d.startingFrame
            ? 0.0f
            : d.frameDuration / static_cast<float>(static_cast<uint32_t>(d.endFrame - d.startingFrame));
}

std::shared_ptr<component> animation::Clone() const
{
    return std::make_shared<animation>(*this);
}

const animationData* animation::CurrentEntry() const
{
    const auto found = set.find(currentAnimation);
    return found == set.end() ? nullptr : &found->second;
}

animationData* animation::CurrentEntry()
{
    const auto found = set.find(currentAnimation);
    return found == set.end() ? nullptr : &found->second;
}

// Restarts the run even when the name is already current, so calling it every step would hold the
// first frame. An unknown name is reported and leaves the playback as it was.
void animation::SetAnimation(const std::string& name)
{
    const auto found = set.find(name);
    if (found == set.end())
    {
        Report(name + " animation was not found as part of the animation set.");
        return;
    }
    currentAnimation = name;
    playing = true;
    finished = false;
    currentFrame = found->second.startingFrame;
    frameTimer = 0.0f;
}

// The end frame belongs to the run. With a run of 3 to 5, stepping from 5 reaches 6, which becomes
// 3 when looping; otherwise it goes back to 5 and the run is finished. The playing flag is not
// consulted, so pausing is up to the caller.
animation& animation::operator++()
{
    const animationData* d = CurrentEntry();
    if (!d)
    {
        Report("Active Animation was not found in operator++.");
        return *this;
    }
    ++currentFrame;
    if (currentFrame <= d->endFrame)
        return *this;
    if (d->isLooping)
    {
        currentFrame = d->startingFrame;
        finished = false;
        return *this;
    }
    playing = false;
    finished = true;
    currentFrame = d->endFrame;
    return *this;
}

animationFrame animation::GetFrame(int32_t index) const
{
    if (frames.empty())
        return {};
    // The sign is tested before the cast, since -1 would become a huge index. With six cells, both
    // -1 and 9 give the last one.
    if (index >= 0 && static_cast<size_t>(index) < frames.size())
        return frames[static_cast<size_t>(index)];
    return frames.back();
}

void animation::SetCurrentFrame(uint32_t index)
{
    // The limit is the sheet, not the current run. A frame set beyond the run's end wraps or
    // finishes at the next step.
    if (index < frames.size())
        currentFrame = index;
}

uint32_t animation::GetStartingFrame() const
{
    if (const animationData* d = CurrentEntry())
        return d->startingFrame;
    Report("Active Animation was not found in GetStartingFrame.");
    // Zero can also be a real starting frame, so only the report tells the two apart.
    return 0;
}

uint32_t animation::GetEndingFrame() const
{
    if (const animationData* d = CurrentEntry())
        return d->endFrame;
    Report("Active Animation was not found in GetEndingFrame.");
    return 0;
}

float animation::GetFrameDuration() const
{
    if (const animationData* d = CurrentEntry())
        return d->frameDuration;
    Report("Active Animation was not found in GetFrameDuration.");
    return 0.0f;
}

void animation::SetStartingFrame(uint32_t index)
{
    // An index outside the sheet is ignored without a report, and with no frames loaded that is
    // every index. The start is not compared with the end.
    if (index >= frames.size())
        return;
    if (animationData* d = CurrentEntry())
        d->startingFrame = index;
    else
        Report("Active Animation was not found in SetStartingFrame.");
}

void animation::SetEndingFrame(uint32_t index)
{
    if (index >= frames.size())
        return;
    if (animationData* d = CurrentEntry())
        d->endFrame = index;
    else
        Report("Active Animation was not found in SetEndingFrame.");
}

bool animation::IsAnimationLooping() const
{
    // A missing entry counts as not looping and is not reported.
    const animationData* d = CurrentEntry();
    return d && d->isLooping;
}

void animation::SetIsAnimationLooping(bool looping)
{
    if (animationData* d = CurrentEntry())
        d->isLooping = looping;
}

void animation::SetFrameDuration(float duration)
{
    if (animationData* d = CurrentEntry())
        d->frameDuration = duration;
}

void animation::AddAnimation(const std::string& name, const animationData& data)
{
    // An existing entry of that name is kept and the new data dropped, so replacing one means
    // removing it first.
    set.emplace(name, data);
}

void animation::RemoveAnimation(const std::string& name)
{
    if (set.erase(name) == 0)
        return;
    // Unless the set has an entry called "none", later lookups find nothing until another
    // animation is chosen. The current frame stays where it was.
    if (currentAnimation == name)
        currentAnimation = "none";
    if (startingAnimation == name)
        startingAnimation.clear();
}

// Unlike SetAnimation, this changes the name alone: frame, timer and flags carry on, so the
// current frame may lie outside the new run.
void animation::SetCurrentAnimationName(const std::string& name)
{
    if (set.find(name) == set.end())
    {
        Report("That animation is not a valid animation for this entity.");
        return;
    }
    currentAnimation = name;
}

bool animation::operator!=(const animation& other) const
{
    // The playback position, timer and flags are left out, so two copies at different frames still
    // compare equal. The sizes are compared before AnimationSetsEqual, which relies on that.
    return currentAnimation != other.currentAnimation || startingAnimation != other.startingAnimation ||
           !FramesEqual(frames, other.frames) || sheetHeight != other.sheetHeight ||
           sheetWidth != other.sheetWidth || animationJSONFile != other.animationJSONFile ||
           set.size() != other.set.size() || !AnimationSetsEqual(set, other.set);
}
