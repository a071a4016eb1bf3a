// The bundled archetypes in the running game: a small level made only of them (each level
// file giving no more than a name, an archetype and a place) loads without a report, its
// player stands on its platform, runs, jumps and takes the positive pole's look.
#include "engine/component/renderer/renderer.h"
#include "engine/component/transform/transform.h"
#include "engine/graphics/textureshaderhandler.h"
#include "tests/support/gameharness.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Every file of a repository folder, by its path, read before the harness moves away.
std::map<std::string, std::string> ReadFolder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[folder + "/" + entry.path().filename().string()] = testsupport::ReadText(entry.path());
    return files;
}

std::string Placed(const std::string& name, const std::string& archetype, float x, float y, float width,
                   float height)
{
    return "{\"name\": \"" + name + "\", \"archetype\": \"" + archetype +
           "\", \"ct_transform\": {\"pos\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
           ", \"z\": 0}, \"scl\": {\"x\": " + std::to_string(width) + ", \"y\": " + std::to_string(height) +
           "}, \"rot\": 0, \"coordSystem\": 0}}";
}

std::string PlayerTexture(const gameharness::gameHarness& game)
{
    renderer* r = game.Get<renderer>("player", ct::renderer);
    if (!r)
        return "";
    const auto found = r->shaders.find(ShadingType::Texture);
    return found == r->shaders.end() ? "" : static_cast<textureShaderHandler&>(*found->second).textureID;
}

TEST(BundledArchetypes, MakeALevelThePlayerCanStandRunJumpAndPolariseIn)
{
    std::map<std::string, std::string> files = ReadFolder("GameData/Ents");
    files.merge(ReadFolder("GameData/Assets/Art/AnimationJSON"));

    gameharness::gameHarness game;
    for (const auto& [path, text] : files)
        game.Write(path, text);
    const struct
    {
        const char* name;
        const char* archetype;
        float x, y, width, height;
    } placed[] = {
        {"player", "player", 0, 1, 1, 1.5f},
        {"floor", "platform", 0, -1, 14, 1},
        {"arm", "arm", 0, 1, 2, 0.5f},
        {"posDisc", "posDisc", 0, 1, 0.5f, 0.5f},
        {"negDisc", "negDisc", 0, 1, 0.5f, 0.5f},
        {"camera", "camera", 0, 0, 1, 1},
        {"fall", "KillZone", 0, -20, 400, 4},
        {"music", "BackgroundMusic", 0, 0, 1, 1},
    };
    for (const auto& p : placed)
        game.Write(std::string("GameData/Levels/Level/") + p.name + ".json",
                   Placed(p.name, p.archetype, p.x, p.y, p.width, p.height));

    game.LoadLevel("Level", 240);
    EXPECT_EQ(game.ErrorTexts(), std::vector<std::string>{});
    transform* t = game.Get<transform>("player", ct::transform);
    ASSERT_NE(t, nullptr);
    // Standing: the floor's top is at -0.5, the player's feet 0.735 below its centre.
    EXPECT_NEAR(t->position.y, 0.235f, 0.1f);
    const float startX = t->position.x;

    game.KeyDown('D');
    game.Tick(60);
    game.KeyUp('D');
    game.Tick(30);
    EXPECT_GT(t->position.x, startX + 1.0f);

    const float groundY = t->position.y;
    game.KeyDown(' ');
    game.Tick(30);
    EXPECT_GT(t->position.y, groundY + 0.5f);
    game.KeyUp(' ');
    game.Tick(180);
    EXPECT_NEAR(t->position.y, groundY, 0.1f);

    EXPECT_EQ(PlayerTexture(game), "char_Animation_Neu");
    game.KeyDown('Q');
    game.Tick(10);
    EXPECT_EQ(PlayerTexture(game), "char_Animation_Pos");
    game.KeyUp('Q');
    game.Tick(10);
    EXPECT_EQ(PlayerTexture(game), "char_Animation_Neu");
    EXPECT_EQ(game.ErrorTexts(), std::vector<std::string>{});
}

} // namespace
