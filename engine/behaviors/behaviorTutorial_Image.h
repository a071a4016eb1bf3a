#pragma once
// "bt_tutorialimage": shows one of two pictures, one while a game pad is connected and
// one for keyboard and mouse otherwise.
#include "engine/behaviors/behavior.h"

#include <array>
#include <cstdint>
#include <string>

class behaviorTutorial_Image : public behavior
{
public:
    behaviorTutorial_Image() = default;
    behaviorTutorial_Image(std::string gamePad, std::string keyMouse);

    void BehaviorUpdate(float dt) override;
    // Shows picture 0 (game pad) or 1 (keyboard and mouse); an empty name keeps the
    // texture shown. Other indices change nothing.
    void ShowImage(uint8_t index);
    // Names the picture of that index, then shows it.
    void SetImage(uint8_t index, const std::string& name);
    // The two names and the index shown.
    std::shared_ptr<behavior> Clone() const override;

    // [0] the game pad's picture, [1] keyboard and mouse's: texture names.
    std::array<std::string, 2> images;
    uint8_t currentImage = 0;
};
