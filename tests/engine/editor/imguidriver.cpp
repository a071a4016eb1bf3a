/*
 * Runs a test's drawing code in ImGui frames without a renderer and plays mouse and keyboard input
 * into them. The methods that act on an item have Find sweep the mouse over a window until ImGui's
 * hovered id equals the one IdBelow computes, then have Press play a click at that spot. Every
 * frame passes through DrawFrame, which sets the jump target that the assertion handler returns
 * to; a failed assertion marks the driver, and its later frames are skipped. The jump target and
 * the message are shared by all drivers, so frames must not nest or run on several threads.
 */
#include "tests/engine/editor/imguidriver.h"

#include "engine/componentregistries.h"
#include "engine/json.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <assert.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Where an assertion inside a frame goes back to; null outside frames.
std::jmp_buf* assertionExit = nullptr;
// longjmp carries only an int, so the message reaches DrawFrame through this variable.
std::string assertionText;

const char* const panelWindow = "Panels";
constexpr float windowWidth = 700.0f, windowHeight = 2000.0f;
constexpr int enterKey = 13, backspaceKey = 8, selectAllKey = 'A';

// One frame in the panel window; false, with the failure reported and a fresh context
// in place of the broken one, when an assertion ended it.
bool DrawFrame(const std::function<void()>& draw)
{
    // The buffer lives on this stack frame, so assertionExit is cleared on both ways out; a
    // pointer left behind would send a later assertion into a frame that has already returned.
    std::jmp_buf exit;
    assertionExit = &exit;
    // The direct call gives 0 and draws; a jump from the assertion handler comes back here with 1
    // and falls through to the failure report.
    if (setjmp(exit) == 0)
    {
        ImGui::NewFrame();
        // Position and size apply to the next window begun, so both calls must come before Begin.
        // Pinning them each frame keeps item coordinates steady between finding and clicking.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(windowWidth, windowHeight));
        ImGui::Begin(panelWindow);
        draw();
        ImGui::End();
        ImGui::Render();
        assertionExit = nullptr;
        return true;
    }
    assertionExit = nullptr;
    ADD_FAILURE() << "ImGui assertion: " << assertionText;
    return false;
}
} // namespace

// ImGui reports a broken contract through assert(): in these tests the frame ends there
// and the test fails, instead of the whole program stopping.
extern "C" void __assert_fail(const char* assertion, const char* file, unsigned int line,
                              const char* function) noexcept
{
    assertionText = std::string(assertion) + " (" + file + ":" + std::to_string(line) + ", " + function + ")";
    // Without a frame to return to, the handler must not return either: it prints the message and
    // aborts, as a failed assert normally does.
    if (assertionExit)
        std::longjmp(*assertionExit, 1);
    std::fprintf(stderr, "assertion failed: %s\n", assertionText.c_str());
    std::abort();
}

namespace imguitest
{

driver::driver(drawing d) : draw(std::move(d))
{
    context = ImGui::CreateContext();
    // CreateContext does not replace a context that is already current, so the new one is selected
    // explicitly.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // With no ini file, window layout is neither loaded nor saved, and one test's state cannot
    // reach another.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(windowWidth + 100.0f, windowHeight + 100.0f);
    // Long enough that two clicks of a script are never taken for a double click.
    io.DeltaTime = 0.5f;
    // Type sets these same indices in KeysDown; ImGui recognises the keys only through this map.
    io.KeyMap[ImGuiKey_Enter] = enterKey;
    io.KeyMap[ImGuiKey_Backspace] = backspaceKey;
    io.KeyMap[ImGuiKey_A] = selectAllKey;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // NewFrame requires a built font atlas, and with no renderer nothing else would ask for it.
    // The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    io.MousePos = ImVec2(-1.0f, -1.0f);
}

driver::~driver()
{
    ImGui::DestroyContext(context);
}

// Selects this driver's context first, since another driver may have made its own current in the
// meantime.
void driver::Frame(int count)
{
    ImGui::SetCurrentContext(context);
    for (int i = 0; i < count && !asserted; ++i)
        asserted = !DrawFrame(draw);
}

// On success the mouse stays over the item and x and y hold its position; on failure they are left
// untouched. No button is pressed during the sweep, so searching only hovers.
bool driver::Find(const std::string& windowName, const std::vector<idPart>& path, float* x, float* y)
{
    // Two frames: a window measures its content in the frame after it was drawn.
    Frame(2);
    ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    if (!window)
        return false;
    const ImGuiID id = imguitest::IdBelow(window->ID, path);
    const ImVec2 from = window->Pos;
    const ImVec2 size = window->Size;
    ImGuiIO& io = ImGui::GetIO();
    // Widgets start at the left edge of the content; full-width rows are met there too.
    // Only as far down as the window's content reached in the last frame.
    const float height =
        std::min(size.y, window->ContentSize.y + 2.0f * ImGui::GetStyle().WindowPadding.y + 40.0f);
    // Rows are 3 pixels apart in each of eight columns; in the 700 pixel wide panel window the
    // first column lies at x = 14. The later columns reach widgets that sit further along a shared
    // line.
    for (float column : {0.02f, 0.15f, 0.2f, 0.3f, 0.45f, 0.7f, 0.8f, 0.9f})
        for (float row = 1.0f; row < height && !asserted; row += 3.0f)
        {
            io.MousePos = ImVec2(from.x + column * size.x, from.y + row);
            Frame();
            if (ImGui::GetCurrentContext()->HoveredId == id)
            {
                *x = io.MousePos.x;
                *y = io.MousePos.y;
                return true;
            }
        }
    return false;
}

// Press and release need a frame each, because ImGui detects both by comparing the button with its
// state in the frame before. Ctrl stays held through the two frames.
void driver::Press(float x, float y, bool ctrl)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.KeyCtrl = ctrl;
    io.MouseDown[0] = true;
    Frame();
    io.MouseDown[0] = false;
    Frame();
    io.KeyCtrl = false;
}

