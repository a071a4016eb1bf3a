/*
 * Converts a behaviour bundle between JSON and its component, driven by one table that pairs each
 * member name with a type and a read function. Parse walks that table, adds each behaviour that a
 * reader returns, then sets the initial type. A bundleReader passes through all the readers and
 * collects problems, which are traced together at the end. Write walks the same table and lets
 * WriteMember build each object. The float tables are shared by both directions, so a name or
 * member changed there changes reading and writing alike.
 */
#include "engine/component/behaviorbundle/behaviorbundleparser.h"

#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorAttractor.h"
#include "engine/behaviors/behaviorCamera.h"
#include "engine/behaviors/behaviorCheckpoint.h"
#include "engine/behaviors/behaviorCredits.h"
#include "engine/behaviors/behaviorMovablePlatform.h"
#include "engine/behaviors/behaviorPickup.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/behaviorRepeller.h"
#include "engine/behaviors/behaviorTimer.h"
#include "engine/behaviors/behaviorTutorial_Image.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/componentkeys.h"
#include "engine/filebeingread.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Data-file problems are logged under this category.
const char* const cTraceCategory = "not_claimed";

using Found = jsonread::Found;

// The float settings of the classes whose members are plain numbers, in file order.
template <typename T> struct floatSetting
{
    const char* name;
    // A pointer to member, so one loop can read into or write from any instance of T.
    float T::*member;
};

// The order here is the order in the written file. These settings are optional when read.
constexpr std::array<floatSetting<behaviorPlayer>, 7> cPlayerSettings = {{
    {"moveSpeed", &behaviorPlayer::moveSpeed},
    {"jumpSpeed", &behaviorPlayer::jumpSpeed},
    {"inAirSpeed", &behaviorPlayer::inAirSpeed},
    {"inAirDeceleration", &behaviorPlayer::inAirDeceleration},
    {"rateOfRatioIncrease", &behaviorPlayer::rateOfRatioIncrease},
    {"rateOfAirRatioIncrease", &behaviorPlayer::rateOfAirRatioIncrease},
    {"minimumGhostingSpeed", &behaviorPlayer::minimumGhostingSpeed},
}};

// ReadPlatform reads these as required, so each missing one is reported although the platform is
// still made.
constexpr std::array<floatSetting<behaviorMovablePlatform>, 5> cPlatformNumbers = {{
    {"platformSpeed", &behaviorMovablePlatform::platformSpeed},
    {"posXRange", &behaviorMovablePlatform::posXRange},
    {"negXRange", &behaviorMovablePlatform::negXRange},
    {"posYRange", &behaviorMovablePlatform::posYRange},
    {"negYRange", &behaviorMovablePlatform::negYRange},
}};

constexpr std::array<floatSetting<behaviorArm>, 2> cArmSettings = {{
    {"radius", &behaviorArm::radius},
    {"force", &behaviorArm::force},
}};

// "distFalling" sits between the first and the second of these in the file.
constexpr std::array<floatSetting<behaviorCamera>, 6> cCameraNumbers = {{
    {"distRunning", &behaviorCamera::distRunning},
    {"yVelocityTrigger", &behaviorCamera::yVelocityTrigger},
    {"distanceIdle", &behaviorCamera::distanceIdle},
    {"timeToGetToDistRunning", &behaviorCamera::timeToGetToDistRunning},
    {"timeToDistFalling", &behaviorCamera::timeToDistFalling},
    {"timeToDistlIdle", &behaviorCamera::timeToDistlIdle},
}};

// Collects what is wrong with one bundle, so that the file is reported once.
class bundleReader
{
public:
    // Where the faulty value sits: the behaviour member it belongs to, if any.
    void Problem(const std::string& where, const std::string& what)
    {
        // The quotes are put around `where` here, so callers pass the bare member name; an empty
        // `where` leaves the message without a prefix.
        problems.push_back(where.empty() ? what : "\"" + where + "\": " + what);
    }

