/*
 * Builds the JSON text of level entities and finds the live objects once a harness has loaded
 * them. The builders for single components return a bare key and value without outer braces, and
 * Entity joins such members behind a name and an archetype into one object. Player, Floor and
 * Camera combine these into ready entities, whose texts WriteLevel stores through the harness.
 * After loading, PlayerOf and CameraOf look for the fixed names "player" and "camera", while
 * BodyOf takes a name. Strings are pasted in as given, without escaping.
 */
#pragma once
// Entity files for the player tests: a player with every part the game gives it, level
// objects around it, and the game harness that loads them. Sizes are world units;
// positions are centres.
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/physics/physics.h"
#include "engine/componentkeys.h"
#include "tests/support/gameharness.h"

#include <cstdio>
#include <string>

namespace playerlevel
{

// Every digit a float needs to read back the same.
inline std::string Number(float v)
{
    // Nine significant digits tell any two floats apart, so 0.1f is written as 0.100000001. Sign
    // and exponent included, such a text stays well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

inline std::string Vec(float x, float y, float z = 0, float w = 0)
{
    return "{\"x\": " + Number(x) + ", \"y\": " + Number(y) + ", \"z\": " + Number(z) +
           ", \"w\": " + Number(w) + "}";
}

// Width and height go in as the scale. With the unit-square mesh and collider used here, they are
// therefore the size in world units.
inline std::string Transform(float x, float y, float width = 1, float height = 1, int coordSystem = 0)
{
    return "\"ct_transform\": {\"pos\": " + Vec(x, y) + ", \"scl\": " + Vec(width, height, 1, 1) +
           ", \"rot\": 0, \"coordSystem\": " + std::to_string(coordSystem) + "}";
}

// A unit-square polygon, scaled by the transform.
inline std::string Physics(bool isStatic, bool ghost = false, float friction = 0.5f)
{
    // The corners lie 0.5 from the centre on each axis, so a scale of 10 by 1 gives a shape 10
    // wide and 1 high. One friction value serves as both the static and the dynamic one.
    return "\"ct_physics\": {\"ct_rigidBody\": {\"rotationalLock\": true, \"restitution\": 0, "
           "\"staticFriction\": " +
           Number(friction) + ", \"dynamicFriction\": " + Number(friction) +
           "}, \"ct_colliderPolygon\": {\"vertexCount\": 4, \"vertexArray\": [{\"x\": -0.5, \"y\": 0.5}, "
           "{\"x\": -0.5, "
           "\"y\": -0.5}, {\"x\": 0.5, \"y\": -0.5}, {\"x\": 0.5, \"y\": 0.5}], \"isGhost\": " +
           std::string(ghost ? "true" : "false") + "}, \"isStatic\": " + (isStatic ? "true" : "false") + "}";
}

inline std::string Table(const std::string& name, const std::string& level = "")
{
    std::string text = "\"ct_collision_table\": {\"name\": \"" + name + "\"";
    // Without a level the member is left out altogether, not written as an empty string.
    if (!level.empty())
        text += ", \"level\": \"" + level + "\"";
    return text + "}";
}

// Accepts whatever a range-for can walk as C strings, so both the kPlayerEvents array and an
// initializer list work.
template <typename List> std::string SoundList(const List& events)
{
    std::string text = "\"ct_sound\": {\"soundsList\": [";
    bool first = true;
    for (const char* e : events)
    {
        // The separator goes before each item but the first, because JSON allows no trailing
        // comma.
        text += std::string(first ? "" : ", ") + "{\"eventName\": \"" + e + "\", \"isPlaying\": false}";
        first = false;
    }
    return text + "]}";
}

// A braced list cannot deduce SoundList's template parameter, so this wrapper fixes the type for
// callers that list events in place.
inline std::string Sounds(std::initializer_list<const char*> events)
{
    return SoundList(events);
}

// The members text must not be empty, since a comma follows it directly.
inline std::string Bundle(const std::string& members, const std::string& initial)
{
    return "\"ct_behavior_bundle\": {" + members + ", \"initialBehavior\": \"" + initial + "\"}";
}

// One entity file's text.
inline std::string Entity(const std::string& name, const std::string& archetype,
                          std::initializer_list<std::string> parts)
{
    std::string text = "{\"name\": \"" + name + "\", \"archetype\": \"" + archetype + "\"";
    // Each part brings its own key and no comma. An empty part would leave a stray comma and break
    // the JSON.
    for (const std::string& p : parts)
        text += ", " + p;
    return text + "}";
}

// Every animation the player asks for, one frame each, none looping.
inline std::string PlayerAnimation()
{
    // The growing text doubles as the first-item marker: while it is empty, no separator is
    // written.
    std::string set;
    for (const char* name : {"Idle", "Run", "Begin Jump", "Peak Jump", "Fall Jump", "Landing", "Death"})
        set += std::string(set.empty() ? "" : ", ") + "{\"name\": \"" + name +
               "\", \"data\": {\"startingFrame\": 0, \"endFrame\": 0, \"isLooping\": false, "
               "\"frameDuration\": 0.1}}";
    return "\"ct_animation\": {\"startingAnimation\": \"Idle\", \"set\": [" + set + "]}";
}

inline std::string PlayerRenderer()
{
    // The line breaks inside the raw string become part of the text, where JSON treats them as
    // whitespace.
    return R"("ct_renderer": {"meshID": "unitSquare", "drawOrder": 0,
        "shaderList": [{"shadingType": 1}, {"shadingType": 2}, {"shadingType": 3}],
        "TextureShaderData": {"enabled": true, "color": {"x": 1, "y": 1, "z": 1, "w": 1}, "textureID": "error"}})";
}

