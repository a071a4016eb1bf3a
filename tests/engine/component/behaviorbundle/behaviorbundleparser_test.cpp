/*
 * Pins the JSON format of a behaviour bundle: member order, defaults, number format and the
 * message for malformed input. Most checks send text through Read, compare what Written makes of
 * the bundle with a literal, and use capturedBoxes to see whether a message box was raised. Read
 * takes the bundle's value without its key and Written returns the same form, so the output of one
 * can be fed to the other. The file named in a report comes from a scope that is open during
 * reading, which the last test checks through the real entity loader.
 */
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/createbehavior.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/behaviorbundle/behaviorbundleparser.h"
#include "engine/componentkeys.h"
#include "engine/filebeingread.h"
#include "engine/levelloader.h"
#include "platform/window/messagebox.h"
#include "tests/engine/leveltestsupport.h"

#include <gtest/gtest.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

namespace
{
// Every box a report raised, without its line end.
class capturedBoxes
{
public:
    capturedBoxes()
    {
        // The presenter keeps a pointer to this object, so the object must stay where it is while
        // installed. Trailing newlines are cut: in "ab\n\n" the last other character is at 1, so 2
        // characters remain. For a text of newlines alone, npos + 1 wraps to 0 and leaves an empty
        // string.
        platform::SetMessageBoxPresenter(
            [this](const std::string& text, const std::string&)
            { texts.push_back(text.substr(0, text.find_last_not_of('\n') + 1)); });
    }
    // Installing an empty function drops the pointer to this object before its list is destroyed.
    ~capturedBoxes() { platform::SetMessageBoxPresenter({}); }

    std::vector<std::string> texts;
};

// The result may be null if the parser gives none, and parse errors are recorded without stopping,
// so callers check before they go on.
std::shared_ptr<behaviorBundle> Read(const std::string& json)
{
    rapidjson::Document d;
    d.Parse(json.c_str());
    EXPECT_FALSE(d.HasParseError()) << json;
    return std::dynamic_pointer_cast<behaviorBundle>(behaviorBundleParser().Parse(d));
}

std::string Written(const std::shared_ptr<behaviorBundle>& bundle)
{
    rapidjson::Document d;
    d.SetObject();
    behaviorBundleParser().Write(bundle, d);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    // Serialises just the value under the bundle's key, which removes the wrapper that Write added
    // and gives text that Read accepts directly.
    d[ct::behaviorBundle].Accept(writer);
    return text.GetString();
}
} // namespace

