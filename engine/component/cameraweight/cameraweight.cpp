#include "engine/component/cameraweight/cameraweight.h"

std::shared_ptr<component> cameraWeight::Clone() const
{
    return std::make_shared<cameraWeight>(*this);
}
