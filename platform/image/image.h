#pragma once
// Decoded images for textures: 8-bit RGBA with straight alpha, no colour-space change,
// rows top first (texel 0 is the top-left), whatever the file stored. Only PNG is
// decoded, and only up to 8192 texels a side.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

struct image
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba; // width x height x 4 bytes
};

// Failures, with texts for the status table (the decoder's reason is added to the text).
constexpr int32_t kImageReadFailed = static_cast<int32_t>(0x8A510001u);
constexpr int32_t kImageDecodeFailed = static_cast<int32_t>(0x8A510002u);

// 0, or a failure with `out` left empty. Files are read through the data-file opener.
int32_t DecodeImage(const void* bytes, size_t size, image& out);
int32_t LoadImageFile(const std::string& path, image& out);

} // namespace platform
