/*
 * Connects Dear ImGui to the OpenGL renderer, the keyboard codes and the clipboard. Once a context
 * exists the binding is started, then each frame is opened by NewImGuiFrame and closed by
 * RenderImGuiFrame. One shared flag tells whether the renderer runs; without it frames still open
 * and close, but nothing is drawn.
 */
#include "engine/editor/imguibinding.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/windowglobals.h"
#include "platform/window/clipboard.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <string>

namespace
{
bool rendererStarted = false;

const char* ClipboardText(void*)
{
    // ImGui copies the text before the next call.
    static std::string held;
    // The string is static because ImGui gets a bare pointer that has to outlive this call.
    held = platform::GetClipboardText();
    return held.c_str();
}

void SetClipboard(void*, const char* text)
{
    platform::SetClipboardText(text ? text : "");
}
} // namespace

bool StartImGuiBinding()
{
    if (!ImGui::GetCurrentContext())
        return false;
    // A second start skips the renderer's setup but applies the input settings again; a start
    // after a failure tries the renderer anew.
    if (!rendererStarted)
        rendererStarted = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!rendererStarted)
        return false;

    ImGuiIO& io = ImGui::GetIO();
    // Each pair is an ImGui key and its index in KeysDown. Letter codes equal their capital ASCII
    // letters, and both Enter keys share code 13, so ImGui cannot tell them apart.
    const int map[][2] = {{ImGuiKey_Tab, vk::tab},
                          {ImGuiKey_LeftArrow, vk::left},
                          {ImGuiKey_RightArrow, vk::right},
                          {ImGuiKey_UpArrow, vk::up},
                          {ImGuiKey_DownArrow, vk::down},
                          {ImGuiKey_PageUp, vk::pageUp},
                          {ImGuiKey_PageDown, vk::pageDown},
                          {ImGuiKey_Home, vk::home},
                          {ImGuiKey_End, vk::end},
                          {ImGuiKey_Insert, vk::insert},
                          {ImGuiKey_Delete, vk::del},
                          {ImGuiKey_Backspace, vk::backspace},
                          {ImGuiKey_Space, vk::space},
                          {ImGuiKey_Enter, vk::enter},
                          {ImGuiKey_Escape, vk::escape},
                          {ImGuiKey_KeyPadEnter, vk::enter},
                          {ImGuiKey_A, 'A'},
                          {ImGuiKey_C, 'C'},
                          {ImGuiKey_V, 'V'},
                          {ImGuiKey_X, 'X'},
                          {ImGuiKey_Y, 'Y'},
                          {ImGuiKey_Z, 'Z'}};
    for (const auto& entry : map)
        io.KeyMap[entry[0]] = entry[1];
    // The editor keeps no files of its own: no window layout is saved between runs.
    io.IniFilename = nullptr;
    io.KeyRepeatDelay = 0.25f;
    io.KeyRepeatRate = 0.05f;
    io.GetClipboardTextFn = ClipboardText;
    io.SetClipboardTextFn = SetClipboard;
    io.ClipboardUserData = nullptr;
    return true;
}

void NewImGuiFrame(float seconds)
{
    if (rendererStarted)
        ImGui_ImplOpenGL3_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->IsBuilt())
    {
        // Without the renderer nothing uploads the atlas, but a frame still needs it.
        unsigned char* pixels = nullptr;
        // Asking for the pixels builds the atlas as a side effect; the atlas keeps ownership of
        // them, so nothing is freed here.
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    // A minimised window can have a client area of zero size, so each side is raised to at least
    // 1.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(clientSize.width, 1)),
                            static_cast<float>(std::max(clientSize.height, 1)));
    io.DeltaTime = std::max(seconds, 1e-6f);
    io.KeyCtrl = io.KeysDown[vk::control];
    io.KeyShift = io.KeysDown[vk::shift];
    io.KeyAlt = io.KeysDown[vk::menu];
    io.KeySuper = false;
    ImGui::NewFrame();
}

void RenderImGuiFrame()
{
    // Called even without the renderer, so that the frame begun by NewFrame is closed before the
    // next one.
    ImGui::Render();
    if (!rendererStarted)
        return;
    // Over the finished scene, whatever target the frame's last pass left bound.
    if (d3dContext && backBufferView)
    {
        gpu::RenderTargetView* const target = backBufferView.get();
        d3dContext->OMSetRenderTargets(1, &target, nullptr);
    }
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void StopImGuiBinding()
{
    if (!rendererStarted)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    rendererStarted = false;
}
