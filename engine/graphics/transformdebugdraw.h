#pragma once
// Marks where an entity is: a white dot at its position, a short red arrow along its
// rotation and a yellow outline slightly inside its scale, while drawing of
// "ct_transform" is switched on.
#include "engine/graphics/debugdrawmessages.h"

class transformDebugDraw : public objectDebugDraw
{
public:
    // Empty unless switches holds "ct_transform" with true; otherwise the point, the
    // arrow and the wireframe, in that order. `c` is not used.
    std::vector<std::shared_ptr<messageDraw>> BuildDrawMessages(const std::shared_ptr<::transform>& t,
                                                                const std::shared_ptr<component>& c,
                                                                std::map<std::string, bool>& switches) override;
};
