#pragma once
// A small level for the disc arm and the magnets: a player standing on a floor, the arm
// with its two discs, and whatever walls, boxes and magnets a test adds; written as
// entity files into a harness's GameData.
#include "tests/support/gameharness.h"

#include <string>

namespace armlevel
{

// A transform at (x, y) with the scale (w, h).
inline std::string Place(float x, float y, float w = 1, float h = 1)
{
    return R"("ct_transform": {"pos": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) +
           R"(, "z": 0, "w": 0}, "scl": {"x": )" + std::to_string(w) + R"(, "y": )" + std::to_string(h) +
           R"(, "z": 1, "w": 1}, "rot": 0, "coordSystem": 0})";
}

inline const char* const kSquare = R"("ct_colliderPolygon": {"vertexCount": 4, "vertexArray": [
    {"x": -0.5, "y": 0.5}, {"x": -0.5, "y": -0.5}, {"x": 0.5, "y": -0.5}, {"x": 0.5, "y": 0.5}]})";

// A body: static or not, ghost or not, with the pole, strength and range.
inline std::string Body(bool isStatic, bool ghost, int pole = 0, float strength = 0, float range = 0,
                        bool circle = false)
{
    const std::string shape =
        circle ? R"("ct_colliderCircle": {"radius": 0.25, "isGhost": )" +
                     std::string(ghost ? "true" : "false") + "}"
               : std::string(kSquare).insert(std::string(kSquare).size() - 1,
                                             std::string(", \"isGhost\": ") + (ghost ? "true" : "false"));
    const char* const poleText = pole > 0 ? "+" : (pole < 0 ? "-" : "");
    return R"("ct_physics": {"isStatic": )" + std::string(isStatic ? "true" : "false") +
           R"(, "ct_rigidBody": {"magneticPole": ")" + poleText + R"(", "magneticStrength": )" +
           std::to_string(strength) + R"(, "magnetRange": )" + std::to_string(range) + "}, " + shape + "}";
}

inline std::string Table(const std::string& name)
{
    return R"("ct_collision_table": {"name": ")" + name + R"("})";
}

// A renderer with the given passes' JSON members ("shaderList" entries and data).
inline std::string Colored()
{
    return R"("ct_renderer": {"meshID": "unitSquare", "drawOrder": 0, "shaderList": [{"shadingType": 0}]})";
}

inline std::string Entity(const std::string& name, const std::string& archetype, const std::string& members)
{
    return "{\"name\": \"" + name + "\", \"archetype\": \"" + archetype + "\", " + members + "}";
}

// The player standing at the origin (static, so that it stays where the aim starts), the
// arm with the given force and radius, and the two discs parked on it.
inline void WriteArmAndDiscs(gameharness::gameHarness& game, const std::string& level, float force = 150,
                             float radius = 2)
{
    const std::string folder = "GameData/Levels/" + level + "/";
    game.Write(folder + "a_player.json",
               Entity("hero", "player", Place(0, 0) + ", " + Body(true, false) + ", " + Table("player")));
    game.Write(folder + "b_arm.json",
               Entity("theArm", "arm",
                      Place(0, 0, 0.5f, 0.5f) + ", " + Colored() +
                          R"(, "ct_behavior_bundle": {"bt_arm": {"radius": )" + std::to_string(radius) +
                          R"(, "force": )" + std::to_string(force) + R"(}, "initialBehavior": "bt_arm"})"));
    for (const char* disc : {"posDisc", "negDisc"})
        game.Write(
            folder + "c_" + disc + ".json",
            Entity(std::string(disc) + "1", disc,
                   Place(0, 0, 0.5f, 0.5f) + ", " + Body(false, false, 0, 2, 3, true) + ", " +
                       Table("discs") + ", " + Colored() +
                       R"(, "ct_parent": {"parent": "theArm", "offset": {"x": 0, "y": 0, "z": 0, "w": 0},
                                 "relativeToParent": true})"));
}

} // namespace armlevel