    // Reports every problem in one line; nothing when there is none.
    void Report() const
    {
        if (problems.empty())
            return;
        const std::string& file = FileBeingRead();
        std::string text = "ct_behavior_bundle";
        if (!file.empty())
            text += " in \"" + file + "\"";
        text += " is malformed: ";
        // Problems are joined in the order they were found. For "bt_arm": {"radius": "big"} the
        // middle of the line reads "bt_arm": "radius" is not a number; "bt_arm": "force" is
        // missing.
        for (size_t i = 0; i < problems.size(); ++i)
            text += (i ? "; " : "") + problems[i];
        text += ". Those values take their defaults.";
        Trace(0, text, cTraceCategory);
    }

    // A number; absent keeps the default quietly, a required one is reported missing.
    void Number(const rapidjson::Value& object, const char* where, const char* name, float& out,
                bool required = false)
    {
        Expect(jsonread::Float(object, name, out), where, name, "a number", required);
    }

    void Bool(const rapidjson::Value& object, const char* where, const char* name, bool& out, bool required)
    {
        Expect(jsonread::Bool(object, name, out), where, name, "true or false", required);
    }

    void String(const rapidjson::Value& object, const char* where, const char* name, std::string& out)
    {
        Expect(jsonread::String(object, name, out), where, name, "a string", false);
    }

    void Integer(const rapidjson::Value& object, const char* where, const char* name, int32_t& out)
    {
        Expect(jsonread::Int(object, name, out), where, name, "a whole number", false);
    }

    // A JSON integer from 0 to 4294967295.
    void Unsigned(const rapidjson::Value& object, const char* where, const char* name, uint32_t& out)
    {
        // Read into 64 bits first, so that a negative or too large number can be told apart before
        // it is narrowed.
        int64_t read = 0;
        Found found = jsonread::Int64(object, name, read);
        // -1 and 4294967296 are both turned into a type fault, so Expect reports them with the
        // permitted range.
        if (found == Found::Ok && (read < 0 || read > static_cast<int64_t>(UINT32_MAX)))
            found = Found::WrongType;
        // `out` is written only for a value in range; otherwise the caller's default stays, such
        // as the timer's bonus of 10.
        if (found == Found::Ok)
            out = static_cast<uint32_t>(read);
        Expect(found, where, name, "a whole number from 0 to 4294967295", false);
    }

    template <typename T, size_t N>
    void Numbers(const rapidjson::Value& object, const char* where,
                 const std::array<floatSetting<T>, N>& settings, T& target, bool required)
    {
        // `required` applies to the whole table; a setting with a different need has to be read on
        // its own.
        for (const auto& s : settings)
            Number(object, where, s.name, target.*s.member, required);
    }

    // The member's value when it is an object; otherwise reported, and null.
    const rapidjson::Value* MustBeObject(const rapidjson::Value& value, const char* where)
    {
        if (value.IsObject())
            return &value;
        Problem(where, "is not an object");
        return nullptr;
    }

private:
    // The one place that decides what counts as a problem: a wrong type does in every case, an
    // absent member only when it is required, and a good value adds nothing.
    void Expect(Found found, const char* where, const char* name, const char* expected, bool required)
    {
        if (found == Found::WrongType)
            Problem(where, std::string("\"") + name + "\" is not " + expected);
        else if (found == Found::Absent && required)
            Problem(where, std::string("\"") + name + "\" is missing");
    }

    std::vector<std::string> problems;
};

// Unlike the other readers, this one gives null for a value that is no object, and Parse then adds
// no player at all. An empty object does make a player, with every setting at its default.
std::shared_ptr<behavior> ReadPlayer(bundleReader& reader, const rapidjson::Value& value)
{
    if (!value.IsObject())
    {
        reader.Problem("bt_player", "is not an object and is not read");
        return nullptr;
    }
    auto player = std::make_shared<behaviorPlayer>();
    reader.Numbers(value, "bt_player", cPlayerSettings, *player, false);
    return player;
}

