/*
 * Turns the collider of a physics component into white line messages placed by the entity
 * transform. BuildDrawMessages checks the switch and its inputs, then lets the collider's kind
 * choose the polygon or the circle helper, which appends its lines to the list that is returned.
 * Anything that cannot be drawn gives an empty list, and the only thing kept between calls is the
 * switch entry in the caller's map.
 */
#include "engine/component/physics/physicsdebugdraw.h"

#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "math/placement.h"

#include <cmath>

namespace
{
constexpr int cCircleSegments = 100;
constexpr float cCircleStep = 0.06283186f; // 2 pi / 100
const vector4 cWhite{1, 1, 1, 1};

void OutlinePolygon(const polygon& p, transform& t, std::vector<std::shared_ptr<messageDraw>>& out)
{
    const size_t n = p.vertices.size();
    // Counting from 1 and wrapping with i % n closes the shape: 4 vertices give the edges 0-1,
    // 1-2, 2-3 and 3-0. With no vertices the loop does not run, so n is never a zero divisor.
    for (size_t i = 1; i <= n; ++i)
        out.push_back(std::make_shared<messageDrawLine>(PlacePoint(t, p.vertices[i - 1]),
                                                        PlacePoint(t, p.vertices[i % n]), cWhite));
}

void OutlineCircle(const circle& c, transform& t, std::vector<std::shared_ptr<messageDraw>>& out)
{
    // Only the centre goes through PlacePoint. The rim is built around the placed centre, so its
    // points must not be placed a second time.
    const vector4 centre = PlacePoint(t, c.offset);
    const float r = ContactRadius(t, c.scaledRadius);
    vector4 rim[cCircleSegments];
    for (int k = 1; k <= cCircleSegments; ++k)
    {
        // Starting from the entity's rotation makes the rim points turn with the body. The first
        // point lies one step past it, the last a full turn past it.
        const float angle = t.rotation + static_cast<float>(k) * cCircleStep;
        rim[k - 1] = {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), centre.z, centre.w};
    }
    // At k = 99 the index wraps to rim[0], which closes the ring.
    for (int k = 0; k < cCircleSegments; ++k)
        out.push_back(std::make_shared<messageDrawLine>(rim[k], rim[(k + 1) % cCircleSegments], cWhite));
}
} // namespace

std::vector<std::shared_ptr<messageDraw>> physicsDebugDraw::BuildDrawMessages(const std::shared_ptr<::transform>& t,
                                                                             const std::shared_ptr<component>& c,
                                                                             std::map<std::string, bool>& switches)
{
    std::vector<std::shared_ptr<messageDraw>> lines;
    // Comes before the early return so that the switch is listed in the map even when nothing can
    // be drawn; a value already there is kept.
    auto [entry, added] = switches.try_emplace(ct::physics, false);
    const auto* body = dynamic_cast<const physics*>(c.get());
    if (!entry->second || !t || !body || !body->collider)
        return lines;

    if (body->collider->GetColliderType() == colliderKind::Polygon)
    {
        if (const auto* p = dynamic_cast<const colliderPolygon*>(body->collider.get()))
            OutlinePolygon(p->polygonShape, *t, lines);
    }
    else if (body->collider->GetColliderType() == colliderKind::Circle)
    {
        if (const auto* circ = dynamic_cast<const colliderCircle*>(body->collider.get()))
            OutlineCircle(circ->circleShape, *t, lines);
    }
    return lines;
}
