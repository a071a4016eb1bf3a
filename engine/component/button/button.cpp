#include "engine/component/button/button.h"

std::shared_ptr<component> button::Clone() const
{
    return std::make_shared<button>(*this);
}
