/*
 * Checks how the texture registry maps a name to a PNG in the image folder, and what it gives when
 * that fails. Each test writes its own files and then calls Init, which loads the error texture;
 * other names are loaded on their first Get. Get returns the registered object, even one whose
 * load failed, while View returns something to bind and falls back to the error texture's view.
 * Reports are collected by the fixture and have to be fetched with TakeBoxes where a test expects
 * them.
 */
#include "tests/engine/graphics/rendertestsupport.h"

#include <gtest/gtest.h>

namespace
{

// The image folder as each test writes it; the registry starts once the files are there.
class Textures : public rendertest::RenderFixture
{
protected:
    bool RepositoryImages() const override { return false; }
    // Does nothing on purpose: Init loads error.png, so each test must write its files first and
    // call Init itself.
    void StartTextures() override {}

    void WriteImage(const std::string& file, uint8_t red)
    {
        // 2 x 2 texels of four channels make 16 bytes, all set to the same value, alpha included.
        rendertest::WritePng("GameData/Assets/Art/Images/" + file, 2, 2, std::vector<uint8_t>(16, red));
    }

    void WriteError() { WriteImage("error.png", 200); }
};

TEST_F(Textures, ANameIsLoadedOnceAndKept)
{
    WriteError();
    WriteImage("a.png", 10);
    textureFactory.Init();
    const std::shared_ptr<texture> first = textureFactory.Get("a");
    ASSERT_TRUE(first && first->resource && first->shaderResourceView);
    EXPECT_EQ(first->resource->GetDesc().width, 2u);
    EXPECT_EQ(first->resource->GetDesc().format, gpu::Format::RGBA8_UNORM);
    std::filesystem::remove("GameData/Assets/Art/Images/a.png");
    // Comparing the pointers shows that the same object comes back, not an equal copy loaded
    // again.
    EXPECT_EQ(textureFactory.Get("a"), first) << "the cached texture, without the file";
}

TEST_F(Textures, NamesWithoutAnExactFileGiveTheErrorTexture)
{
    WriteError();
    WriteImage("Player.png", 10);
    WriteImage("x.png", 20);
    textureFactory.Init();
    const std::shared_ptr<texture> error =
        textureFactory.Find("error") ? *textureFactory.Find("error") : nullptr;
    ASSERT_TRUE(error && error->shaderResourceView) << "loaded at start";

    EXPECT_EQ(textureFactory.Get("player"), error) << "names are case-sensitive";
    EXPECT_EQ(textureFactory.Get("x.png"), error) << "x.png.png does not exist";
    EXPECT_EQ(textureFactory.Get("nothing"), error);
    // Leaving a missing name unregistered is what allows a file written later to be picked up by a
    // further request, as the end of this test checks.
    EXPECT_FALSE(textureFactory.Find("player")) << "a missing name is not registered";
    EXPECT_FALSE(textureFactory.Find("nothing"));
    EXPECT_NE(textureFactory.Get("Player"), error);
    EXPECT_EQ(textureFactory.View("nothing"), error->shaderResourceView.get());

    // A file that appears later is found by the next request.
    WriteImage("late.png", 30);
    EXPECT_NE(textureFactory.Get("late"), error);
}

TEST_F(Textures, AFileThatIsNoImageIsReportedAndShowsTheErrorTexture)
{
    WriteError();
    testsupport::WriteText("GameData/Assets/Art/Images/broken.png", "not a png");
    textureFactory.Init();
    const std::shared_ptr<texture> broken = textureFactory.Get("broken");
    ASSERT_TRUE(broken) << "registered even though the load failed";
    EXPECT_FALSE(broken->resource);
    EXPECT_FALSE(broken->shaderResourceView);
    const std::vector<std::string> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("failed to load texture from file", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("broken.png"), std::string::npos) << boxes[0];

    // Unlike a missing file, a file that exists but fails to load is registered with empty
    // members. That keeps the failure from being reported on each request.
    EXPECT_EQ(textureFactory.Get("broken"), broken);
    EXPECT_TRUE(TakeBoxes().empty()) << "never loaded again";
    // View looks past the registered but empty texture and gives the error texture's view.
    EXPECT_EQ(textureFactory.View("broken"), (*textureFactory.Find("error"))->shaderResourceView.get());
}

TEST_F(Textures, WithoutAnErrorImageNothingBindsAnEmptyTexture)
{
    textureFactory.Init();
    EXPECT_TRUE(TakeBoxes().empty()) << "no error.png is not an error";
    EXPECT_EQ(textureFactory.View("anything"), nullptr) << "null samples as transparent black";
    // Init registers the error entry even without its file, and the failed lookup above adds
    // nothing to it.
    EXPECT_EQ(textureFactory.Entries().size(), 1u) << "only the empty error entry";
}

TEST_F(Textures, KeysAreTheListingCutAtTheLastDot)
{
    WriteError();
    WriteImage("a.png", 1);
    WriteImage("b.old.png", 2);
    std::filesystem::create_directories("GameData/Assets/Art/Images/folder");
    testsupport::WriteText("GameData/Assets/Art/Images/notes", "");
    // GetKeys lists the folder itself and needs no Init. Only the last dot counts, so b.old.png
    // becomes b.old, and neither subfolders nor names without an extension are left out.
    EXPECT_EQ(textureFactory.GetKeys(), (std::vector<std::string>{"a", "b.old", "error", "folder", "notes"}));
}

TEST_F(Textures, AnUnlistableFolderIsReportedAndGivesNothing)
{
    std::filesystem::remove_all("GameData/Assets/Art/Images");
    EXPECT_TRUE(textureFactory.GetKeys().empty());
    // Init was not called, so there is no error texture to fall back on and the result is null.
    EXPECT_FALSE(textureFactory.Get("a"));
    EXPECT_EQ(TakeBoxes().size(), 1u) << "each listing is reported; the same text shows its box once";
}

} // namespace
