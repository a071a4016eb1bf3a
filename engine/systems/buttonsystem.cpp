/*
 * Runs keyboard menus. ReceiveMessage only queues; PostUpdate then takes the active buttons,
 * builds the grid, shows the hover state and works through the queue. The selection is two
 * free-running counters rather than a pointer, so it survives the rebuilding of the grid in each
 * pass, and SelectedButton turns them into a button on demand.
 */
#include "engine/systems/buttonsystem.h"

#include "engine/component/animation/animation.h"
#include "engine/component/button/button.h"
#include "engine/component/sound/sound.h"
#include "engine/component/transform/transform.h"
#include "engine/componentkeys.h"
#include "platform/window/windowmessage.h"

#include <algorithm>

namespace
{
// Buttons whose y lies this close to a row's first button belong to that row.
constexpr float rowTolerance = 0.01f;

const char* const hoverSound = "event:/sfx/UI&HUD/menu_hover";

// A modulo that wraps negative counters from the end: -1 is the last index.
size_t Wrap(int32_t counter, size_t count)
{
    // Signed arithmetic is needed, since a negative counter mixed with size_t would turn into a
    // huge number. With three entries, -1 gives (-1 + 3) % 3 = 2 and 4 gives 1. The count must not
    // be zero; SelectedButton tests for empty rows first.
    const auto n = static_cast<int64_t>(count);
    return static_cast<size_t>(((counter % n) + n) % n);
}

// The shared origin gives a button without a transform a valid reference to return.
const vector4& PositionOf(const entity* e)
{
    static const vector4 origin{0, 0, 0, 0};
    const auto* t = e->Get<transform>(ct::transform);
    return t ? t->position : origin;
}

// Runs the named animation unless it is already the current one, so that a button
// animation of several cells plays on instead of restarting every iteration.
void ShowAnimation(entity* e, const std::string& name)
{
    auto* a = e->Get<animation>(ct::animation);
    if (a && a->currentAnimation != name)
        a->SetAnimation(name);
}

void WantHoverSound(entity* e, bool wanted)
{
    if (auto* s = e->Get<sound>(ct::sound))
        s->SetPlaying(hoverSound, wanted);
}
} // namespace

buttonSystem::buttonSystem() : entitySystem({ct::button, ct::transform}, {ct::renderer, ct::animation})
{
    pausable = false;
}

void buttonSystem::UnloadSpace(int /*space*/)
{
    selectedRow = 0;
    selectedColumn = 0;
}

// Null messages are queued too and are dropped in PostUpdate.
bool buttonSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    messageQueue.push_back(m);
    return false;
}

// The hover pass comes before the keys, so a selection moved here shows its hover in the next
// pass. Each message leaves the queue before it is handled, so anything queued by an action is
// still handled in this loop.
void buttonSystem::PostUpdate()
{
    buttons = GetActiveEntities();
    BuildGrid();
    ShowHover();
    while (!messageQueue.empty())
    {
        const std::shared_ptr<message> m = messageQueue.front();
        messageQueue.pop_front();
        if (m)
            HandleKey(*m);
    }
}

entity* buttonSystem::SelectedButton() const
{
    if (rows.empty())
        return nullptr;
    // The column counter is kept when the row changes and wraps to the new row's length: column 2
    // in a row of two picks index 0.
    const std::vector<entity*>& row = rows[Wrap(selectedRow, rows.size())];
    return row.empty() ? nullptr : row[Wrap(selectedColumn, row.size())];
}

void buttonSystem::BuildGrid()
{
    rows.clear();
    for (entity* b : buttons)
    {
        const float y = PositionOf(b).y;
        bool joined = false;
        // A button close to several rows joins each of them.
        for (auto& row : rows)
        {
            // The distance is measured to the row's first button, not its latest: with y values 0,
            // 0.008 and 0.016 in that order, the third starts a new row.
            const float rowY = PositionOf(row.front()).y;
            if (rowY - rowTolerance <= y && rowY + rowTolerance >= y)
            {
                row.push_back(b);
                joined = true;
            }
        }
        if (!joined)
            rows.push_back({b});
    }
    // Rows are ordered before their buttons, while front() is still the button each row was
    // measured by.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return PositionOf(a.front()).y > PositionOf(b.front()).y; });
    // Left to right, so that Right moves to the button on the right.
    for (auto& row : rows)
        std::sort(row.begin(), row.end(),
                  [](const entity* a, const entity* b) { return PositionOf(a).x < PositionOf(b).x; });
}

void buttonSystem::ShowHover()
{
    const entity* selected = SelectedButton();
    for (entity* b : buttons)
    {
        const bool isSelected = b == selected;
        ShowAnimation(b, isSelected ? "hover" : "unselected");
        WantHoverSound(b, isSelected);
    }
}

void buttonSystem::HandleKey(const message& m)
{
    if (const auto* down = dynamic_cast<const messageKeyDown*>(&m))
    {
        switch (down->keyCode)
        {
        case platform::vk::Down:
            ++selectedRow;
            break;
        case platform::vk::Up:
            --selectedRow;
            break;
        case platform::vk::Right:
            ++selectedColumn;
            break;
        case platform::vk::Left:
            --selectedColumn;
            break;
        case platform::vk::Return:
            // A held key repeats its key-down, so Enter is disarmed until it is released. This
            // happens before the lookup, so a button without an action uses up the press as well.
            if (!buttons.empty() && enterArmed)
            {
                enterArmed = false;
                // Picked afresh, so Down and Enter queued in the same pass act on the newly
                // selected button.
                const entity* selected = SelectedButton();
                const auto* b = selected ? selected->Get<button>(ct::button) : nullptr;
                const auto* action = b ? functors.Find(b->functorID) : nullptr;
                if (action && *action)
                    (*action)->Execute();
            }
            break;
        default:
            break;
        }
        return;
    }
    if (const auto* up = dynamic_cast<const messageKeyUp*>(&m))
        if (up->keyCode == platform::vk::Return)
            enterArmed = true;
}