// The members that must be objects: a value of another type is reported, and the
// behaviour keeps every default.
std::shared_ptr<behavior> ReadPlatform(bundleReader& reader, const rapidjson::Value& value)
{
    const char* where = "bt_movPlatform";
    auto platform = std::make_shared<behaviorMovablePlatform>();
    if (!reader.MustBeObject(value, where))
        return platform;
    reader.Numbers(value, where, cPlatformNumbers, *platform, true);
    reader.Bool(value, where, "isMovingRight", platform->isMovingRight, true);
    reader.Bool(value, where, "movesHorizontally", platform->movesHorizontally, true);
    // Derived, not read: the platform sets off in the direction of isMovingRight. It must come
    // after that member is read, and WriteMember does not store it.
    platform->movingPositive = platform->isMovingRight;
    return platform;
}

// The arm is returned even when the value is no object, so the bundle still holds one with default
// settings.
std::shared_ptr<behavior> ReadArm(bundleReader& reader, const rapidjson::Value& value)
{
    auto arm = std::make_shared<behaviorArm>();
    if (reader.MustBeObject(value, "bt_arm"))
        reader.Numbers(value, "bt_arm", cArmSettings, *arm, true);
    return arm;
}

std::shared_ptr<behavior> ReadTimer(bundleReader& reader, const rapidjson::Value& value)
{
    // These defaults reach the constructor whenever the value is no object or a member is absent:
    // {"sec": 30} gives 0, 30 and 10.
    uint32_t min = 0;
    uint32_t sec = 0;
    uint32_t bonus = 10;
    if (reader.MustBeObject(value, "bt_timer"))
    {
        reader.Unsigned(value, "bt_timer", "min", min);
        reader.Unsigned(value, "bt_timer", "sec", sec);
        reader.Unsigned(value, "bt_timer", "bonus", bonus);
    }
    return std::make_shared<behaviorTimer>(min, sec, bonus);
}

// The behaviour is made for any value; one that is no object leaves pickupID at -1.
std::shared_ptr<behavior> ReadPickup(bundleReader& reader, const rapidjson::Value& value)
{
    auto pickup = std::make_shared<behaviorPickup>();
    pickup->pickupID = -1; // a file that gives no number claims no slot
    if (reader.MustBeObject(value, "bt_pickup"))
        reader.Integer(value, "bt_pickup", "pickupID", pickup->pickupID);
    return pickup;
}

std::shared_ptr<behavior> ReadCamera(bundleReader& reader, const rapidjson::Value& value)
{
    const char* where = "bt_camera";
    auto camera = std::make_shared<behaviorCamera>();
    // Set before the object check, so it also holds for a value that is no object, and before
    // Numbers, so that a "timeToDistlIdle" in the file replaces it.
    camera->timeToDistlIdle = 0.5f; // a file's camera settles faster than the editor's new one
    if (!reader.MustBeObject(value, where))
        return camera;
    reader.Numbers(value, where, cCameraNumbers, *camera, false);
    // The inner quotes complete the pair that Problem adds around the name, so the report shows
    // "bt_camera"."distFalling" as a path of two quoted names.
    const char* falling = "bt_camera\".\"distFalling";
    // When "distFalling" is absent or no object, the camera keeps its own default vector; only the
    // second case is reported.
    if (const rapidjson::Value* v = jsonread::Member(value, "distFalling");
        v && reader.MustBeObject(*v, falling))
    {
        // Each part present is read; the absent ones are 0.
        vector4 read;
        reader.Number(*v, falling, "x", read.x);
        reader.Number(*v, falling, "y", read.y);
        reader.Number(*v, falling, "z", read.z);
        reader.Number(*v, falling, "w", read.w);
        // The vector is replaced as a whole: {"x": 3} gives 3, 0, 0, 0 and keeps none of the
        // camera's default parts.
        camera->distFalling = read;
    }
    return camera;
}

std::shared_ptr<behavior> ReadTutorialImage(bundleReader& reader, const rapidjson::Value& value)
{
    // Both texts go to the constructor together, so a file that gives only one of them is
    // completed with the other default.
    std::string gamePad = "zavizevade";
    std::string keyMouse = "WASD";
    if (reader.MustBeObject(value, "bt_tutorialimage"))
    {
        reader.String(value, "bt_tutorialimage", "game-pad", gamePad);
        reader.String(value, "bt_tutorialimage", "key_mouse", keyMouse);
    }
    return std::make_shared<behaviorTutorial_Image>(gamePad, keyMouse);
}

