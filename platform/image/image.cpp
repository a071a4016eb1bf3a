#include "platform/image/image.h"

#include "platform/status/statustext.h"

#include <stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace platform
{

namespace
{

int32_t Fail(int32_t code, const std::string& base, const std::string& detail)
{
    RegisterStatusText(code, detail.empty() ? base : base + ": " + detail);
    return code;
}

// Empty on success, else why the bytes are no image.
std::string Decode(const void* bytes, size_t size, image& out)
{
    out = {};
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX))
        return "no data";
    int width = 0, height = 0, channels = 0;
    // The decoder's orientation switch is process-wide; rows stay as stored, top first.
    stbi_set_flip_vertically_on_load(0);
    stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size),
                                            &width, &height, &channels, 4);
    if (!pixels)
    {
        const char* reason = stbi_failure_reason();
        return reason && *reason ? reason : "unknown format";
    }
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return {};
}

} // namespace

int32_t DecodeImage(const void* bytes, size_t size, image& out)
{
    const std::string reason = Decode(bytes, size, out);
    return reason.empty() ? 0 : Fail(kImageDecodeFailed, "the image could not be decoded", reason);
}

int32_t LoadImageFile(const std::string& path, image& out)
{
    out = {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(kImageReadFailed, "the image file could not be read", path);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return Fail(kImageReadFailed, "the image file could not be read", path);
    const std::string reason = Decode(bytes.data(), bytes.size(), out);
    return reason.empty() ? 0
                          : Fail(kImageDecodeFailed, "the image could not be decoded", path + ": " + reason);
}

} // namespace platform
