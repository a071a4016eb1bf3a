// Makes every picture and sprite sheet of the bundled game from code. The output is the
// same on every run, so the committed files can be checked against a fresh run.
//
// Usage: polvane_art [art folder]   (default GameData/Assets/Art; pictures go into its
//                                    Images folder, sheet files into AnimationJSON)
#include "tools/art/generators.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "GameData/Assets/Art";
    const art::outputFolders out{root + "/Images", root + "/AnimationJSON"};
    std::error_code error;
    std::filesystem::create_directories(out.images, error);
    std::filesystem::create_directories(out.sheets, error);
    const bool ok = art::MakeBasics(out) && art::MakeScreens(out) && art::MakePlayer(out) &&
                    art::MakeProps(out) && art::MakeInterface(out) && art::MakeParticles(out);
    if (!ok)
        std::fprintf(stderr, "art: stopped at the first file that could not be written\n");
    return ok ? 0 : 1;
}
