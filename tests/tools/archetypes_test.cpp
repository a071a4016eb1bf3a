// The bundled archetypes: each file is exactly what the program's writers make of it (so an
// editor save changes no byte), each archetype the game looks up carries what the code
// relies on, and every picture, sheet, animation frame and sound event they name exists.
#include "tools/entformat/entityfile.h"

#include "engine/jsonfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Relative, like the other GameData paths below, so the tests must be run from the folder that
// holds GameData; a directory_iterator on a missing folder throws.
const char* const kEnts = "GameData/Ents";

// Takes each regular file whatever its extension, so anything put straight into the folder is held
// to the rules for archetypes.
std::vector<fs::path> ArchetypeFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kEnts))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // A directory iterator gives its entries in no set order. Sorting keeps the order of failures
    // the same from run to run, and settles which of two files with the same archetype name
    // Archetypes() keeps.
    std::sort(files.begin(), files.end());
    return files;
}

// Every entity file of every level folder, the game's and the overlays'.
std::vector<fs::path> LevelFiles()
{
    std::vector<fs::path> files;
    // Goes exactly one folder deep: a file lying beside the level folders, or in a folder inside
    // one of them, is not collected.
    for (const auto& folder : fs::directory_iterator("GameData/Levels"))
        if (folder.is_directory())
            for (const auto& entry : fs::directory_iterator(folder.path()))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The archetypes by their "archetype" member, read as plain JSON.
std::map<std::string, rapidjson::Document> Archetypes()
{
    // The map owns the documents, and every Value reference or pointer taken from them points into
    // it, so a caller must keep the map for as long as it uses them.
    std::map<std::string, rapidjson::Document> all;
    for (const fs::path& file : ArchetypeFiles())
    {
        rapidjson::Document d;
        // EXPECT and not ASSERT, which can't be used in a function that returns a value. A failed
        // read is recorded, and the check below leaves out whatever is not an object with a string
        // "archetype".
        EXPECT_EQ(ReadJsonFile(file.string(), d), JsonFileStatus::Ok) << file;
        if (d.IsObject() && d.HasMember("archetype") && d["archetype"].IsString())
            all.emplace(d["archetype"].GetString(), std::move(d));
    }
    return all;
}

// Follows the keys down through nested objects and gives null as soon as a step is missing or is
// not an object, so callers can test for optional members in one call. The result points into v
// and lives no longer than its document.
const rapidjson::Value* At(const rapidjson::Value& v, std::initializer_list<const char*> path)
{
    const rapidjson::Value* at = &v;
    for (const char* key : path)
    {
        // HasMember has to come first: rapidjson's operator[] asserts on a key that is not there.
        if (!at->IsObject() || !at->HasMember(key))
            return nullptr;
        at = &(*at)[key];
    }
    return at;
}

// The types as a set, so order and repeats don't matter: passes 2, 1, 2 compare equal to {1, 2}. A
// renderer without a shaderList gives the empty set, but each entry of the list must have an
// integer shadingType.
std::set<int> ShadingTypes(const rapidjson::Value& renderer)
{
    std::set<int> types;
    if (const rapidjson::Value* list = At(renderer, {"shaderList"}); list && list->IsArray())
        for (const auto& s : list->GetArray())
            types.insert(s["shadingType"].GetInt());
    return types;
}

// Takes a pointer so that the result of At can be passed straight in: null, or a value that is not
// an array, gives the empty set. Each item must hold the member as a string.
std::set<std::string> Names(const rapidjson::Value* list, const char* member)
{
    std::set<std::string> names;
    if (list && list->IsArray())
        for (const auto& item : list->GetArray())
            names.insert(item[member].GetString());
    return names;
}

// "" when the texts are equal, else the first line where they part, numbered from 1.
std::string FirstDifference(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return "";
    size_t line = 1, start = 0, at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        if (actual[at++] == '\n')
        {
            ++line;
            start = at;
        }
    // start only moves past characters both texts share, so it is at most the size of either and
    // substr can't throw; a text that ends there shows as "". On a last line without a newline,
    // find gives npos and the huge count is cut to the text's end.
    auto lineOf = [&](const std::string& text) { return text.substr(start, text.find('\n', start) - start); };
    return "line " + std::to_string(line) + ": file has \"" + lineOf(actual) + "\", written back \"" +
           lineOf(expected) + "\"";
}

TEST(BundledArchetypes, AreWrittenBackByteForByte)
{
    // The process id keeps test processes running at the same time from writing to each other's
    // file. Every pass of the loop reuses this one path.
    const fs::path out = fs::temp_directory_path() / ("polvane-ents-" + std::to_string(::getpid()) + ".json");
    std::vector<fs::path> files = ArchetypeFiles();
    for (const fs::path& level : LevelFiles())
        files.push_back(level);
    for (const fs::path& file : files)
    {
        SCOPED_TRACE(file.string());
        std::vector<std::string> problems;
        // ASSERT, because after a failed write the comparison below could read what an earlier
        // file left at the same path.
        ASSERT_TRUE(entformat::WriteBack(file.string(), out.string(), problems));
        EXPECT_EQ(problems, std::vector<std::string>{});
        const std::string expected = testsupport::ReadText(out), actual = testsupport::ReadText(file);
        // Compares the description of the difference with "", so a failure prints one line of each
        // text and not two whole files.
        EXPECT_EQ(FirstDifference(actual, expected), "")
            << "run polvane_entformat on it to write it as the writers do";
    }
    fs::remove(out);
}

TEST(BundledArchetypes, CarryWhatTheGameLooksUp)
{
    const auto all = Archetypes();
    // The return type is spelled out because a plain auto would return a Value by copy, which
    // rapidjson does not allow.
    auto get = [&](const std::string& name) -> const rapidjson::Value&
    {
        // Static, so the reference is still good after the lambda returns. An unknown name is
        // recorded as a failure and then acts as an archetype with no members.
        static const rapidjson::Value empty(rapidjson::kObjectType);
        auto found = all.find(name);
        EXPECT_NE(found, all.end()) << "no archetype " << name;
        return found == all.end() ? empty : found->second;
    };
    auto table = [&](const std::string& name)
    {
        const rapidjson::Value* t = At(get(name), {"ct_collision_table", "name"});
        return t ? std::string(t->GetString()) : std::string();
    };
    // Both helpers are false for a missing member, so isFalse asks for an explicit false in the
    // file and does not accept an absent one.
    auto isTrue = [](const rapidjson::Value* v) { return v && v->IsBool() && v->GetBool(); };
    auto isFalse = [](const rapidjson::Value* v) { return v && v->IsBool() && !v->GetBool(); };

    // The player: a dynamic polygon (a circle would always count as landed), upright,
    // magnetic, neutral, with its three passes, every animation the player code names
    // and its two named emitters, and its behaviour.
    const rapidjson::Value& player = get("player");
    EXPECT_TRUE(isFalse(At(player, {"ct_physics", "isStatic"})));
    EXPECT_TRUE(At(player, {"ct_physics", "ct_colliderPolygon"}));
    EXPECT_TRUE(isTrue(At(player, {"ct_physics", "ct_rigidBody", "rotationalLock"})));
    EXPECT_NE(At(player, {"ct_physics", "ct_rigidBody", "magneticStrength"})->GetFloat(), 0.0f);
    EXPECT_NE(At(player, {"ct_physics", "ct_rigidBody", "magnetRange"})->GetFloat(), 0.0f);
    // Neutral is written by leaving magneticPole out; the discs below carry it as "+" or "-".
    EXPECT_FALSE(At(player, {"ct_physics", "ct_rigidBody", "magneticPole"}));
    EXPECT_EQ(table("player"), "player");
    EXPECT_EQ(ShadingTypes(player["ct_renderer"]), (std::set<int>{1, 2, 3}));
    EXPECT_STREQ(At(player, {"ct_renderer", "TextureShaderData", "textureID"})->GetString(),
                 "char_Animation_Neu");
    EXPECT_EQ(
        Names(At(player, {"ct_animation", "set"}), "name"),
        (std::set<std::string>{"Idle", "Run", "Begin Jump", "Peak Jump", "Fall Jump", "Landing", "Death"}));
    const std::set<std::string> emitters =
        Names(At(player, {"ct_particleEmitters", "emittersList"}), "emitterName");
    // Looks only for these two, so the player may have more emitters, while the animation names
    // above must match exactly.
    EXPECT_TRUE(emitters.count("ghosting") && emitters.count("char_RespawnSmoke"));
    EXPECT_STREQ(At(player, {"ct_behavior_bundle", "initialBehavior"})->GetString(), "bt_player");

    // The discs fly (built dynamic, so their mass is set), round and magnetic, each with
    // its pole, riding on the arm until thrown.
    for (const char* disc : {"posDisc", "negDisc"})
    {
        SCOPED_TRACE(disc);
        const rapidjson::Value& d = get(disc);
        EXPECT_TRUE(isFalse(At(d, {"ct_physics", "isStatic"})));
        EXPECT_TRUE(At(d, {"ct_physics", "ct_colliderCircle"}));
        EXPECT_NE(At(d, {"ct_physics", "ct_rigidBody", "magneticStrength"})->GetFloat(), 0.0f);
        EXPECT_STREQ(At(d, {"ct_physics", "ct_rigidBody", "magneticPole"})->GetString(),
                     std::string(disc) == "posDisc" ? "+" : "-");
        // Both discs share one collision table, unlike most archetypes here, whose table differs
        // from their partner's name only in the rows below.
        EXPECT_EQ(table(disc), "discs");
        EXPECT_TRUE(isTrue(At(d, {"ct_parent", "relativeToParent"})));
        EXPECT_EQ(ShadingTypes(d["ct_renderer"]), (std::set<int>{1, 2}));
    }

    // The rest, by what the code tests on each.
    struct wanted
    {
        const char* archetype;
        const char* table;          // "" when it has none
        const char* behaviour;      // "" when it has none
        std::set<int> shadingTypes; // exactly these passes
        bool isStatic, isGhost;     // checked only when it has physics
    };
    // Physics is optional in a row: an archetype without ct_physics skips the last two columns
    // whatever they hold. KillZone's {} means that it draws nothing, while its "spikes" table is
    // the one Spikes uses too.
    const wanted cases[] = {
        {"arm", "", "bt_arm", {1}, false, false},
        {"camera", "", "bt_camera", {6}, false, false},
        {"timer", "", "bt_timer", {1, 5}, false, false},
        {"collectible", "collectible", "bt_pickup", {1}, true, true},
        {"collectible_HUD", "", "", {1}, false, false},
        {"chargeableBox", "chargeableBox", "", {1, 2}, true, false},
        {"stickableWall", "stickableWall", "", {1}, true, false},
        {"button", "", "", {1}, false, false},
        {"Spikes", "spikes", "", {1}, true, false},
        {"KillZone", "spikes", "", {}, true, true},
        {"WaterPlatform", "platform", "", {1}, true, false},
        {"platform", "platform", "", {1}, true, false},
        {"movingPlatform", "moving platform", "bt_movPlatform", {1}, true, false},
        {"checkpoint", "checkpoint", "bt_checkpoint", {1}, true, true},
        {"BlueArmour", "negativeArmour", "", {1}, true, true},
        {"levelTrigger", "level trigger", "", {1}, true, true},
        {"attractor", "", "bt_attractor", {0, 2, 3}, true, false},
        {"repeller", "", "bt_repeller", {0, 2, 3}, true, false},
        {"tutorialImage", "", "bt_tutorialimage", {1}, false, false},
        {"credits", "", "bt_credits", {0}, false, false},
    };
    for (const wanted& w : cases)
    {
        SCOPED_TRACE(w.archetype);
        const rapidjson::Value& a = get(w.archetype);
        EXPECT_EQ(table(w.archetype), w.table);
        const rapidjson::Value* initial = At(a, {"ct_behavior_bundle", "initialBehavior"});
        EXPECT_EQ(initial ? std::string(initial->GetString()) : std::string(), w.behaviour);
        const rapidjson::Value* renderer = At(a, {"ct_renderer"});
        // A missing renderer and one with no passes both count as the empty set, so either
        // satisfies a row with {}.
        EXPECT_EQ(renderer ? ShadingTypes(*renderer) : std::set<int>{}, w.shadingTypes);
        if (const rapidjson::Value* physics = At(a, {"ct_physics"}))
        {
            EXPECT_EQ(At(*physics, {"isStatic"})->GetBool(), w.isStatic);
            const rapidjson::Value* polygon = At(*physics, {"ct_colliderPolygon"});
            const rapidjson::Value* circle = At(*physics, {"ct_colliderCircle"});
            // ASSERT, since the next line dereferences the circle whenever there is no polygon.
            // With both present, the polygon's isGhost is the one compared.
            ASSERT_TRUE(polygon || circle);
            EXPECT_EQ(At(polygon ? *polygon : *circle, {"isGhost"})->GetBool(), w.isGhost);
        }
    }
    // The opposite of the discs, which must have this member true; here too it has to be written
    // out.
    EXPECT_TRUE(isFalse(At(get("collectible"), {"ct_parent", "relativeToParent"})));
    EXPECT_EQ(Names(At(get("button"), {"ct_animation", "set"}), "name"),
              (std::set<std::string>{"hover", "unselected"}));
    EXPECT_TRUE(Names(At(get("checkpoint"), {"ct_particleEmitters", "emittersList"}), "emitterName")
                    .count("checkpoint_Fire"));
    for (const char* magnet : {"attractor", "repeller"})
    {
        // Compares the whole set: an added event with another name fails, while the same event
        // listed twice does not.
        EXPECT_EQ(Names(At(get(magnet), {"ct_sound", "soundsList"}), "eventName"),
                  std::set<std::string>{"event:/sfx/player/magnet"});
    }
    // The checkpoint raises the music through the lowest event of this entity.
    EXPECT_EQ(Names(At(get("BackgroundMusic"), {"ct_sound", "soundsList"}), "eventName"),
              std::set<std::string>{"event:/music/level_theme"});
}

// Every texture name, sheet and frame range, and sound event in the archetypes and the
// level files exists.
TEST(BundledArchetypes, NameOnlyPicturesSheetsAndEventsThatExist)
{
    // The union of the three banks' event paths; an event may come from any of them, whichever
    // component names it.
    std::set<std::string> events;
    for (const char* bank : {"ambience", "music", "sfx"})
    {
        rapidjson::Document d;
        ASSERT_EQ(ReadJsonFile(std::string("GameData/Sound/banks/") + bank + ".bank", d), JsonFileStatus::Ok);
        for (const auto& e : d["events"].GetArray())
            events.insert(e["path"].GetString());
    }
    // Walks every object: textureID, animationJSONFile with its set, eventName.
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& v)
    {
        if (v.IsArray())
            for (const auto& item : v.GetArray())
                walk(item);
        if (!v.IsObject())
            return;
        if (const rapidjson::Value* id = At(v, {"textureID"}))
        {
            EXPECT_TRUE(fs::exists(std::string("GameData/Assets/Art/Images/") + id->GetString() + ".png"))
                << id->GetString();
        }
        // A value under these keys that is not a string is passed over here, but if it is an
        // object or array the loop at the end still goes into it.
        for (const char* picture : {"game-pad", "key_mouse"})
            if (const rapidjson::Value* id = At(v, {picture}); id && id->IsString())
            {
                EXPECT_TRUE(fs::exists(std::string("GameData/Assets/Art/Images/") + id->GetString() + ".png"))
                    << id->GetString();
            }
        for (const char* name : {"eventName", "soundEffectName"})
            if (const rapidjson::Value* event = At(v, {name}); event && event->IsString())
            {
                EXPECT_TRUE(events.count(event->GetString())) << event->GetString();
            }
        // An object that names a sheet must also hold "set" and "startingAnimation" itself, in
        // level files as well, because nothing is filled in from the archetype.
        if (const rapidjson::Value* sheet = At(v, {"animationJSONFile"}))
        {
            rapidjson::Document s;
            ASSERT_EQ(ReadJsonFile(std::string("GameData/Assets/Art/AnimationJSON/") + sheet->GetString(), s),
                      JsonFileStatus::Ok)
                << sheet->GetString();
            const int frames = static_cast<int>(s["frames"].Size());
            for (const auto& entry : v["set"].GetArray())
            {
                const int first = entry["data"]["startingFrame"].GetInt(),
                          last = entry["data"]["endFrame"].GetInt();
                // Both ends are indices from 0 and the last is included: with 8 frames, 0 to 7
                // passes and 0 to 8 fails.
                EXPECT_TRUE(0 <= first && first <= last && last < frames)
                    << sheet->GetString() << " " << entry["name"].GetString();
            }
            const std::string start = v["startingAnimation"].GetString();
            // An empty startingAnimation is allowed; any other must be a name in this same set.
            EXPECT_TRUE(start.empty() || Names(&v["set"], "name").count(start)) << start;
        }
        // Goes into every member whatever its key, so components nested in others are reached.
        // Strings and numbers end the recursion, being neither array nor object.
        for (const auto& member : v.GetObject())
            walk(member.value);
    };
    for (const auto& [name, document] : Archetypes())
    {
        // The checks in walk report only the bad name, so this trace is what tells which archetype
        // it came from.
        SCOPED_TRACE(name);
        walk(document);
    }
    // Level files are checked by what they hold themselves; what they take from their archetype
    // was covered by the loop above.
    for (const fs::path& file : LevelFiles())
    {
        SCOPED_TRACE(file.string());
        rapidjson::Document d;
        ASSERT_EQ(ReadJsonFile(file.string(), d), JsonFileStatus::Ok);
        walk(d);
    }
}

} // namespace
