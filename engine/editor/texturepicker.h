#pragma once
// Choosing an image of GameData/Assets/Art/Images for a panel's texture. The picker is
// asked from inside an ImGui frame: a button opens it for its own widget id, and that
// widget collects the answer in a later frame. Cancelling gives no answer, so the value
// the widget edits stays as it was.
#include <optional>
#include <string>
#include <vector>

class texturePicker
{
public:
    virtual ~texturePicker() = default;
    // The user asked to choose an image for the widget `requester` (an ImGui id).
    virtual void Open(unsigned int requester) = 0;
    // Called by the asking widget in every frame it is drawn: the chosen image's name,
    // without its extension, in the frame the user chooses it; nothing otherwise.
    virtual std::optional<std::string> Chosen(unsigned int requester) = 0;
};

// The picker the panels use: the ImGui one unless a test put its own in place.
texturePicker& TexturePicker();
// Puts `picker` in place of the ImGui one; null restores it.
void SetTexturePicker(texturePicker* picker);

// The image names the picker offers: the ".png" files of the image folder, without the
// extension, in listing order.
std::vector<std::string> ListImageNames();
