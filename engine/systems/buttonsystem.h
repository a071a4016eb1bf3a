#pragma once
// The menu buttons of the screen in front. Each iteration it lays the active buttons out
// in a grid (rows by y, top first; within a row by x, left first), shows the selected one
// with its "hover" animation and sound and the others with "unselected", moves the
// selection with the arrow keys (wrapping at both ends) and runs the selected button's
// action on Enter, once per press. The selection goes back to the first button at every
// level load and is kept when overlays change. It runs while paused, once per main-loop
// iteration, in the game list only. Main thread only.
#include "engine/behaviors/buttonfunctorfactory.h"
#include "engine/entitysystem.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class buttonSystem : public entitySystem
{
public:
    buttonSystem();

    // Every level load: back to the first row and column.
    void UnloadSpace(int space) override;
    // The grid, the hover pass, then the queued keys.
    void PostUpdate() override;
    // Queues every message for the next post-update; claims none.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;

    // The button the counters select in the current grid, or null without buttons.
    entity* SelectedButton() const;

    std::vector<entity*> buttons;
    std::vector<std::vector<entity*>> rows;
    // Unbounded: reduced modulo the grid's size only when a button is picked.
    int32_t selectedRow = 0;
    int32_t selectedColumn = 0;
    buttonFunctorFactory functors;
    // Cleared when Enter runs an action, set again by Enter's key-up.
    bool enterArmed = true;
    std::deque<std::shared_ptr<message>> messageQueue;

private:
    void BuildGrid();
    void ShowHover();
    void HandleKey(const message& m);
};