TEST(BehaviorBundleFormat, ReadThenWrittenInTheFormatsOrder)
{
    struct row
    {
        const char* what;
        const char* read;
        const char* written;
    };
    // These inputs are all accepted without a message, including unknown members and a starting
    // type that the bundle lacks. Some types need only be present, so "bt_checkpoint":0 is as good
    // as an object. Numbers held as float gain a decimal point or widened digits: 9 becomes 9.0
    // and 0.1 becomes 0.10000000149011612. Whole-number members such as "min" and "pickupID" stay
    // integers.
    const row rows[] = {
        {"empty", "{}", R"({"initialBehavior":"bt_none"})"},
        {"presence alone: a number or an object", R"({"bt_checkpoint":0,"bt_credits":{"x":1}})",
         R"({"bt_credits":{},"bt_checkpoint":{},"initialBehavior":"bt_none"})"},
        {"a player without members takes the defaults", R"({"bt_player":{},"initialBehavior":"bt_player"})",
         R"({"bt_player":{"moveSpeed":5.5,"jumpSpeed":5.5,"inAirSpeed":4.0,"inAirDeceleration":7.0,)"
         R"("rateOfRatioIncrease":2.0,"rateOfAirRatioIncrease":2.0,"minimumGhostingSpeed":5.0},)"
         R"("initialBehavior":"bt_player"})"},
        {"a partial camera; distFalling keeps x and y only",
         R"({"bt_camera":{"timeToGetToDistRunning":9,"distFalling":{"x":1,"y":2,"z":3,"w":4}}})",
         R"({"bt_camera":{"distRunning":3.0,"distFalling":{"x":1.0,"y":2.0},"yVelocityTrigger":6.0,)"
         R"("distanceIdle":1.0,"timeToGetToDistRunning":9.0,"timeToDistFalling":0.5,"timeToDistlIdle":0.5},)"
         R"("initialBehavior":"bt_none"})"},
        {"floats are written widened from float", R"({"bt_arm":{"radius":0.1,"force":-3}})",
         R"({"bt_arm":{"radius":0.10000000149011612,"force":-3.0},"initialBehavior":"bt_none"})"},
        {"platform, timer, pickup and tutorial image",
         R"({"bt_tutorialimage":{"key_mouse":"keys"},"bt_pickup":{"pickupID":-7},"bt_timer":{"min":1,"sec":30},)"
         R"("bt_movPlatform":{"platformSpeed":1,"posXRange":2,"negXRange":3,"posYRange":4,"negYRange":5,)"
         R"("isMovingRight":false,"movesHorizontally":false}})",
         R"({"bt_movPlatform":{"platformSpeed":1.0,"posXRange":2.0,"negXRange":3.0,"posYRange":4.0,)"
         R"("negYRange":5.0,"isMovingRight":false,"movesHorizontally":false},"bt_timer":{"min":1,"sec":30,)"
         R"("bonus":10},"bt_pickup":{"pickupID":-7},"bt_tutorialimage":{"game-pad":"zavizevade",)"
         R"("key_mouse":"keys"},"initialBehavior":"bt_none"})"},
        {"member order is the format's, not the types'; unknown members are dropped",
         R"({"bt_tutorialimage":{},"bt_camera":{},"bt_repeller":{},"bt_attractor":{},"bt_checkpoint":{},)"
         R"("bt_credits":{},"extra":1,"initialBehavior":"bt_repeller"})",
         R"({"bt_credits":{},"bt_checkpoint":{},"bt_attractor":{},"bt_repeller":{},"bt_camera":{"distRunning":3.0,)"
         R"("distFalling":{"x":3.0,"y":-3.0},"yVelocityTrigger":6.0,"distanceIdle":1.0,"timeToGetToDistRunning":2.0,)"
         R"("timeToDistFalling":0.5,"timeToDistlIdle":0.5},"bt_tutorialimage":{"game-pad":"zavizevade",)"
         R"("key_mouse":"WASD"},"initialBehavior":"bt_repeller"})"},
        {"a starting type the bundle does not describe starts nothing",
         R"({"bt_checkpoint":{},"initialBehavior":"bt_camera"})",
         R"({"bt_checkpoint":{},"initialBehavior":"bt_none"})"},
    };
    for (const row& r : rows)
    {
        // Made anew for each row and before reading, so a message belongs to the row at hand.
        capturedBoxes boxes;
        const auto bundle = Read(r.read);
        ASSERT_TRUE(bundle) << r.what;
        // Writing what was read normalises it: defaults are filled in, unknown members vanish and
        // the order is fixed. Doing it a second time must therefore change nothing.
        const std::string written = Written(bundle);
        EXPECT_EQ(written, r.written) << r.what;
        // What was written reads back to the same text.
        EXPECT_EQ(Written(Read(written)), written) << r.what;
        // The message looks at the first box only if there is one, since it is there to name an
        // unexpected report.
        EXPECT_TRUE(boxes.texts.empty()) << r.what << ": " << (boxes.texts.empty() ? "" : boxes.texts[0]);
    }
}

TEST(BehaviorBundleFormat, ReadValuesReachTheBehaviours)
{
    const auto bundle = Read(R"({"bt_timer":{"min":1,"sec":30},"bt_camera":{"distFalling":{"x":1}},)"
                             R"("bt_player":{"jumpSpeed":0.1},"initialBehavior":"bt_timer"})");
    const auto* timer = dynamic_cast<behaviorTimer*>(bundle->GetBehavior(bt_timer).get());
    ASSERT_NE(timer, nullptr);
    // One minute and 30 seconds become 1 * 60 + 30 = 90 seconds, and the remaining time starts at
    // the total.
    EXPECT_EQ(timer->timeLeft, 90.0f);
    EXPECT_EQ(timer->totalTime, 90.0f);
    EXPECT_EQ(timer->bonus, 10u);
    const auto* camera = dynamic_cast<behaviorCamera*>(bundle->GetBehavior(bt_camera).get());
    ASSERT_NE(camera, nullptr);
    // Once "distFalling" is present, its missing y becomes 0 and not the -3 that applies when the
    // whole member is absent.
    EXPECT_FALSE(camera->distFalling != vector4(1, 0, 0, 0));
    const auto* player = dynamic_cast<behaviorPlayer*>(bundle->GetBehavior(bt_player).get());
    ASSERT_NE(player, nullptr);
    // Equality with 0.1f is exact: the double from the file has to be narrowed to float before it
    // is compared or used.
    EXPECT_EQ(player->jumpSpeed, 0.1f);
    EXPECT_EQ(bundle->initialBehavior, bt_timer);
    EXPECT_EQ(bundle->currentBehavior, bt_timer);

    // A starting type removed in the editor is still written by name, and reads back as none.
    bundle->RemoveBehavior(bt_timer);
    // The timer pointer taken above must not be used from here on, because the bundle has let go
    // of that behaviour.
    const std::string written = Written(bundle);
    EXPECT_NE(written.find(R"("initialBehavior":"bt_timer")"), std::string::npos);
    // The name is a valid type, but the text no longer describes such a behaviour, so reading
    // cannot start it.
    EXPECT_EQ(Read(written)->initialBehavior, bt_none);
}

