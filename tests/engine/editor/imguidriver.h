#pragma once
// Drives editing panels as a user would: a Dear ImGui context of the test's own (no
// renderer), one window per frame in which the test's drawing runs, and a mouse and
// keyboard scripted through ImGui's IO. Items are found by moving the mouse over the
// window until ImGui reports the wanted item hovered. An ImGui assertion inside a frame
// fails the test and ends the frame instead of aborting the program.
#include "engine/component.h"
#include "tests/engine/editor/imguiids.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImGuiContext;

namespace imguitest
{

class driver
{
public:
    using drawing = std::function<void()>;

    explicit driver(drawing draw);
    ~driver();
    driver(const driver&) = delete;
    driver& operator=(const driver&) = delete;

    // `count` frames with the mouse where it is and nothing pressed.
    void Frame(int count = 1);

    // Clicks the item whose identity in the panel window is `path` (the ID scopes the
    // drawing pushes, then the label). False, after a failure, when it is never hovered.
    bool Click(const std::vector<idPart>& path);
    bool Click(const std::string& label) { return Click(std::vector<idPart>{label}); }
    // Clicks the item at `path` in the window of that name (a popup, a modal window).
    bool ClickIn(const std::string& window, const std::vector<idPart>& path);
    // Ctrl+click on a drag, slider or text field, then selects all, types `text` and
    // presses Enter.
    bool Type(const std::vector<idPart>& path, const std::string& text, const std::string& window = "Panels");
    bool Type(const std::string& label, const std::string& text)
    {
        return Type(std::vector<idPart>{label}, text);
    }
    // Opens the combo and picks its entry `index`, labelled `entry`.
    bool Pick(const std::vector<idPart>& combo, int index, const std::string& entry,
              const std::string& window = "Panels");
    bool Pick(const std::string& combo, int index, const std::string& entry)
    {
        return Pick(std::vector<idPart>{combo}, index, entry);
    }
    // Clicks the row `index`, labelled `entry`, of the list box.
    bool PickRow(const std::string& listBox, int index, const std::string& entry);
    // Whether the item was drawn in the last frame, found as Click finds it (hovering
    // only, nothing is pressed).
    bool Shows(const std::vector<idPart>& path);
    bool Shows(const std::string& label) { return Shows(std::vector<idPart>{label}); }

    // Whether an ImGui assertion failed in some frame.
    bool Asserted() const { return asserted; }

private:
    bool Find(const std::string& window, const std::vector<idPart>& path, float* x, float* y);
    void Press(float x, float y, bool ctrl);

    drawing draw;
    ImGuiContext* context = nullptr;
    // Once set, the context is left in the middle of a frame and draws no more.
    bool asserted = false;
};

// Draws one panel for one component each frame and keeps what the frames answered.
template <typename Panel, typename Component> struct panelUnderTest
{
    Panel panel;
    std::shared_ptr<Component> c = std::make_shared<Component>();
    std::vector<bool> answers;
    driver ui{[this] { answers.push_back(panel.Generate(c)); }};

    bool AnyChange() const { return std::find(answers.begin(), answers.end(), true) != answers.end(); }
    bool Always(bool answer) const
    {
        return !answers.empty() &&
               std::all_of(answers.begin(), answers.end(), [&](bool a) { return a == answer; });
    }
};

// The component written as a file writes it and read back by its parser.
std::shared_ptr<component> SaveAndReload(const std::shared_ptr<component>& c, const std::string& key);

template <typename T> std::shared_ptr<T> SaveAndReload(const std::shared_ptr<T>& c, const std::string& key)
{
    return std::dynamic_pointer_cast<T>(SaveAndReload(std::static_pointer_cast<component>(c), key));
}

} // namespace imguitest
