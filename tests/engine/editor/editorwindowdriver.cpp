#include "tests/engine/editor/editorwindowdriver.h"

#include "engine/editor/imguibinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace editortest
{
namespace
{
// Every message pumped (one per tick), then one frame more in which ImGui sees the last.
void Settle(gameharness::gameHarness& game)
{
    for (int i = 0; i < 64 && game.PendingInput() > 0; ++i)
        game.Tick();
    // The frame that acts on the last message, and the one that shows the outcome.
    game.Tick(2);
}

bool Hovers(const std::vector<ImGuiID>& ids)
{
    const ImGuiID hovered = ImGui::GetCurrentContext()->HoveredId;
    return hovered && std::find(ids.begin(), ids.end(), hovered) != ids.end();
}

void MoveTo(gameharness::gameHarness& game, ImVec2 p)
{
    game.MouseMove(static_cast<int>(p.x), static_cast<int>(p.y));
}

// A menu opens as the mouse passes over it, and then takes the mouse from every other
// window: a click on the bare scene closes it, as it would for a user.
void CloseMenus(gameharness::gameHarness& game)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    MoveTo(game, ImVec2(display.x - 2.0f, display.y - 2.0f));
    game.Tick();
    game.Pass(0.5);
    game.MouseButton(0, true);
    game.MouseButton(0, false);
    Settle(game);
}

// A window keeps the size it first took; one whose content has grown since is dragged
// larger by its corner, as a user would, so that every widget can be reached.
void Enlarge(gameharness::gameHarness& game, const ImGuiWindow& window)
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    MoveTo(game, ImVec2(window.Pos.x + window.Size.x - 3.0f, window.Pos.y + window.Size.y - 3.0f));
    game.Tick(2);
    game.MouseButton(0, true);
    game.Tick(2);
    MoveTo(game, ImVec2(display.x - 2.0f, display.y - 2.0f));
    game.Tick(2);
    game.MouseButton(0, false);
    Settle(game);
}

// Moves the mouse over the window, left edge of the content first (where widgets start)
// and then across, until ImGui reports the wanted item hovered. The editor's frame begins
// before the window messages of its iteration are pumped, so a frame sees where the mouse
// was one move earlier: a hit is checked again with the mouse back there.
bool Find(gameharness::gameHarness& game, const std::string& title, const std::vector<ImGuiID>& ids)
{
    game.Tick();
    ImGuiWindow* window = ImGui::FindWindowByName(title.c_str());
    if (!window || !window->Active)
        return false;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Menus and combo lists are windows of their own, opened by the steps before.
    const bool inPopup = (window->Flags & ImGuiWindowFlags_Popup) != 0;
    const auto menuOpen = [&g, inPopup] { return !inPopup && g.OpenPopupStack.Size > 0; };
    if (menuOpen())
        CloseMenus(game);
    if (window->ScrollMax.y > 0.0f && !(window->Flags & ImGuiWindowFlags_NoResize))
        Enlarge(game, *window);
    const ImVec2 from = window->Pos;
    const ImVec2 size = window->Size;
    const float height = std::min(size.y, window->TitleBarHeight() + window->ContentSize.y +
                                              2.0f * window->WindowPadding.y + 8.0f);
    // Widgets start at the left edge of the content; the close box sits at the right end
    // of the title bar; then across, for widgets on the same line as others.
    std::vector<float> columns = {ImGui::GetStyle().WindowPadding.x + 3.0f, size.x - 10.0f};
    for (float column = 20.0f; column < size.x - 10.0f; column += 12.0f)
        columns.push_back(column);
    std::optional<ImVec2> previous;
    for (const float column : columns)
        for (float row = 2.0f; row <= height; row += 5.0f)
        {
            const ImVec2 at(from.x + column, from.y + row);
            MoveTo(game, at);
            game.Tick();
            if (previous && Hovers(ids))
            {
                MoveTo(game, *previous);
                game.Tick(2);
                if (Hovers(ids))
                    return true;
            }
            previous = at;
            if (menuOpen())
            {
                CloseMenus(game);
                previous.reset();
            }
        }
    return false;
}

