#pragma once
// The panel of "ct_animation": the sprite-sheet file, the current and default animations,
// the current animation's loop flag, frame range and frame duration, and two windows to
// add and delete named animations. Its values (the windows' state and the animation to
// add) are shared by every entity it is drawn for.
#include "engine/editor/propertiesgenerator.h"

#include <cstdint>
#include <string>
#include <vector>

class animation;

class animationPropertiesGenerator : public objPropertiesGenerator
{
public:
    // True when the animation's values (not its playing state) changed in this call.
    bool Generate(std::shared_ptr<component> c) override;

    bool addAnimationOpen = false;
    bool deleteAnimationOpen = false;
    int32_t newAnimationStartingFrame = 0;
    int32_t newAnimationEndFrame = 0;
    bool newAnimationLoopable = true;
    float newAnimationFrameDuration = 0.25f;
    std::string newAnimationName = "NewAnimation";

private:
    void DrawAddWindow(animation& a);
    void DrawDeleteWindow(animation& a, const std::vector<std::string>& names, const std::string& current);
    // Reports a current animation missing from its set once for each component and name,
    // not in every frame the panel is drawn.
    void ReportMissing(const animation& a);

    const animation* reportedFor = nullptr;
    std::string reportedName;
};