// For behaviours without settings the presence of the member is enough: the value is not looked
// at, so even null or false makes the behaviour. The unused parameters are there to fit the
// function pointer in memberReader.
template <typename T> std::shared_ptr<behavior> Present(bundleReader&, const rapidjson::Value&)
{
    return std::make_shared<T>();
}

// The behaviour members in the order they are read and written.
struct memberReader
{
    const char* name;
    int32_t type;
    // May return null, in which case Parse adds nothing for the member.
    std::shared_ptr<behavior> (*read)(bundleReader&, const rapidjson::Value&);
};

// A behaviour type missing from this table is neither read nor written. One with settings also
// needs a case in WriteMember, or it is stored as an empty object.
constexpr std::array<memberReader, 11> cMembers = {{
    {"bt_player", bt_player, ReadPlayer},
    {"bt_movPlatform", bt_movPlatform, ReadPlatform},
    {"bt_credits", bt_credits, Present<behaviorCredits>},
    {"bt_checkpoint", bt_checkpoint, Present<behaviorCheckpoint>},
    {"bt_arm", bt_arm, ReadArm},
    {"bt_attractor", bt_attractor, Present<behaviorAttractor>},
    {"bt_repeller", bt_repeller, Present<behaviorRepeller>},
    {"bt_timer", bt_timer, ReadTimer},
    {"bt_pickup", bt_pickup, ReadPickup},
    {"bt_camera", bt_camera, ReadCamera},
    {"bt_tutorialimage", bt_tutorialimage, ReadTutorialImage},
}};

// Must run after the behaviours are added, because SetInitialBehavior ignores a type the bundle
// does not hold.
void ReadInitialBehavior(bundleReader& reader, const rapidjson::Value& value, behaviorBundle& bundle)
{
    std::string name;
    const Found found = jsonread::String(value, "initialBehavior", name);
    if (found == Found::Absent)
        return;
    if (found == Found::WrongType)
    {
        reader.Problem("initialBehavior", "is not a string; no behaviour starts");
        return;
    }
    const behaviorType type = StringToBehaviorType(name);
    // "bt_none" is what a bundle without a starting type writes.
    if (type == bt_none && name != "bt_none")
        reader.Problem("initialBehavior", "\"" + name + "\" names no behaviour type; no behaviour starts");
    // A valid name whose behaviour is not in the bundle is ignored without a report: "bt_arm" with
    // no "bt_arm" member leaves both the initial and the current type at bt_none.
    bundle.SetInitialBehavior(type);
}

using Allocator = jsonwrite::Allocator;

template <typename T, size_t N>
void WriteNumbers(rapidjson::Value& object, const std::array<floatSetting<T>, N>& settings, const T& source,
                  Allocator& alloc)
{
    for (const auto& s : settings)
        jsonwrite::AddFloat(object, s.name, source.*s.member, alloc);
}

