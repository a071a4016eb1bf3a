#include "engine/editor/textsdpanel.h"

#include "engine/editor/shaderdatacommon.h"
#include "engine/graphics/text.h"

#include <imgui.h>
#include <imgui_stdlib.h>

void textSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix)
{
    auto* h = dynamic_cast<text*>(handler.get());
    if (!h)
        return;
    DrawEntityShaderDataProperties(handler, prefix);
    if (const auto chosen = TextureSelectButton(prefix + "dialog Texture Select"))
        h->SetTextureName(*chosen);
    ImGui::DragFloat((prefix + "Character Width").c_str(), &h->characterWidth, 0.05f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat((prefix + "Line Height").c_str(), &h->lineHeight, 0.05f, 0.0f, 0.0f, "%.3f");
    DragXY(prefix + "Character Scale", h->scale, 0.05f);
    DragXY(prefix + "Character Offset", h->offset, 0.05f);
    // Edited as a string of its own size, so that no text is cut at a buffer's end.
    ImGui::InputTextMultiline("Text", &h->textString);
}
