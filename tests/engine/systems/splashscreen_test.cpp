// The bundled SplashScreen drawn whole through the real frame at 64 x 48 and compared with
// its reviewed picture. A changed picture is regenerated only on purpose, with
// POLVANE_REGENERATE_GOLDENS=1; a failing comparison leaves actual.png, expected.png and
// diff.png in the build's artefact folder.
#include "engine/levelloader.h"
#include "tests/engine/systems/frametestsupport.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifndef POLVANE_ARTEFACT_DIR
#define POLVANE_ARTEFACT_DIR "artefacts"
#endif

namespace
{

using frametest::FrameFixture;

// Relative to `repository`, not to the working directory.
const char* const kGolden = "tests/engine/systems/golden/splashscreen_64x48.png";

// Clamps each channel to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 and so 128, while
// 1.7 gives 255. A NaN becomes 0, since fmax returns its other argument.
std::vector<uint8_t> ToBytes(const std::vector<float>& texels)
{
    std::vector<uint8_t> bytes(texels.size());
    for (size_t i = 0; i < texels.size(); ++i)
        bytes[i] = static_cast<uint8_t>(std::lround(std::fmin(std::fmax(texels[i], 0.0f), 1.0f) * 255.0f));
    return bytes;
}

class SplashScreenFrame : public FrameFixture
{
};

TEST_F(SplashScreenFrame, MatchesItsReviewedPicture)
{
    auto level = ReadEntitiesFromDirectory("GameData/Levels/SplashScreen");
    ASSERT_EQ(level.size(), 3u);
    for (auto& e : level)
        Adopt(std::move(e));

    Frame();
    Frame(); // the second frame is what the window shows from then on
    const std::vector<uint8_t> actual = ToBytes(ReadBack());
    // Four bytes per pixel. The loops below step by four and read up to i + 3, so a wrong size has
    // to end the test here.
    ASSERT_EQ(actual.size(), static_cast<size_t>(Width() * Height() * 4));

    // Not blank: the background's violet and the red of the magnet's positive pole are both there.
    size_t reddish = 0, bluish = 0;
    for (size_t i = 0; i < actual.size(); i += 4)
    {
        reddish += actual[i] > 150 && actual[i + 1] < 80 ? 1 : 0;
        bluish += actual[i + 2] > 60 && actual[i] < 120 ? 1 : 0;
    }
    EXPECT_GT(reddish, 8u);
    EXPECT_GT(bluish, 500u);

    const std::filesystem::path golden = repository / kGolden;
    // Only a value that starts with 1 regenerates; unset, empty or 0 goes on to the comparison.
    if (const char* regenerate = std::getenv("POLVANE_REGENERATE_GOLDENS"); regenerate && *regenerate == '1')
    {
        std::filesystem::create_directories(golden.parent_path());
        ASSERT_NE(stbi_write_png(golden.string().c_str(), Width(), Height(), 4, actual.data(), Width() * 4), 0);
        // Skipping ends the test, so a regenerating run doesn't compare the new picture with
        // itself.
        GTEST_SKIP() << "regenerated " << golden;
    }

    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels, so the layout matches `actual` whatever the PNG
    // holds; `channels` receives the file's own count.
    stbi_uc* loaded = stbi_load(golden.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr) << "no golden picture at " << golden;
    // Copied so that stb's buffer can be freed before the size checks, which may leave the test
    // early.
    const std::vector<uint8_t> expected(loaded, loaded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(loaded);
    // Equal sizes make `expected` as long as `actual`, which the shared index below relies on.
    ASSERT_EQ(w, Width());
    ASSERT_EQ(h, Height());

    size_t close = 0;
    int worst = 0;
    // Starts at 255 because the loop writes only the three colour channels, which leaves the diff
    // picture opaque.
    std::vector<uint8_t> diff(actual.size(), 255);
    for (size_t i = 0; i < actual.size(); i += 4)
    {
        // A pixel counts by its worst channel, alpha included.
        int pixelWorst = 0;
        for (size_t c = 0; c < 4; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(int(actual[i + c]) - int(expected[i + c])));
        close += pixelWorst <= 2 ? 1 : 0;
        worst = std::max(worst, pixelWorst);
        // Sixteenfold, so that small differences can be seen: 2 shows as 32, and 16 or more as
        // full white.
        for (size_t c = 0; c < 3; ++c)
            diff[i + c] = static_cast<uint8_t>(std::min(255, pixelWorst * 16));
    }
    const size_t pixels = actual.size() / 4;
    // In whole numbers, at least 99.5 % of the pixels must be close. Of 64 x 48 = 3072 pixels that
    // needs 3057, so 15 may differ by more than 2, but none by more than 8.
    const bool matches = close * 1000 >= pixels * 995 && worst <= 8;
    if (!matches)
    {
        const std::filesystem::path folder = POLVANE_ARTEFACT_DIR;
        std::filesystem::create_directories(folder);
        stbi_write_png((folder / "actual.png").string().c_str(), Width(), Height(), 4, actual.data(), Width() * 4);
        stbi_write_png((folder / "expected.png").string().c_str(), Width(), Height(), 4, expected.data(),
                       Width() * 4);
        stbi_write_png((folder / "diff.png").string().c_str(), Width(), Height(), 4, diff.data(), Width() * 4);
    }
    EXPECT_TRUE(matches) << close << " of " << pixels << " pixels within 2/255, worst difference " << worst
                         << "/255; pictures in " << POLVANE_ARTEFACT_DIR;
}

} // namespace