inline const char* const kPlayerEvents[] = {"event:/sfx/player/jump",
                                            "event:/sfx/player/jump_landing",
                                            "event:/sfx/player/positive_armor",
                                            "event:/sfx/player/negative_armor",
                                            "event:/sfx/misc/positive_armor",
                                            "event:/sfx/misc/negative_armor",
                                            "event:/sfx/player/magnet",
                                            "event:/sfx/player/respawn",
                                            "event:/sfx/player/player_death_spikes",
                                            "event:/sfx/player/footstep",
                                            "event:/sfx/player/player_death_fall"};

// The player at (x, y), its "bt_player" members as given (tuning values).
inline std::string Player(float x, float y, const std::string& tuning = "")
{
    // Tuning is a comma-separated run of members without outer braces. Left empty, it gives an
    // empty object, which is still valid JSON.
    return Entity("player", "player",
                  {Transform(x, y), Physics(false), PlayerRenderer(), PlayerAnimation(),
                   SoundList(kPlayerEvents), Table("player"),
                   Bundle("\"bt_player\": {" + tuning + "}", "bt_player")});
}

// A static block whose top edge is at `top`, spanning x from `left` to `right`.
inline std::string Floor(const std::string& name, float left, float right, float top,
                         const std::string& archetype = "floor", const std::string& table = "platform")
{
    // The block is 1 high, so its centre sits 0.5 below the top edge. With left -5, right 15 and
    // top 2, the centre is (5, 1.5) and the width 20. Left must be less than right, or the width
    // is not positive.
    return Entity(
        name, archetype,
        {Transform((left + right) * 0.5f, top - 0.5f, right - left, 1.0f), Physics(true), Table(table)});
}

// The camera at (x, y), its "bt_camera" members as given.
inline std::string Camera(float x, float y, const std::string& settings = "")
{
    return Entity(
        "camera", "camera",
        {Transform(x, y),
         R"("ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [{"shadingType": 6}]})",
         Bundle("\"bt_camera\": {" + settings + "}", "bt_camera")});
}

// The level "Level" of the harness with these entity files (name, text).
inline void WriteLevel(gameharness::gameHarness& game,
                       std::initializer_list<std::pair<std::string, std::string>> files)
{
    // The first string of a pair becomes the file name, so two pairs with the same name go to the
    // same path.
    for (const auto& [name, text] : files)
        game.Write("GameData/Levels/Level/" + name + ".json", text);
}

inline behaviorPlayer* PlayerOf(gameharness::gameHarness& game)
{
    entity* e = game.Find("player");
    return e ? behaviorPlayer::Of(*e) : nullptr;
}

inline rigidBody* BodyOf(gameharness::gameHarness& game, const std::string& name)
{
    auto* p = game.Get<physics>(name, ct::physics);
    // The pointer is borrowed: the component's smart pointer keeps ownership, so the result must
    // not be used after the body is gone.
    return p ? p->rigidBody.get() : nullptr;
}

inline behaviorCamera* CameraOf(gameharness::gameHarness& game)
{
    auto* bundle = game.Get<behaviorBundle>("camera", ct::behaviorBundle);
    // A dynamic_cast passes null through, so an empty pointer from GetBehavior and a behavior of
    // another type both end in null.
    return bundle ? dynamic_cast<behaviorCamera*>(bundle->GetBehavior(bt_camera).get()) : nullptr;
}

// The game's step in seconds.
inline constexpr float kDt = 8333333 / 1e9f;

} // namespace playerlevel
