#pragma once
// Menu screens for the button and summary tests, written into a harness's GameData:
// a "MenuButton" archetype (transform, colour renderer, the "unselected" and "hover"
// animations, the hover sound, an action), button entities placed on a screen, text
// entities, and sound banks in which each menu sound is a tone of its own, so that the
// mix tells which one-shot an action played.
#include "engine/component/animation/animation.h"
#include "engine/component/sound/sound.h"
#include "engine/systems/soundsystem.h"
#include "tests/platform/audio/audiotestsupport.h"
#include "tests/support/gameharness.h"
#include "tests/support/tempdir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace menutest
{

inline constexpr const char* hoverEvent = "event:/sfx/UI&HUD/menu_hover";

// The tones of the menu sounds, each 0.1 s long; far enough apart to be told apart in
// 0.05 s of mix.
struct tone
{
    const char* event;
    const char* sample;
    double hz;
};
inline const tone tones[] = {
    {"event:/sfx/UI&HUD/menu_select", "select.wav", 400},
    {"event:/sfx/UI&HUD/menu_back", "back.wav", 700},
    {"event:/sfx/UI&HUD/unpause", "unpause.wav", 1000},
    {"event:/sfx/UI&HUD/pause", "pause.wav", 1300},
    {hoverEvent, "hover.wav", 1600},
};

// Replaces the harness's link to the bundled sounds by the tone banks. Call before the
// harness starts.
inline void WriteToneSounds()
{
    namespace fs = std::filesystem;
    fs::remove("GameData/Sound"); // the link only
    const fs::path sound = "GameData/Sound";
    std::string events;
    std::string guids = "{00000000-0000-0000-0000-000000000001} bank:/Master Bank\n"
                        "{00000000-0000-0000-0000-000000000002} bank:/Master Bank.strings\n"
                        "{00000000-0000-0000-0000-000000000003} bank:/ambience\n"
                        "{00000000-0000-0000-0000-000000000004} bank:/music\n"
                        "{00000000-0000-0000-0000-000000000005} bank:/sfx\n"
                        "{00000000-0000-0000-0000-000000000010} bus:/\n"
                        "{00000000-0000-0000-0000-000000000011} bus:/sfx\n"
                        "{00000000-0000-0000-0000-000000000012} bus:/music\n"
                        "{00000000-0000-0000-0000-000000000013} bus:/ambience\n";
    int id = 0x20;
    for (const tone& t : tones)
    {
        audiotest::WriteSineWav(sound / "samples" / t.sample, t.hz, 0.1);
        events += std::string(events.empty() ? "" : ", ") + R"({"path": ")" + t.event +
                  R"(", "bus": "bus:/sfx", "layers": [{"sound": "../samples/)" + t.sample + R"("}]})";
        guids += "{00000000-0000-0000-0000-0000000000" + std::to_string(id++) + "} " + t.event + "\n";
    }
    testsupport::WriteText(sound / "banks" / "Master Bank.bank",
                           audiotest::BankText(R"("buses": [{"path": "bus:/sfx"}, {"path": "bus:/music"},
                                                             {"path": "bus:/ambience"}])"));
    testsupport::WriteText(sound / "banks" / "Master Bank.strings.bank", audiotest::BankText(""));
    testsupport::WriteText(sound / "banks" / "ambience.bank", audiotest::BankText(""));
    testsupport::WriteText(sound / "banks" / "music.bank", audiotest::BankText(""));
    testsupport::WriteText(sound / "banks" / "sfx.bank",
                           audiotest::BankText(R"("events": [)" + events + "]"));
    testsupport::WriteText(sound / "GUIDs.txt", guids);
}

// The menu sounds heard in the next 0.05 s of mix (the hover sound is left out).
inline std::vector<std::string> OneShotsHeard(gameharness::gameHarness& game)
{
    const int frames = 2400;
    const std::vector<float> mix = audiotest::Render(*game.Sound().GetStudioSystem(), frames);
    std::vector<std::string> heard;
    for (const tone& t : tones)
        if (std::string(t.event) != hoverEvent && audiotest::ToneAmplitude(mix, t.hz, 0, frames) > 0.05)
            heard.push_back(t.event);
    return heard;
}