std::vector<ImGuiID> IdsIn(const std::string& title, const std::vector<std::vector<imguitest::idPart>>& paths)
{
    std::vector<ImGuiID> ids;
    if (ImGuiWindow* window = ImGui::FindWindowByName(title.c_str()))
        for (const auto& path : paths)
            ids.push_back(imguitest::IdBelow(window->ID, path));
    return ids;
}
} // namespace

bool windowDriver::Hover(const std::string& window, const std::vector<imguitest::idPart>& path)
{
    game.Tick();
    if (Find(game, window, IdsIn(window, {path})))
        return true;
    std::string windows;
    for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active)
            windows += std::string(" \"") + w->Name + "\" at " + std::to_string(w->Pos.x) + "," +
                       std::to_string(w->Pos.y) + " size " + std::to_string(w->Size.x) + "," +
                       std::to_string(w->Size.y);
    ADD_FAILURE() << "nothing to point at in \"" << window << "\"; windows, back to front:" << windows;
    return false;
}

void windowDriver::Press(bool ctrl)
{
    // Apart from any earlier click, so that no two are taken for a double click.
    game.Pass(0.5);
    if (ctrl)
        game.KeyDown(vk::control);
    game.MouseButton(0, true);
    game.MouseButton(0, false);
    if (ctrl)
        game.KeyUp(vk::control);
    Settle(game);
}

bool windowDriver::Click(const std::string& window, const std::vector<imguitest::idPart>& path)
{
    if (!Hover(window, path))
        return false;
    Press();
    return true;
}

bool windowDriver::Type(const std::string& window, const std::string& label, const std::string& text)
{
    if (!Click(window, label))
        return false;
    // Whatever the field held is replaced.
    game.KeyDown(vk::control);
    game.KeyDown('A');
    game.KeyUp('A');
    game.KeyUp(vk::control);
    game.TypeText(text);
    game.KeyDown(vk::enter);
    game.KeyUp(vk::enter);
    Settle(game);
    return true;
}

bool windowDriver::Pick(const std::string& window, const std::string& combo, int index,
                        const std::string& entry)
{
    if (!Click(window, combo))
        return false;
    if (Click("##Combo_00", {index, entry}))
        return true;
    ADD_FAILURE() << "no entry \"" << entry << "\" in " << combo;
    return false;
}

bool windowDriver::PickRow(const std::string& window, const std::string& listBox, int index,
                           const std::string& entry)
{
    // A list box is a child window named after its parent and its id.
    ImGuiWindow* parent = ImGui::FindWindowByName(window.c_str());
    if (!parent)
        return false;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", imguitest::IdBelow(parent->ID, {listBox}));
    for (ImGuiWindow* child : ImGui::GetCurrentContext()->Windows)
    {
        const std::string name = child->Name;
        if (name.rfind(window + "/", 0) == 0 && name.find(hex) != std::string::npos)
            return Click(name, {index, entry});
    }
    ADD_FAILURE() << "no list box " << listBox << " in " << window;
    return false;
}

bool windowDriver::Menu(const std::vector<std::string>& items)
{
    for (size_t i = 0; i < items.size(); ++i)
    {
        char popup[16];
        std::snprintf(popup, sizeof popup, "##Menu_%02d", static_cast<int>(i) - 1);
        const std::string window = i == 0 ? "##MainMenuBar" : popup;
        // A menu bar's menus are below its own id scope; a menu item is a selectable
        // below the scope of its label.
        const std::vector<ImGuiID> ids = IdsIn(window, {{items[i]}, {"##menubar", items[i]}, {items[i], ""}});
        if (!Find(game, window, ids))
        {
            ADD_FAILURE() << "no menu item \"" << items[i] << "\"";
            return false;
        }
        // A menu opens on a click in the bar; one inside a menu opens as the mouse rests.
        if (i == 0 || i + 1 == items.size())
            Press();
        else
            game.Tick(3);
    }
    return true;
}

bool windowDriver::Shows(const std::string& window) const
{
    const ImGuiWindow* w = ImGui::FindWindowByName(window.c_str());
    return w && w->Active;
}

} // namespace editortest
