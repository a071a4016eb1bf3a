#include "platform/image/image.h"
#include "platform/status/statustext.h"
#include "tests/support/tempdir.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes;
    auto append = [](void* context, void* data, int size)
    {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    EXPECT_NE(
        stbi_write_png_to_func(append, &bytes, width, height, channels, pixels.data(), width * channels), 0);
    return bytes;
}

TEST(Image, RowsComeTopFirstAsRgba)
{
    struct source
    {
        const char* what;
        int channels;
        std::vector<uint8_t> pixels; // 2 x 2
        std::vector<uint8_t> expected;
    };
    const source sources[] = {
        {"RGBA with straight alpha",
         4,
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160},
         {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160}},
        {"RGB gains opaque alpha",
         3,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3},
         {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 255}},
        {"grey with alpha",
         2,
         {0, 255, 100, 50, 200, 0, 255, 255},
         {0, 0, 0, 255, 100, 100, 100, 50, 200, 200, 200, 0, 255, 255, 255, 255}},
    };
    for (const source& s : sources)
    {
        const std::vector<uint8_t> png = EncodePng(2, 2, s.channels, s.pixels);
        platform::image decoded;
        ASSERT_EQ(platform::DecodeImage(png.data(), png.size(), decoded), 0) << s.what;
        EXPECT_EQ(decoded.width, 2u);
        EXPECT_EQ(decoded.height, 2u);
        EXPECT_EQ(decoded.rgba, s.expected) << s.what;
    }
}

TEST(Image, FilesAreReadWhole)
{
    testsupport::ScopedWorkingDir folder;
    const std::vector<uint8_t> top{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::vector<uint8_t> pixels = top;
    pixels.insert(pixels.end(), {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    const std::vector<uint8_t> png = EncodePng(3, 2, 4, pixels);
    testsupport::WriteText("wide.png", std::string(png.begin(), png.end()));
    platform::image decoded;
    ASSERT_EQ(platform::LoadImageFile("wide.png", decoded), 0);
    EXPECT_EQ(decoded.width, 3u);
    EXPECT_EQ(decoded.height, 2u);
    EXPECT_EQ(std::vector<uint8_t>(decoded.rgba.begin(), decoded.rgba.begin() + 12), top)
        << "the top row first";
}

TEST(Image, FailuresSayWhatWentWrong)
{
    testsupport::ScopedWorkingDir folder;
    platform::image decoded;
    const int32_t missing = platform::LoadImageFile("missing.png", decoded);
    EXPECT_EQ(missing, platform::kImageReadFailed);
    EXPECT_NE(platform::StatusText(missing).find("missing.png"), std::string::npos)
        << platform::StatusText(missing);

    testsupport::WriteText("text.png", "just some text");
    const int32_t notPng = platform::LoadImageFile("text.png", decoded);
    EXPECT_EQ(notPng, platform::kImageDecodeFailed);
    EXPECT_NE(platform::StatusText(notPng).find("text.png"), std::string::npos)
        << platform::StatusText(notPng);
    EXPECT_TRUE(decoded.rgba.empty());

    // A truncated image.
    const std::vector<uint8_t> png = EncodePng(8, 8, 4, std::vector<uint8_t>(256, 7));
    EXPECT_EQ(platform::DecodeImage(png.data(), png.size() / 2, decoded), platform::kImageDecodeFailed);
    EXPECT_EQ(platform::DecodeImage(nullptr, 0, decoded), platform::kImageDecodeFailed);
    EXPECT_EQ(decoded.width, 0u);
}

} // namespace