TEST(BehaviorBundleFormat, NewBehavioursAreWrittenWithTheEditorsDefaults)
{
    auto bundle = std::make_shared<behaviorBundle>();
    // Adds the types in numeric order, which is not the order written: "bt_credits" is type 11 but
    // comes third.
    for (int32_t type = 1; type <= 11; ++type)
        bundle->AddBehavior(type, CreateBehavior(type));
    // A new behaviour and one read from an empty member can differ. "timeToDistlIdle" is 4.0 here
    // but 0.5 when the file leaves it out, and the tutorial image's texts are empty here but
    // filled when read. Merging the two sets of defaults would change one of these cases.
    EXPECT_EQ(
        Written(bundle),
        R"({"bt_player":{"moveSpeed":5.5,"jumpSpeed":5.5,"inAirSpeed":4.0,"inAirDeceleration":7.0,)"
        R"("rateOfRatioIncrease":2.0,"rateOfAirRatioIncrease":2.0,"minimumGhostingSpeed":5.0},)"
        R"("bt_movPlatform":{"platformSpeed":5.0,"posXRange":0.0,"negXRange":0.0,"posYRange":0.0,)"
        R"("negYRange":0.0,"isMovingRight":true,"movesHorizontally":true},"bt_credits":{},)"
        R"("bt_checkpoint":{},"bt_arm":{"radius":2.0,"force":150.0},"bt_attractor":{},"bt_repeller":{},)"
        R"("bt_timer":{"min":0,"sec":0,"bonus":10},"bt_pickup":{"pickupID":0},"bt_camera":{)"
        R"("distRunning":3.0,"distFalling":{"x":3.0,"y":-3.0},"yVelocityTrigger":6.0,"distanceIdle":1.0,)"
        R"("timeToGetToDistRunning":2.0,"timeToDistFalling":0.5,"timeToDistlIdle":4.0},)"
        R"("bt_tutorialimage":{"game-pad":"","key_mouse":""},"initialBehavior":"bt_none"})");
}

