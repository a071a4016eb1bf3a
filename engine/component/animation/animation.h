#pragma once
// "ct_animation": a sprite-sheet animation. The cells of one sheet image, a set of named
// runs of cells, and the playback state (which run, which cell, time to the next cell).
// The animation system advances it at 60 Hz and shows the cell through the renderer's
// texture pass; gameplay switches runs by name and the editor edits the set.
#include "engine/component.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One cell of the sheet, in pixels of the sheet image from its top-left corner.
struct animationFrame
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// One named run of cells.
struct animationData
{
    uint32_t startingFrame = 0; // index into the frames of the first cell
    uint32_t endFrame = 0;      // index of the last cell, inclusive
    // Seconds from startingFrame to endFrame: each cell stays
    // frameDuration / (endFrame - startingFrame).
    float frameDuration = 0.0f;
    bool isLooping = false;
};

// The runs by name, ordered byte-wise.
using animationSet = std::map<std::string, animationData>;

// Whether two sets of equal size hold the same entries, walked in order; frameDuration
// compares as float (a NaN is unequal to everything).
bool AnimationSetsEqual(const animationSet& a, const animationSet& b);

class animation : public component
{
public:
    uint32_t currentFrame = 0; // the cell on show
    float frameTimer = 0.0f;   // seconds left before the next cell
    bool playing = false;
    bool finished = true;
    // The run being played; "" and "none" mean no animation.
    std::string currentAnimation;
    // The run played when the component is created; this is what files store.
    std::string startingAnimation;
    std::vector<animationFrame> frames; // from the sheet file, in its order
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    std::string animationJSONFile; // relative to GameData/Assets/Art/AnimationJSON/
    animationSet set;

    // The editor's empty component: no frames, not playing, finished.
    animation() = default;

    // Plays `startingAnimation_` from its first cell. A name the set lacks is reported
    // once; the component then plays with no current entry.
    animation(std::string startingAnimation_, std::vector<animationFrame> frames_, int32_t sheetWidth_,
              int32_t sheetHeight_, std::string animationJSONFile_, animationSet set_);

    std::shared_ptr<component> Clone() const override;

    // The entry named by currentAnimation, or null.
    const animationData* CurrentEntry() const;
    animationData* CurrentEntry();

    // Restarts a run of the set at its first cell with the timer at 0; reports an
    // unknown name and changes nothing.
    void SetAnimation(const std::string& name);

    // The next cell: loops back to the first or finishes on the last.
    animation& operator++();

    // The cell at the index; an index out of range gives the last cell, and a component
    // without frames a zero cell.
    animationFrame GetFrame(int32_t index) const;

    // Ignored when the index is not a cell.
    void SetCurrentFrame(uint32_t index);

    // The current entry's values; without one they are reported and 0 is returned.
    uint32_t GetStartingFrame() const;
    uint32_t GetEndingFrame() const;
    float GetFrameDuration() const;

    // Change the current entry; indices that are not cells are ignored silently, a
    // missing entry is reported.
    void SetStartingFrame(uint32_t index);
    void SetEndingFrame(uint32_t index);

    // Silently false or nothing without a current entry.
    bool IsAnimationLooping() const;
    void SetIsAnimationLooping(bool looping);
    void SetFrameDuration(float duration);

    // An existing entry of that name stays as it is.
    void AddAnimation(const std::string& name, const animationData& data);

    // Erases the entry; the current run becomes "none" and the starting one "" if they
    // named it. The playback state stays.
    void RemoveAnimation(const std::string& name);

    // Switches the current entry without touching cell, timer or flags; reports a name
    // the set lacks.
    void SetCurrentAnimationName(const std::string& name);

    // Whether anything but the playback state differs (the editor's change test).
    bool operator!=(const animation& other) const;
};
