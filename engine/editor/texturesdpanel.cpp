/*
 * Draws the panel of a texture pass: the shared entity widgets first, then controls that depend on
 * the shading type, then sampler, image, placement and flips. Sampler and image names are looked
 * up as combo indices in each frame and turned back into names, but unknown names are treated
 * differently: the sampler's is replaced, the image's is kept.
 */
#include "engine/editor/texturesdpanel.h"

#include "engine/editor/combolist.h"
#include "engine/editor/registrynames.h"
#include "engine/editor/shaderdatacommon.h"
#include "engine/graphics/texturefactory.h"
#include "engine/graphics/textureshaderhandler.h"

#include <imgui.h>

void textureSDPropertiesGenerator::Generate(std::shared_ptr<shaderHandler> handler, const std::string& prefix)
{
    // A handler of another class ends the call before anything is drawn.
    auto* h = dynamic_cast<textureShaderHandler*>(handler.get());
    if (!h)
        return;
    const std::string n = TypeLabel(*h);
    DrawEntityShaderDataProperties(handler, prefix);
    if (h->shadingType == ShadingType::Texture)
        DrawHueBlendMode(h->hueBlendID, prefix + "Hue Blend Mode" + n);
    if (h->shadingType == ShadingType::TextureWarp)
        ImGui::DragFloat((prefix + n + "Warp Strength").c_str(), &h->warpStrength, 0.1f, 0.0f, 0.0f, "%.3f");

    const std::vector<std::string> samplers = ListSamplerStateNames();
    int sampler = IndexOf(samplers, h->samplerStateID);
    if (sampler < 0)
        sampler = 0;
    Combo((prefix + "Texture Sampler Mode" + n).c_str(), &sampler, samplers);
    if (sampler >= 0 && sampler < static_cast<int>(samplers.size()))
        h->samplerStateID = samplers[static_cast<size_t>(sampler)];

    // A name with no image (authored elsewhere, or an image not yet copied in) is kept
    // for the file and shown as missing; the combo only replaces it when the user picks.
    const std::vector<std::string> textures = textureFactory.GetKeys();
    int image = IndexOf(textures, h->textureID);
    if (image < 0)
        image = static_cast<int>(textures.size());
    // Remembers the index from before the combo, to tell a pick from a mere redraw. With 12 images
    // a missing name starts at 12 and is kept; picking row 3 differs from 12, is in range and is
    // stored.
    const int shown = image;
    if (Combo((prefix + n + "texture").c_str(), &image, textures) && image != shown && image >= 0 &&
        image < static_cast<int>(textures.size()))
        h->textureID = textures[static_cast<size_t>(image)];
    if (shown == static_cast<int>(textures.size()))
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.4f, 1.0f), "missing image: \"%s\"", h->textureID.c_str());

    // The ImGui picker lists the image folder's files, the combo above the texture factory's keys,
    // so the two need not offer the same names.
    if (const auto chosen = TextureSelectButton(prefix + n + "dialog Texture Select"))
        h->SetTextureName(*chosen);
    DragXY(prefix + n + "texture Offset", h->textureOffset, 0.1f);
    DragXY(prefix + n + "texture Scale", h->textureScale, 0.1f);
    ImGui::Checkbox((prefix + n + "Lock texture Scale To Transform").c_str(), &h->texLockScale);
    ImGui::Checkbox((prefix + n + "flip horizontal").c_str(), &h->texFlip.horizontal);
    ImGui::SameLine();
    ImGui::Checkbox((prefix + n + "flip vertical").c_str(), &h->texFlip.vertical);
}
