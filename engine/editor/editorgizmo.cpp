// Picking by mesh shape, selection cycling and the move gizmo of the level editor.
#include "engine/editor/editorgizmo.h"

#include "engine/graphics/camera.h"
#include "engine/graphics/debugdrawmessages.h"
#include "engine/input/inputflags.h"
#include "engine/systemmanager.h"
#include "engine/systems/leveleditorsystem.h"
#include "engine/windowglobals.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

bool gizmoGrabbed = false;
int gizmoAxis = 2;
vector4 grabOffset{0, 0, 0, 0};

namespace
{
float Aspect()
{
    return AspectRatio();
}

vector4 CursorPixel()
{
    const ImVec2 m = ImGui::GetIO().MousePos;
    return {m.x, m.y, 0, 0};
}

// Where the gizmo of the transform stands on the screen.
vector4 HandleBase(const transform& t)
{
    // World positions are projected and screen positions already are device coordinates, so both
    // branches answer in the space HitGizmoHandle compares in. Other coordinate systems put the
    // gizmo at 0, 0, the middle of the client area.
    if (t.coordSystem == coordinateSystem::World)
        return WorldToScreen(t.position);
    if (t.coordSystem == coordinateSystem::Screen)
        return t.position;
    return {0, 0, 0, 0};
}

// The cursor in the space of a position of that coordinate system: the world point on
// the plane through `reference`, or the screen point.
vector4 CursorIn(int32_t coordSystem, const vector4& reference)
{
    vector4 pixel = CursorPixel();
    if (coordSystem == coordinateSystem::World)
        return ScreenToWorld(pixel, reference);
    return PixelToNdc(pixel);
}

// Exact comparison without a tolerance, so even the smallest move counts as a change.
bool SameVector(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

vector4 PixelToNdc(const vector4& pixel)
{
    // A client area without width or height would divide by zero, so 1 stands in. In an 800 by 600
    // area the pixel (400, 150) gives x = 800 / 800 - 1 = 0 and y = 1 - 300 / 600 = 0.5; y is
    // flipped because pixels count downwards.
    const float w = clientSize.width > 0 ? static_cast<float>(clientSize.width) : 1.0f;
    const float h = clientSize.height > 0 ? static_cast<float>(clientSize.height) : 1.0f;
    return {2.0f * pixel.x / w - 1.0f, 1.0f - 2.0f * pixel.y / h, 0, 0};
}

bool PickShapeUnderCursor(vector4 point, const std::shared_ptr<transform>& t,
                          const std::shared_ptr<renderer>& r)
{
    if (!t || !r)
        return false;
    vector4 local;
    if (t->coordSystem == coordinateSystem::World)
        local = ScreenToWorldAtTransform(point, t);
    else
    {
        // Undoes the placement in reverse: position off, rotation back, scale out, which leaves
        // the unit mesh around the origin. With position 0.5, no rotation and scale 0.2, a cursor
        // at x 0.55 becomes 0.05 / 0.2 = 0.25, inside the square.
        const vector4 ndc = PixelToNdc(point);
        const float dx = ndc.x - t->position.x;
        const float dy = ndc.y - t->position.y;
        const float c = std::cos(-t->rotation);
        const float s = std::sin(-t->rotation);
        local = {(c * dx - s * dy) / t->scale.x, (s * dx + c * dy) / t->scale.y, 0, 0};
    }
    std::string mesh = r->meshID;
    for (char& ch : mesh)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    if (mesh.find("square") != std::string::npos)
        return -0.5f < local.x && local.x < 0.5f && -0.5f < local.y && local.y < 0.5f;
    if (mesh.find("circle") != std::string::npos)
        return std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z) <= 0.5f;
    return false;
}

// Widths are divided by the aspect ratio so that a handle covers as many pixels across as up: in a
// 1600 by 800 area, at aspect 2, the square is 0.075 * 800 = 60 pixels wide and 0.15 * 400 = 60
// high. The arrows start at 0.175, beyond the square's 0.15, so no two hit areas overlap.
bool HitGizmoHandle(const vector4& cursor, const vector4& p, const std::string& handleName, int index)
{
    const vector4 c = PixelToNdc(cursor);
    const float aspect = Aspect();
    if (handleName == "unitSquare")
        return p.x < c.x && c.x < p.x + 0.15f / aspect && p.y < c.y && c.y < p.y + 0.15f;
    if (handleName != "arrow")
        return false;
    if (index == 1)
        return p.x + 0.175f / aspect < c.x && c.x < p.x + 0.4f / aspect && p.y - 0.05f < c.y &&
               c.y < p.y + 0.05f;
    if (index == 2)
        return p.x - 0.05f / aspect < c.x && c.x < p.x + 0.05f / aspect && p.y + 0.175f < c.y &&
               c.y < p.y + 0.4f;
    return false;
}

float SnapToHalf(float v)
{
    // Only the fraction is rounded and the whole part added back, since adding 0.5 to a large u
    // could be lost in float precision. For 0.75, u is 1.5 and r is 1, so floor(1.0) + 1 = 2 gives
    // 1; for -0.75, floor(0.0) - 1 = -1 gives -0.5.
    const float u = 2.0f * v;
    const float r = std::trunc(u);
    return (std::floor(u - r + 0.5f) + r) / 2.0f;
}

// Collects the hits in the order of the active list and remembers the one with the smallest z; on
// equal z the earlier entity stays. A click that hits nothing leaves the selection alone.
void levelEditorSystem::PickEntity(const vector4& point, bool additive)
{
    const std::vector<entity*> active = GetActiveEntities();
    std::vector<uint32_t> hits;
    std::optional<uint32_t> nearest;
    float nearestZ = std::numeric_limits<float>::max();
    for (size_t i = 0; i < active.size(); ++i)
    {
        auto t = std::dynamic_pointer_cast<transform>(active[i]->GetComponent("ct_transform"));
        auto r = std::dynamic_pointer_cast<renderer>(active[i]->GetComponent("ct_renderer"));
        if (!t || !r || !PickShapeUnderCursor(point, t, r))
            continue;
        hits.push_back(static_cast<uint32_t>(i));
        if (t->position.z < nearestZ)
        {
            nearest = static_cast<uint32_t>(i);
            nearestZ = t->position.z;
        }
    }
    if (!nearest)
        return;
    if (additive || selection.empty())
    {
        selection.push_back(*nearest);
        return;
    }
    // Repeated clicks step through overlapping entities: with hits 2, 5 and 9 and 5 selected, the
    // next is 9, then 2 again. Only the primary entry is swapped; if the primary is not under the
    // cursor, the whole selection gives way to the nearest hit.
    const auto at = std::find(hits.begin(), hits.end(), selection[0]);
    if (at != hits.end())
        selection[0] = hits[(static_cast<size_t>(at - hits.begin()) + 1) % hits.size()];
    else
        selection = {*nearest};
}

void levelEditorSystem::DrawGizmo(uint32_t index)
{
    const std::vector<entity*> active = GetActiveEntities();
    if (index >= active.size())
        return;
    auto t = std::dynamic_pointer_cast<transform>(active[index]->GetComponent("ct_transform"));
    if (!t)
        return;
    const float aspect = Aspect();
    const vector4 p = HandleBase(*t);
    systemManager::BroadcastMessage(std::make_shared<messageDrawArrow>(
        p, 1.5707964f, vector4{0, 0, 1, 1}, vector4{0.025f * aspect, 0.025f, 0, 0}, "arrow", 2));
    systemManager::BroadcastMessage(std::make_shared<messageDrawArrow>(
        p, 0.0f, vector4{1, 0, 0, 1}, vector4{0.025f, 0.025f, 0, 0}, "arrow", 2));
    // A copy, so that fixing the size and rotation of the handle leaves the entity's own transform
    // untouched.
    auto square = std::make_shared<transform>(*t);
    square->scale = {0.15f, 0.15f, 1, 1};
    square->rotation = 0.0f;
    if (t->coordSystem == coordinateSystem::World || t->coordSystem == coordinateSystem::Screen)
        square->position = {p.x + 0.08f / aspect, p.y + 0.08f, p.z, p.w};
    square->dirty = true;
    systemManager::BroadcastMessage(
        std::make_shared<messageDrawFilledMesh>(square, "unitSquare", 2, vector4{0, 1, 0, 0.5f}));
}

// Runs in a fixed order: draw, grab on a press, let go when the button is up, duplicate on Shift,
// then drag. The early returns keep the later steps from running without a grab.
void levelEditorSystem::UpdateGizmo()
{
    entity* primary = Primary();
    auto t = primary ? std::dynamic_pointer_cast<transform>(primary->GetComponent("ct_transform")) : nullptr;
    if (!t)
        return;
    DrawGizmo(selection[0]);
    const vector4 p = HandleBase(*t);
    const ImGuiIO& io = ImGui::GetIO();
    if (leftClickPressed)
    {
        const vector4 cursor = CursorPixel();
        int axis = -1;
        if (HitGizmoHandle(cursor, p, "unitSquare", 0))
            axis = 2;
        else if (HitGizmoHandle(cursor, p, "arrow", 1))
            axis = 0;
        else if (HitGizmoHandle(cursor, p, "arrow", 2))
            axis = 1;
        if (axis < 0)
        {
            gizmoGrabbed = false;
            grabOffset = {0, 0, 0, 0};
        }
        else
        {
            // Keeps the grabbed spot under the cursor instead of jumping to it: grabbed at 3.2
            // with the position at 3.0, the offset is 0.2, and a cursor at 5.2 later gives 5.0.
            if (!gizmoGrabbed)
                grabOffset = CursorIn(t->coordSystem, t->position) - t->position;
            gizmoGrabbed = true;
            gizmoAxis = axis;
        }
    }
    if (!io.MouseDown[0])
    {
        gizmoGrabbed = false;
        duplicateLatch = false;
        grabOffset = {0, 0, 0, 0};
        return;
    }
    if (!gizmoGrabbed)
        return;
    if (io.KeyShift && !duplicateLatch)
    {
        // The sources are gathered before any copy is made, because the selection holds indices
        // into a list that duplication changes. The latch allows one duplication per hold of the
        // button, and dragging goes on with the copies in the next update.
        const std::vector<entity*> active = GetActiveEntities();
        std::vector<entity*> sources;
        for (uint32_t index : selection)
            if (index < active.size())
                sources.push_back(active[index]);
        for (entity* source : sources)
            DuplicateEntity(*source);
        SelectLast(sources.size());
        duplicateLatch = true;
        return;
    }
    const vector4 old = t->position;
    DragSelection(t->position, grabOffset, t->coordSystem);
    const vector4 delta = t->position - old;
    if (!SameVector(old, t->position))
        t->dirty = true; // the world matrix follows the moved primary
    // The others move by the distance the primary really moved, snapping included, so the group
    // keeps its layout. The loop starts at 1 because the primary has been moved already.
    const std::vector<entity*> active = GetActiveEntities();
    for (size_t i = 1; i < selection.size(); ++i)
        if (selection[i] < active.size())
            if (auto* other = active[selection[i]]->Get<transform>("ct_transform"))
            {
                other->position = other->position + delta;
                other->dirty = true;
            }
}

void levelEditorSystem::DragSelection(vector4& position, const vector4& offset, int32_t coordSystem)
{
    const vector4 before = position;
    // With Ctrl the resulting coordinate is snapped, not the distance moved: a target of 1.3 lands
    // on 1.5. An axis that is not dragged keeps its value unsnapped, and editChanged makes
    // CommitSnapshot record the drag.
    const vector4 target = CursorIn(coordSystem, position) - offset;
    const bool snap = ImGui::GetIO().KeyCtrl;
    const auto write = [snap](float v) { return snap ? SnapToHalf(v) : v; };
    if (gizmoAxis == 0 || gizmoAxis == 2)
        position.x = write(target.x);
    if (gizmoAxis == 1 || gizmoAxis == 2)
        position.y = write(target.y);
    if (!SameVector(before, position))
        editChanged = true;
}
