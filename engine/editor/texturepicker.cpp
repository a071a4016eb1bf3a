/*
 * Offers the images of the texture folder in a modal ImGui window and hands the chosen name to the
 * widget that asked. Open only records the request; Chosen opens and draws the window, so the same
 * widget has to call it with the same id in the frames that follow. Panels get the picker from
 * TexturePicker, which prefers a replacement when one is set.
 */
#include "engine/editor/texturepicker.h"

#include "engine/graphics/texturefactory.h"
#include "engine/levelloader.h"

#include <imgui.h>

#include <vector>

namespace
{
const char* const pickerTitle = "Select Texture";

// A modal ImGui window listing the images, opened by the widget that asks and drawn in
// that widget's ID scope.
class imguiTexturePicker : public texturePicker
{
public:
    void Open(unsigned int id) override
    {
        requester = id;
        opening = true;
        // The folder is read once per opening, so a file added meanwhile shows up at the next one.
        names = ListImageNames();
        row = -1;
    }

    std::optional<std::string> Chosen(unsigned int id) override
    {
        // A requester of 0 means that no request is pending; other widgets' calls leave here
        // without drawing.
        if (requester == 0 || id != requester)
            return std::nullopt;
        if (opening)
        {
            // OpenPopup and BeginPopupModal must run in the same ID scope to mean the same popup,
            // which is why this waits until Chosen.
            ImGui::OpenPopup(pickerTitle);
            opening = false;
        }
        if (!ImGui::BeginPopupModal(pickerTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        {
            // The window is no longer open, so the request ends without an answer.
            requester = 0;
            return std::nullopt;
        }
        std::optional<std::string> chosen;
        ImGui::Text("%s", textureFolder);
        if (ImGui::BeginListBox("Images"))
        {
            for (int i = 0; i < static_cast<int>(names.size()); ++i)
                if (ImGui::Selectable(names[static_cast<size_t>(i)].c_str(), i == row,
                                      ImGuiSelectableFlags_AllowDoubleClick))
                {
                    row = i;
                    if (ImGui::IsMouseDoubleClicked(0))
                        chosen = names[static_cast<size_t>(i)];
                }
            ImGui::EndListBox();
        }
        if (ImGui::Button("Open") && row >= 0 && row < static_cast<int>(names.size()))
            chosen = names[static_cast<size_t>(row)];
        ImGui::SameLine();
        const bool cancelled = ImGui::Button("Cancel");
        if (chosen || cancelled)
        {
            ImGui::CloseCurrentPopup();
            requester = 0;
        }
        ImGui::EndPopup();
        return chosen;
    }

private:
    unsigned int requester = 0;
    bool opening = false;
    std::vector<std::string> names;
    int row = -1;
};

imguiTexturePicker imguiPicker;
texturePicker* replacement = nullptr;
} // namespace

texturePicker& TexturePicker()
{
    return replacement ? *replacement : imguiPicker;
}

void SetTexturePicker(texturePicker* picker)
{
    // Only the pointer is kept: the caller's picker must live until it is replaced or reset with
    // null.
    replacement = picker;
}

std::vector<std::string> ListImageNames()
{
    std::vector<std::string> names;
    // The match is case-sensitive: "tree.png" gives "tree", "tree.PNG" is skipped. A file named
    // just ".png" fails the size test, so no name is empty.
    const std::string extension = ".png";
    for (const std::string& file : ListFiles(textureFolder))
        if (file.size() > extension.size() &&
            file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
            names.push_back(file.substr(0, file.size() - extension.size()));
    return names;
}
