/*
 * Turns an entity's transform into debug draw messages, but only while its switch is on. The
 * messages are built afresh at each call and returned to the caller, with no state kept here.
 */
#include "engine/graphics/transformdebugdraw.h"

#include "engine/componentkeys.h"

std::vector<std::shared_ptr<messageDraw>> transformDebugDraw::BuildDrawMessages(
    const std::shared_ptr<::transform>& t, const std::shared_ptr<component>& /*c*/,
    std::map<std::string, bool>& switches)
{
    std::vector<std::shared_ptr<messageDraw>> messages;
    // Looking up with find, not with [], keeps a missing switch from being added to the caller's
    // map.
    auto on = switches.find(ct::transform);
    if (on == switches.end() || !on->second || !t)
        return messages;

    messages.push_back(std::make_shared<messageDrawPoint>(t->position, "unitCircleFilled"));
    messages.push_back(std::make_shared<messageDrawArrow>(t->position, t->rotation, vector4(1.0f, 0.0f, 0.0f, 1.0f),
                                                          vector4(0.1f, 0.1f, 0.0f, 0.0f), "arrow", 0));
    // The outline sits just inside the entity's extent; the entity keeps its own scale.
    ::transform inset = *t;
    // A scale of 1 by 1 becomes 0.975 by 0.975.
    inset.scale.x -= 0.025f;
    inset.scale.y -= 0.025f;
    inset.dirty = true;
    messages.push_back(std::make_shared<messageDrawWireframe>(std::make_shared<::transform>(inset)));
    return messages;
}