TEST(BehaviorBundleFormat, AMalformedBundleIsReportedOnceWithItsFileAndReadAsTheDefaults)
{
    struct row
    {
        const char* what;
        const char* read;
        std::vector<const char*> reported; // each must appear in the one report
        const char* written;
    };
    // What a fault leads to depends on the type. A player that is no object is not created, while
    // a camera, timer or tutorial image still is, with defaults. Members of the arm and the
    // platform are required and reported when missing, unlike the player's. The form of a number
    // counts too: 2.0 is refused for "sec", and 4294967296 is one above the largest unsigned
    // 32-bit value. A bad "pickupID" reads as -1, although a new pickup has 0.
    const row rows[] = {
        {"not an object", "[1]", {"not an object"}, R"({"initialBehavior":"bt_none"})"},
        {"a player that is not an object is not read",
         R"({"bt_player":5,"bt_checkpoint":{}})",
         {"\"bt_player\": is not an object"},
         R"({"bt_checkpoint":{},"initialBehavior":"bt_none"})"},
        {"wrong types take the defaults, several problems in one report",
         R"({"bt_player":{"moveSpeed":"fast","jumpSpeed":true},"bt_pickup":{"pickupID":1.5}})",
         {"\"moveSpeed\" is not a number", "\"jumpSpeed\" is not a number",
          "\"pickupID\" is not a whole number"},
         R"({"bt_player":{"moveSpeed":5.5,"jumpSpeed":5.5,"inAirSpeed":4.0,"inAirDeceleration":7.0,)"
         R"("rateOfRatioIncrease":2.0,"rateOfAirRatioIncrease":2.0,"minimumGhostingSpeed":5.0},)"
         R"("bt_pickup":{"pickupID":-1},"initialBehavior":"bt_none"})"},
        {"unsigned members: negative, fractional, too large",
         R"({"bt_timer":{"min":-1,"sec":2.0,"bonus":4294967296}})",
         {"\"min\" is not a whole number from 0", "\"sec\"", "\"bonus\""},
         R"({"bt_timer":{"min":0,"sec":0,"bonus":10},"initialBehavior":"bt_none"})"},
        {"required members missing keep the new behaviour's values",
         R"({"bt_movPlatform":{"platformSpeed":2,"isMovingRight":"yes"},"bt_arm":{"force":9}})",
         {"\"posXRange\" is missing", "\"movesHorizontally\" is missing",
          "\"isMovingRight\" is not true or false", "\"bt_arm\": \"radius\" is missing"},
         R"({"bt_movPlatform":{"platformSpeed":2.0,"posXRange":0.0,"negXRange":0.0,"posYRange":0.0,)"
         R"("negYRange":0.0,"isMovingRight":true,"movesHorizontally":true},"bt_arm":{"radius":2.0,)"
         R"("force":9.0},"initialBehavior":"bt_none"})"},
        {"members that must be objects",
         R"({"bt_camera":[],"bt_tutorialimage":"x","bt_timer":3})",
         {"\"bt_camera\": is not an object", "\"bt_tutorialimage\": is not an object",
          "\"bt_timer\": is not an object"},
         R"({"bt_timer":{"min":0,"sec":0,"bonus":10},"bt_camera":{"distRunning":3.0,"distFalling":{"x":3.0,)"
         R"("y":-3.0},"yVelocityTrigger":6.0,"distanceIdle":1.0,"timeToGetToDistRunning":2.0,)"
         R"("timeToDistFalling":0.5,"timeToDistlIdle":0.5},"bt_tutorialimage":{"game-pad":"zavizevade",)"
         R"("key_mouse":"WASD"},"initialBehavior":"bt_none"})"},
        {"a camera's falling offset of the wrong shape",
         R"({"bt_camera":{"distFalling":{"x":"1","y":2}}})",
         {"\"x\" is not a number"},
         R"({"bt_camera":{"distRunning":3.0,"distFalling":{"x":0.0,"y":2.0},"yVelocityTrigger":6.0,)"
         R"("distanceIdle":1.0,"timeToGetToDistRunning":2.0,"timeToDistFalling":0.5,"timeToDistlIdle":0.5},)"
         R"("initialBehavior":"bt_none"})"},
        {"an unknown starting type",
         R"({"bt_arm":{"radius":1,"force":1},"initialBehavior":"bt_Arm"})",
         {"\"bt_Arm\" names no behaviour type"},
         R"({"bt_arm":{"radius":1.0,"force":1.0},"initialBehavior":"bt_none"})"},
        {"a starting type that is no string",
         R"({"bt_arm":{"radius":1,"force":1},"initialBehavior":4})",
         {"\"initialBehavior\": is not a string"},
         R"({"bt_arm":{"radius":1.0,"force":1.0},"initialBehavior":"bt_none"})"},
    };
    for (const row& r : rows)
    {
        capturedBoxes boxes;
        std::shared_ptr<behaviorBundle> bundle;
        {
            // The scope covers the reading alone, so the report made there can name this path and
            // later work is not tied to it.
            const fileBeingReadScope reading("GameData/Levels/Level1/thing.json");
            bundle = Read(r.read);
        }
        ASSERT_TRUE(bundle) << r.what;
        // Several faults in one bundle must be gathered into one box. The check is fatal because
        // the first box is used next.
        ASSERT_EQ(boxes.texts.size(), 1u) << r.what;
        const std::string& report = boxes.texts[0];
        EXPECT_NE(report.find("\"GameData/Levels/Level1/thing.json\""), std::string::npos) << report;
        // Checks for fragments, so the wording around them and their order in the report stay
        // free.
        for (const char* part : r.reported)
            EXPECT_NE(report.find(part), std::string::npos) << r.what << ": " << report << "\nlacks " << part;
        // The report does not stop the reading: the usable values are kept, such as the arm's
        // force of 9 next to the default radius.
        EXPECT_EQ(Written(bundle), r.written) << r.what;
    }
}

TEST(BehaviorBundleFormat, TheLoaderNamesTheEntityFileInTheReport)
{
    leveltest::gameDataTree tree;
    tree.Standard();
    // Both entities are read in the same call, so a name left over from the wrong file would show
    // in the report. The empty "bt_arm" lacks its required members and is the one fault.
    tree.Write("GameData/Levels/Here/good.json",
               R"({"name":"good","archetype":"x","ct_behavior_bundle":{"bt_checkpoint":{}}})");
    tree.Write("GameData/Levels/Here/bad.json",
               R"({"name":"bad","archetype":"x","ct_behavior_bundle":{"bt_arm":{}}})");
    const auto entities = ReadEntitiesFromDirectory("GameData/Levels/Here");
    // A malformed bundle does not cost the entity: both files must yield one.
    ASSERT_EQ(entities.size(), 2u);
    const auto boxes = tree.BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("\"GameData/Levels/Here/bad.json\""), std::string::npos) << boxes[0];
    // The loader has to clear the name when it is done, or a later report would blame a file that
    // is no longer being read.
    EXPECT_EQ(FileBeingRead(), "");
    // The bad entity must carry a bundle as well, filled with the defaults.
    for (const auto& e : entities)
        EXPECT_NE(e->Get<behaviorBundle>(ct::behaviorBundle), nullptr) << e->name;
}
