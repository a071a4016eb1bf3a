#pragma once
// Dear ImGui's connection to the program: its OpenGL renderer on the graphics' context,
// the key map over the virtual-key codes the window procedure writes into KeysDown, the
// key repeat, the system clipboard, and each frame's display size, time step and
// modifier keys. The context itself lives for the whole program (the window procedure
// feeds it in every mode); these steps only need one to exist. Main thread only.

// Sets up the renderer on the current GL context and the input settings; false, with
// nothing set up, when there is no context or the renderer cannot start.
bool StartImGuiBinding();

// Starts a UI frame `seconds` after the previous one (a step of at least a microsecond,
// which ImGui requires) over the main window's client area.
void NewImGuiFrame(float seconds);

// Ends the UI frame and draws it over the back buffer; without the renderer the frame is
// only ended.
void RenderImGuiFrame();

// Lets go of the renderer's GL objects; the GL context must still exist.
void StopImGuiBinding();

// The Windows virtual-key codes the editor reads from KeysDown.
namespace vk
{
inline constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, menu = 18, escape = 27,
                     space = 32, pageUp = 33, pageDown = 34, end = 35, home = 36, left = 37, up = 38,
                     right = 39, down = 40, insert = 45, del = 46, f5 = 116;
inline constexpr int letter(char upper)
{
    return upper;
}
} // namespace vk
