#include "engine/behaviors/behaviorTutorial_Image.h"

behaviorTutorial_Image::behaviorTutorial_Image(std::string gamePad, std::string keyMouse)
    : images{std::move(gamePad), std::move(keyMouse)}
{
}

// Choosing the picture is not built yet: the body below that would hold it is empty.

void behaviorTutorial_Image::BehaviorUpdate(float /*dt*/) {}

std::shared_ptr<behavior> behaviorTutorial_Image::Clone() const
{
    return std::make_shared<behaviorTutorial_Image>(*this);
}
