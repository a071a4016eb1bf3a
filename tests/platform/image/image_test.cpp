/*
 * Encodes tiny PNGs in memory with stb's writer and passes them to DecodeImage directly, or to
 * LoadImageFile by way of a file in a scoped working directory. Successful results are compared
 * byte for byte as RGBA with the top row first. Failures are checked through the status code and
 * through StatusText, which turns that code into a message with details of the failure. Those
 * details are read before another decode or load is made.
 */
#include "platform/image/image.h"
#include "platform/status/statustext.h"
#include "tests/support/tempdir.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Rows are packed without padding, so the stride is width times channels and pixels must hold
// height times that many bytes.
std::vector<uint8_t> EncodePng(int width, int height, int channels, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bytes;
    // stb takes a plain function pointer, so the lambda can't capture the vector and gets it
    // through the context argument. It appends, which keeps the bytes whole if the writer delivers
    // them in several pieces.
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
        // Four pixels need 4 * channels input bytes, while the decoded result has 16 bytes
        // whatever the input. Grey is copied to three channels: {100, 50} becomes {100, 100, 100,
        // 50}.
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
    // One red row of three pixels, 12 bytes, with a blue row below. Unequal sides expose a swapped
    // width and height, and unequal rows expose a flipped image.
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
    // The status is a bare number, yet its text must name the file, so the text is checked before
    // the next load can fail.
    const int32_t missing = platform::LoadImageFile("missing.png", decoded);
    EXPECT_EQ(missing, platform::kImageReadFailed);
    EXPECT_NE(platform::StatusText(missing).find("missing.png"), std::string::npos)
        << platform::StatusText(missing);

    testsupport::WriteText("text.png", "just some text");
    const int32_t notPng = platform::LoadImageFile("text.png", decoded);
    EXPECT_EQ(notPng, platform::kImageDecodeFailed);
    EXPECT_NE(platform::StatusText(notPng).find("text.png"), std::string::npos)
        << platform::StatusText(notPng);
    // The same image object went through both failed loads and must hold no pixels.
    EXPECT_TRUE(decoded.rgba.empty());

    // A truncated image.
    const std::vector<uint8_t> png = EncodePng(8, 8, 4, std::vector<uint8_t>(256, 7));
    EXPECT_EQ(platform::DecodeImage(png.data(), png.size() / 2, decoded), platform::kImageDecodeFailed);
    EXPECT_EQ(platform::DecodeImage(nullptr, 0, decoded), platform::kImageDecodeFailed);
    EXPECT_EQ(decoded.width, 0u);
}

// Only PNG is decoded: other formats' bytes in a ".png" are refused by their signature,
// however a decoder for them would take them; what is no file is refused unread.
TEST(Image, OnlyPngFilesAreDecoded)
{
    testsupport::ScopedWorkingDir folder;
    const std::vector<uint8_t> png = EncodePng(2, 2, 4, std::vector<uint8_t>(16, 9));
    // The byte strings given with a length contain zeros, which would end them early without it.
    // "signature only" is the opposite of the others: it passes as PNG by its first 8 bytes and
    // must fail for having nothing after them.
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"jpeg", std::string("\xff\xd8\xff\xc4\x00\xff\x00\xff\x3d", 9)},
        {"psd", std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\2\0\0\0\2\0\x08\0\3", 26)},
        {"gif", "GIF89a\2\0\2\0\0\0\0;"},
        {"bmp", std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18)},
        {"signature only", std::string(reinterpret_cast<const char*>(png.data()), 8)},
    };
    for (const Case& c : cases)
    {
        platform::image decoded;
        EXPECT_EQ(platform::DecodeImage(c.bytes.data(), c.bytes.size(), decoded),
                  platform::kImageDecodeFailed)
            << c.name;
        EXPECT_TRUE(decoded.rgba.empty()) << c.name;
    }
    platform::image decoded;
    EXPECT_NE(
        platform::StatusText(platform::DecodeImage(cases[0].bytes.data(), 9, decoded)).find("not a PNG"),
        std::string::npos);

    // A chunk that declares more than the file holds: the decoder would allocate it first.
    std::string huge(png.begin(), png.end());
    const size_t idat = huge.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // A PNG chunk stores its length in the four bytes before its type, highest byte first, hence
    // the step back from "IDAT". 0xa1530000 is 2706571264, the number the message must quote,
    // while the real file is tiny.
    huge.replace(idat - 4, 4, std::string("\xa1\x53\x00\x00", 4));
    const int32_t status = platform::DecodeImage(huge.data(), huge.size(), decoded);
    EXPECT_EQ(status, platform::kImageDecodeFailed);
    EXPECT_NE(platform::StatusText(status).find("declares 2706571264 bytes"), std::string::npos)
        << platform::StatusText(status);

    std::filesystem::create_directories("folder.png");
    // The device behind this link yields zeros without end, so a loader that read until end of
    // file would not return. Both paths exist but are no regular files, and both must fail as read
    // errors that name the path.
    std::filesystem::create_symlink("/dev/zero", "zero.png");
    for (const char* path : {"folder.png", "zero.png"})
    {
        const int32_t status = platform::LoadImageFile(path, decoded);
        EXPECT_EQ(status, platform::kImageReadFailed) << path;
        EXPECT_NE(platform::StatusText(status).find(path), std::string::npos) << platform::StatusText(status);
    }
}

} // namespace
