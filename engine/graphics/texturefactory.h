#pragma once
// Images of GameData/Assets/Art/Images, named by their file name without ".png", loaded
// the first time a name is asked for and kept for the rest of the program. A name with
// no file gives the texture named "error".
#include "engine/factory.h"
#include "platform/gpu/gpu.h"

#include <memory>
#include <string>
#include <vector>

// A loaded image; either member is empty after a failed load.
class texture
{
public:
    texture(std::shared_ptr<gpu::Texture2D> resource, std::shared_ptr<gpu::ShaderResourceView> view);

    std::shared_ptr<gpu::Texture2D> resource;
    std::shared_ptr<gpu::ShaderResourceView> shaderResourceView;
};

// The image folder, as the program names it.
inline constexpr const char* textureFolder = "GameData/Assets/Art/Images";

// Loads "GameData/Assets/Art/Images/" + fileName as an RGBA8 texture with its view; a
// failure is reported ("failed to load texture from file") and leaves both empty.
void LoadTextureFile(const std::string& fileName, std::shared_ptr<gpu::Texture2D>& resource,
                     std::shared_ptr<gpu::ShaderResourceView>& view);

class TextureFactory : public factory<std::string, std::shared_ptr<texture>>
{
public:
    // The image loader needs no set-up here; "error" is loaded now, so that every missing
    // name has it to show from the first frame on.
    void Init() override;

    // The entry of the name: the cached one, else the first listed file exactly equal to
    // name + ".png" (case-sensitive), loaded and registered even when the load fails;
    // without such a file the "error" entry (the name itself is not registered).
    std::shared_ptr<texture>& Get(std::string name) override;

    // The folder's entries, folders included, in listing order, each cut at its last ".".
    std::vector<std::string> GetKeys() override;

    // What a pass binds for the name: its view, or the "error" texture's while it has
    // none (null only when "error" could not be loaded either).
    gpu::ShaderResourceView* View(const std::string& name);
};

extern TextureFactory textureFactory;
