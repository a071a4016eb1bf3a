#include "platform/image/image.h"

#include "platform/fs/datafile.h"
#include "platform/status/statustext.h"

// PNG alone, built into this file and private to it: the program ships nothing else,
// and the decoders for the other formats are where malformed files do harm.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// 8192 x 8192 x 4 bytes is 256 MiB; a larger size in a few bytes of header is no texture.
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <climits>
#include <cstring>
#include <new>

namespace platform
{

namespace
{

int32_t Fail(int32_t code, const std::string& base, const std::string& detail)
{
    RegisterStatusText(code, detail.empty() ? base : base + ": " + detail);
    return code;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Empty when every chunk up to the end chunk fits in the file, else why not: the decoder
// allocates what a chunk's header declares before it reads the chunk.
std::string CheckPngChunks(const unsigned char* bytes, size_t size)
{
    size_t at = 8;
    while (size - at >= 12)
    {
        const uint32_t length = BigEndian32(bytes + at);
        if (length > size - at - 12)
            return "a chunk declares " + std::to_string(length) + " bytes, more than the file holds";
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            return {};
        at += 12 + static_cast<size_t>(length);
    }
    return "the file ends before its last chunk";
}

// Empty on success, else why the bytes are no image.
std::string Decode(const void* bytes, size_t size, image& out)
{
    out = {};
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX))
        return "no data";
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof signature || std::memcmp(bytes, signature, sizeof signature) != 0)
        return "not a PNG file";
    if (std::string chunks = CheckPngChunks(static_cast<const unsigned char*>(bytes), size); !chunks.empty())
        return chunks;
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
    try
    {
        out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    }
    catch (const std::bad_alloc&)
    {
        out = {};
        stbi_image_free(pixels);
        return "not enough memory for its pixels";
    }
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
    std::string bytes, why;
    if (ReadDataFile(path, kImageDataFile, bytes, &why) != DataFileStatus::Ok)
        return Fail(kImageReadFailed, "the image file could not be read", path + ": " + why);
    const std::string reason = Decode(bytes.data(), bytes.size(), out);
    return reason.empty() ? 0
                          : Fail(kImageDecodeFailed, "the image could not be decoded", path + ": " + reason);
}

} // namespace platform
