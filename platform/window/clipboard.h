#pragma once
// The system clipboard as text, for the editor's text fields. Main thread only; both
// do nothing useful before the window layer has started SDL's video.
#include <string>

namespace platform
{

// The clipboard's text, empty when it holds none.
std::string GetClipboardText();

// Replaces the clipboard's content with the text. False when SDL refuses.
bool SetClipboardText(const std::string& text);

} // namespace platform