// The member's object for the behaviour held under `type`; an empty object for a
// behaviour of another class (which no reader makes).
rapidjson::Value WriteMember(int32_t type, const behavior* b, Allocator& alloc)
{
    // Every case casts before it reads, and a null `b` fails each cast, so an empty pointer in the
    // bundle also ends as an empty object.
    rapidjson::Value object(rapidjson::kObjectType);
    switch (type)
    {
    case bt_player:
        if (const auto* p = dynamic_cast<const behaviorPlayer*>(b))
            WriteNumbers(object, cPlayerSettings, *p, alloc);
        break;
    case bt_movPlatform:
        if (const auto* p = dynamic_cast<const behaviorMovablePlatform*>(b))
        {
            WriteNumbers(object, cPlatformNumbers, *p, alloc);
            // movingPositive is left out because ReadPlatform sets it from this flag.
            jsonwrite::AddBool(object, "isMovingRight", p->isMovingRight, alloc);
            jsonwrite::AddBool(object, "movesHorizontally", p->movesHorizontally, alloc);
        }
        break;
    case bt_arm:
        if (const auto* a = dynamic_cast<const behaviorArm*>(b))
            WriteNumbers(object, cArmSettings, *a, alloc);
        break;
    case bt_timer:
        if (const auto* t = dynamic_cast<const behaviorTimer*>(b))
        {
            jsonwrite::AddInt(object, "min", t->min, alloc);
            jsonwrite::AddInt(object, "sec", t->sec, alloc);
            jsonwrite::AddInt(object, "bonus", t->bonus, alloc);
        }
        break;
    case bt_pickup:
        if (const auto* p = dynamic_cast<const behaviorPickup*>(b))
            jsonwrite::AddInt(object, "pickupID", p->pickupID, alloc);
        break;
    case bt_camera:
        if (const auto* c = dynamic_cast<const behaviorCamera*>(b))
        {
            // The first table entry goes out alone so that "distFalling" can follow it; the loop
            // below then starts at 1. Moving another setting to the front of the table would
            // change the file order.
            jsonwrite::AddFloat(object, cCameraNumbers[0].name, c->*cCameraNumbers[0].member, alloc);
            rapidjson::Value falling = jsonwrite::Vector4(c->distFalling, alloc, 2);
            jsonwrite::AddValue(object, "distFalling", falling, alloc);
            for (size_t i = 1; i < cCameraNumbers.size(); ++i)
                jsonwrite::AddFloat(object, cCameraNumbers[i].name, c->*cCameraNumbers[i].member, alloc);
        }
        break;
    case bt_tutorialimage:
        if (const auto* t = dynamic_cast<const behaviorTutorial_Image*>(b))
        {
            // Index 0 is the game pad and 1 the keyboard and mouse, matching the argument order
            // ReadTutorialImage uses.
            jsonwrite::AddString(object, "game-pad", t->images[0], alloc);
            jsonwrite::AddString(object, "key_mouse", t->images[1], alloc);
        }
        break;
    default: // the behaviours without settings
        break;
    }
    return object;
}
} // namespace

std::shared_ptr<component> behaviorBundleParser::Parse(const rapidjson::Value& value)
{
    auto bundle = std::make_shared<behaviorBundle>();
    bundleReader reader;
    if (!value.IsObject())
    {
        reader.Problem("", "the value is not an object; the bundle holds no behaviour");
        reader.Report();
        return bundle;
    }
    // Goes by the table, not by the order in the file, so members with other names are passed over
    // silently.
    for (const memberReader& m : cMembers)
        if (const rapidjson::Value* member = jsonread::Member(value, m.name))
            if (auto b = m.read(reader, *member))
                bundle->AddBehavior(m.type, std::move(b));
    ReadInitialBehavior(reader, value, *bundle);
    // Called last, once every reader has had its chance to add problems, so one bundle gives at
    // most one line.
    reader.Report();
    return bundle;
}

void behaviorBundleParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    // An empty pointer or a component of another class gives null here, and the document then
    // stays as it is.
    const auto* bundle = dynamic_cast<const behaviorBundle*>(c.get());
    if (!bundle || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value object(rapidjson::kObjectType);
    for (const memberReader& m : cMembers)
        if (auto it = bundle->behaviors.find(m.type); it != bundle->behaviors.end())
        {
            // An entry holding an empty pointer is still written, as {}. Read back, that becomes a
            // real behaviour with default settings, not an empty pointer.
            rapidjson::Value member = WriteMember(m.type, it->second.get(), alloc);
            jsonwrite::AddValue(object, m.name, member, alloc);
        }
    // Only the initial type is stored; the current one is lost, and reading sets both to the
    // initial type. A type whose behaviour was removed is still written by name, and the next read
    // ignores it.
    jsonwrite::AddString(object, "initialBehavior", BehaviorTypeToString(bundle->initialBehavior), alloc);
    jsonwrite::AddValue(document, ct::behaviorBundle, object, alloc);
}
