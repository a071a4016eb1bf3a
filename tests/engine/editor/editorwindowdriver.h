#pragma once
// Drives the editor's own windows on the headless editor harness as a user would: window
// messages (mouse moves and buttons, keys, typed characters) pumped over ticks, so that
// Dear ImGui sees real clicks. An item is found by moving the mouse over its window until
// ImGui reports that very item (by its id) hovered.
#include "tests/engine/editor/imguiids.h"
#include "tests/support/gameharness.h"

#include <string>
#include <vector>

namespace editortest
{

class windowDriver
{
public:
    explicit windowDriver(gameharness::gameHarness& game) : game(game) {}

    // Leaves the mouse over the item at `path` in the window of that title; false, after a
    // test failure, when the window or the item is not there.
    bool Hover(const std::string& window, const std::vector<imguitest::idPart>& path);
    // Hovers, then presses and releases the left button there.
    bool Click(const std::string& window, const std::vector<imguitest::idPart>& path);
    bool Click(const std::string& window, const std::string& label)
    {
        return Click(window, std::vector<imguitest::idPart>{label});
    }
    // The window's close box.
    bool Close(const std::string& window) { return Click(window, "#CLOSE"); }
    // Clicks into the text field, selects all it holds, types `text` and presses Enter.
    bool Type(const std::string& window, const std::string& label, const std::string& text);
    // Opens the combo and picks its entry `index`, labelled `entry`.
    bool Pick(const std::string& window, const std::string& combo, int index, const std::string& entry);
    // Clicks the row `index`, labelled `entry`, of the list box.
    bool PickRow(const std::string& window, const std::string& listBox, int index, const std::string& entry);
    // Follows a path of menus from the main menu bar and clicks its last item
    // ({"File", "New", "Level..."}).
    bool Menu(const std::vector<std::string>& items);

    // Whether a window of that title was drawn in the last frame.
    bool Shows(const std::string& window) const;

private:
    void Press(bool ctrl = false);

    gameharness::gameHarness& game;
};

} // namespace editortest
