/*
 * Each step picks a picture from whether a game pad is present and writes its name to the owner's
 * texture pass, so a change of input device shows at the next step.
 */
#include "engine/behaviors/behaviorTutorial_Image.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/input/gamepadinput.h"

behaviorTutorial_Image::behaviorTutorial_Image(std::string gamePad, std::string keyMouse)
    : images{std::move(gamePad), std::move(keyMouse)}
{
}

void behaviorTutorial_Image::BehaviorUpdate(float /*dt*/)
{
    ShowImage(GamepadExists() ? 0 : 1);
}

void behaviorTutorial_Image::ShowImage(uint8_t index)
{
    if (index >= images.size())
        return;
    // The index is stored before the checks below, so it can name a picture that was not drawn.
    currentImage = index;
    if (images[index].empty() || !owner)
        return;
    if (auto* picture = behaviorparts::Texture(*owner))
        picture->SetTextureName(images[index]);
}

void behaviorTutorial_Image::SetImage(uint8_t index, const std::string& name)
{
    if (index >= images.size())
        return;
    images[index] = name;
    // The next BehaviorUpdate picks by device again, so showing the other device's picture lasts
    // until then.
    ShowImage(index);
}

std::shared_ptr<behavior> behaviorTutorial_Image::Clone() const
{
    return std::make_shared<behaviorTutorial_Image>(*this);
}
