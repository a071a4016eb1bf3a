/*
 * Reads and writes the clipboard's text through SDL once video runs, copying SDL's string into a
 * std::string before freeing it.
 */
#include "platform/window/clipboard.h"

#include <SDL.h>

namespace platform
{

std::string GetClipboardText()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool SetClipboardText(const std::string& text)
{
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace platform