bool driver::Shows(const std::vector<idPart>& path)
{
    float x = 0, y = 0;
    return Find(panelWindow, path, &x, &y);
}

bool driver::Click(const std::vector<idPart>& path)
{
    float x = 0, y = 0;
    if (!Find(panelWindow, path, &x, &y))
    {
        ADD_FAILURE() << "no item to click";
        return false;
    }
    Press(x, y, false);
    return true;
}

bool driver::ClickIn(const std::string& window, const std::vector<idPart>& path)
{
    float x = 0, y = 0;
    if (!Find(window, path, &x, &y))
    {
        ADD_FAILURE() << "no item to click in " << window;
        return false;
    }
    Press(x, y, false);
    return true;
}

bool driver::Type(const std::vector<idPart>& path, const std::string& text, const std::string& window)
{
    float x = 0, y = 0;
    if (!Find(window, path, &x, &y))
    {
        ADD_FAILURE() << "no item to type into";
        return false;
    }
    Press(x, y, true);
    ImGuiIO& io = ImGui::GetIO();
    // Whatever the field held is replaced.
    io.KeyCtrl = true;
    // The key goes up again before the text is queued, so the selection is in place when the first
    // character replaces it.
    io.KeysDown[selectAllKey] = true;
    Frame();
    io.KeysDown[selectAllKey] = false;
    io.KeyCtrl = false;
    for (const char c : text)
        io.AddInputCharacter(static_cast<unsigned int>(static_cast<unsigned char>(c)));
    Frame();
    // Enter commits the text; the frame after its release lets the next Enter count as a new key
    // press.
    io.KeysDown[enterKey] = true;
    Frame();
    io.KeysDown[enterKey] = false;
    Frame();
    return true;
}

bool driver::Pick(const std::vector<idPart>& combo, int index, const std::string& entry,
                  const std::string& window)
{
    if (!ClickIn(window, combo))
        return false;
    Frame();
    float x = 0, y = 0;
    // ImGui names a combo's popup window by its depth among open popups, so this name fits a combo
    // that is not itself inside a popup. An entry's id is its pushed index, then its label.
    if (!Find("##Combo_00", {index, entry}, &x, &y))
    {
        ADD_FAILURE() << "no combo entry " << entry;
        return false;
    }
    Press(x, y, false);
    return true;
}

bool driver::PickRow(const std::string& listBox, int index, const std::string& entry)
{
    Frame();
    ImGuiWindow* panel = ImGui::FindWindowByName(panelWindow);
    if (!panel)
        return false;
    char hex[16];
    // A list box draws its rows in a child window, whose name starts with the parent's name and a
    // slash and contains the child's id as eight hex digits. Both parts are matched below, as the
    // rows cannot be found under the panel window itself.
    std::snprintf(hex, sizeof hex, "%08X", imguitest::IdBelow(panel->ID, {listBox}));
    const std::string prefix = std::string(panelWindow) + "/";
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
    {
        const std::string name = window->Name;
        float x = 0, y = 0;
        if (name.rfind(prefix, 0) == 0 && name.find(hex) != std::string::npos &&
            Find(name, {index, entry}, &x, &y))
        {
            Press(x, y, false);
            return true;
        }
    }
    ADD_FAILURE() << "no row " << entry << " in " << listBox;
    return false;
}

// Goes through JSON text rather than handing over the document, so a value that does not survive
// writing shows up. Null when the key has no parser, the text does not parse or the parser wrote
// nothing under the key.
std::shared_ptr<component> SaveAndReload(const std::shared_ptr<component>& c, const std::string& key)
{
    objectParser* parser = FindParser(key);
    if (!parser)
        return nullptr;
    rapidjson::Document written;
    written.SetObject();
    parser->Write(c, written);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    written.Accept(writer);
    rapidjson::Document read;
    read.Parse(text.GetString());
    if (read.HasParseError() || !read.IsObject() || !read.HasMember(key.c_str()))
        return nullptr;
    return parser->Parse(read[key.c_str()]);
}

} // namespace imguitest
