/*
 * Loads PNG images the first time their name is asked for and keeps them in the registry. Get
 * tries the registry, then the folder listing, then the "error" texture, and View reduces the
 * result to the pointer a pass binds. Failed loads are cached as well, so View has a second
 * fallback for entries without a view.
 */
#include "engine/graphics/texturefactory.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/trace.h"
#include "platform/fs/datapath.h"
#include "platform/image/image.h"

#include <optional>

TextureFactory textureFactory;

namespace
{

const char* const kCategory = "textureFactory";

// An unreadable folder gives an empty optional, which the callers treat like a folder without
// files.
std::optional<std::vector<std::string>> ListImages()
{
    auto entries = platform::ListDirectory(platform::ResolveDataPath(textureFolder));
    if (!entries)
        Trace(0, "Failed to generate file list", "not_claimed");
    return entries;
}

} // namespace

texture::texture(std::shared_ptr<gpu::Texture2D> resource_, std::shared_ptr<gpu::ShaderResourceView> view)
    : resource(std::move(resource_)), shaderResourceView(std::move(view))
{
}

void LoadTextureFile(const std::string& fileName, std::shared_ptr<gpu::Texture2D>& resource,
                     std::shared_ptr<gpu::ShaderResourceView>& view)
{
    // Cleared first, so a caller's earlier texture cannot survive a failed load.
    resource.reset();
    view.reset();
    platform::image picture;
    int32_t status = platform::LoadImageFile(
        platform::ResolveDataPath(std::string(textureFolder) + "/" + fileName), picture);
    // Without a device the status stays 0, so both outputs stay empty and nothing is traced.
    if (status == 0 && d3dDevice)
    {
        gpu::Texture2DDesc desc;
        desc.width = picture.width;
        desc.height = picture.height;
        desc.format = gpu::Format::RGBA8_UNORM;
        desc.bindFlags = gpu::BindShaderResource;
        status = d3dDevice->CreateTexture2D(desc, picture.rgba.data(), resource);
        if (!gpu::Failed(status))
            status = d3dDevice->CreateShaderResourceView(resource, view);
    }
    if (status != 0)
    {
        TraceHResult(0, "failed to load texture from file", kCategory, status);
        // When only the view could not be made, this drops the texture that was already created.
        resource.reset();
        view.reset();
    }
}

void TextureFactory::Init()
{
    Get("error");
}

std::shared_ptr<texture>& TextureFactory::Get(std::string name)
{
    if (auto it = registry.find(name); it != registry.end())
        return it->second;
    if (const auto entries = ListImages())
    {
        const std::string file = name + ".png";
        for (const std::string& entry : *entries)
        {
            // Comparing with the listing keeps the match case-sensitive even on a file system that
            // ignores case.
            if (entry != file)
                continue;
            std::shared_ptr<gpu::Texture2D> resource;
            std::shared_ptr<gpu::ShaderResourceView> view;
            LoadTextureFile(entry, resource, view);
            // Registered whatever the load gave, so a broken file is read and reported once, not
            // on every request.
            std::shared_ptr<texture>& slot = registry[name];
            slot = std::make_shared<texture>(std::move(resource), std::move(view));
            return slot;
        }
    }
    // Ends the recursion: without an error.png the call below would repeat itself forever. An
    // empty entry is registered instead.
    if (name == "error")
        return registry[name];
    // The missing name is not stored, so each request lists the folder again and finds a file
    // added later.
    return Get("error");
}

std::vector<std::string> TextureFactory::GetKeys()
{
    std::vector<std::string> keys;
    if (const auto entries = ListImages())
        for (const std::string& entry : *entries)
        {
            // "wall.v2.png" becomes "wall.v2"; an entry without a dot is kept whole.
            const size_t dot = entry.rfind('.');
            keys.push_back(dot == std::string::npos ? entry : entry.substr(0, dot));
        }
    return keys;
}

gpu::ShaderResourceView* TextureFactory::View(const std::string& name)
{
    const std::shared_ptr<texture>& entry = Get(name);
    if (entry && entry->shaderResourceView)
        return entry->shaderResourceView.get();
    // Reached when the name's own load failed. If the name was "error" itself, this finds the same
    // entry and returns null.
    const std::shared_ptr<texture>& fallback = Get("error");
    return fallback ? fallback->shaderResourceView.get() : nullptr;
}