// The archetype every test button is made from, with its sheet of three cells: the
// "unselected" run shows cell 0, the "hover" run loops over cells 1 and 2. Also an empty
// "Label" archetype for text entities.
inline void WriteButtonArchetype(const gameharness::gameHarness& game)
{
    game.Write("GameData/Assets/Art/AnimationJSON/button.json", R"({"frames": [
        {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}, {"frame": {"x": 8, "y": 0, "w": 8, "h": 8}},
        {"frame": {"x": 16, "y": 0, "w": 8, "h": 8}}], "meta": {"size": {"w": 24, "h": 8}}})");
    game.Write("GameData/Ents/Label.json", R"({"name": "Label", "archetype": "Label"})");
    game.Write("GameData/Ents/MenuButton.json", std::string(R"({
        "name": "MenuButton", "archetype": "MenuButton",
        "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}, "scl": {"x": 0.2, "y": 0.1, "z": 1, "w": 1},
                         "rot": 0, "coordSystem": 2},
        "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [{"shadingType": 0}]},
        "ct_animation": {"animationJSONFile": "button.json", "startingAnimation": "unselected", "set": [
            {"name": "unselected", "data": {"startingFrame": 0, "endFrame": 0, "isLooping": true,
                                            "frameDuration": 1.0}},
            {"name": "hover", "data": {"startingFrame": 1, "endFrame": 2, "isLooping": true,
                                       "frameDuration": 0.2}}]},
        "ct_sound": {"soundsList": [{"isPlaying": false, "eventName": ")") +
                                                    hoverEvent + R"(", "soundVolume": 1.0}]},
        "ct_button": {"functorID": "debugFunctor", "isSelected": false}
    })");
}

struct buttonAt
{
    std::string name;
    std::string functorID;
    float x = 0;
    float y = 0;
};

// One file per button in the screen's folder ("MainMenuWS", "Pause", ...), in order.
inline void WriteButtons(const gameharness::gameHarness& game, const std::string& screen,
                         const std::vector<buttonAt>& buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const buttonAt& b = buttons[i];
        // Numbered so that the folder lists them in the order given.
        game.Write(
            "GameData/Levels/" + screen + "/" + std::to_string(10 + i) + b.name + ".json",
            R"({"name": ")" + b.name + R"(", "archetype": "MenuButton",
                       "ct_transform": {"pos": {"x": )" +
                std::to_string(b.x) + R"(, "y": )" + std::to_string(b.y) +
                R"(, "z": 0, "w": 0}, "scl": {"x": 0.2, "y": 0.1, "z": 1, "w": 1}, "rot": 0, "coordSystem": 2},
                       "ct_button": {"functorID": ")" +
                b.functorID + R"(", "isSelected": false}})");
    }
}

// A text entity named `name` on the screen.
inline void WriteText(const gameharness::gameHarness& game, const std::string& screen,
                      const std::string& name, const std::string& text = "")
{
    game.Write("GameData/Levels/" + screen + "/" + name + ".json", R"({"name": ")" + name +
                                                                       R"(", "archetype": "Label",
        "ct_transform": {"pos": {"x": 0, "y": 0, "z": 0, "w": 0}, "scl": {"x": 1, "y": 1, "z": 1, "w": 1},
                         "rot": 0, "coordSystem": 2},
        "ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [{"shadingType": 5}],
                        "TextShaderData": {"text": ")" + text + R"(", "textureID": "font"}}})");
}

// The names of the buttons showing "hover" among the entities of the space.
inline std::vector<std::string> Hovered(const gameharness::gameHarness& game,
                                        const std::vector<std::string>& names, int space = 0)
{
    std::vector<std::string> hovered;
    for (const std::string& name : names)
        if (const auto* a = game.Get<animation>(name, ct::animation, space);
            a && a->currentAnimation == "hover")
            hovered.push_back(name);
    return hovered;
}

// A key pressed and released, and the ticks for the press to show: the input system
// pumps one message per tick, and the hover of a move shows one iteration later.
inline void Press(gameharness::gameHarness& game, int64_t key)
{
    game.KeyDown(key);
    game.KeyUp(key);
    game.Tick(4);
}

} // namespace menutest
