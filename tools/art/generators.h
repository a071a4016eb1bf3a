#pragma once
// The generators of the bundled art. Each writes its pictures into `images` and its
// sheet files into `sheets`, and returns false when a file could not be written.
#include <string>

namespace art
{

struct outputFolders
{
    std::string images; // GameData/Assets/Art/Images
    std::string sheets; // GameData/Assets/Art/AnimationJSON
};

bool MakeBasics(const outputFolders& out);    // error picture, font sheet
bool MakeScreens(const outputFolders& out);   // backgrounds, title screens, loading screen
bool MakePlayer(const outputFolders& out);    // the player's three polarity sheets
bool MakeProps(const outputFolders& out);     // discs, arm, platforms, hazards, pickups
bool MakeInterface(const outputFolders& out); // buttons, HUD, timer bar, tutorial pictures
bool MakeParticles(const outputFolders& out); // dust, sparks, fire, smoke, ghosting

} // namespace art
