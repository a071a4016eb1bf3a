/*
 * Feeds JSON text to the readers for the physics component, its rigid body and its colliders, then
 * checks both the objects they make and the text written back from them. Output is often read a
 * second time, so that reading and writing check each other. A TraceCapture set up before a read
 * collects its reports, which separates input accepted silently from input that was replaced or
 * corrected. The golden tests compare whole texts, so member order, indentation and number format
 * all count.
 */
#include "engine/component/physics/colliderparser.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/physicsparser.h"

#include "tests/engine/component/physics/physicstestsupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using physicstest::ParseJson;
using physicstest::Pretty;
using physicstest::TraceCapture;

namespace
{
// Takes the inside of a "ct_physics" object, without that outer name. If the result is no physics
// component, the failure is recorded but the test goes on, and the caller gets null.
std::shared_ptr<physics> ParsePhysics(const std::string& text)
{
    const rapidjson::Document d = ParseJson(text);
    physicsParser parser;
    auto c = std::dynamic_pointer_cast<physics>(parser.Parse(d));
    EXPECT_TRUE(c) << text;
    return c;
}

// Returns the component wrapped in a "ct_physics" member, one level further out than ParsePhysics
// reads. A round trip has to unwrap that member first.
std::string WritePhysics(const std::shared_ptr<component>& c)
{
    rapidjson::Document d;
    // A new rapidjson document holds null, and members can be added only to an object.
    d.SetObject();
    physicsParser().Write(c, d);
    return Pretty(d);
}

// The indentation is that of the body inside the full document, so the text fits only at that
// depth. There is no "magneticPole" because a pole of 0 is not written.
const char* const kDefaultBodyText = R"({
            "velocity": {
                "x": 0.0,
                "y": 0.0
            },
            "force": {
                "x": 0.0,
                "y": 0.0
            },
            "angularVeloctiy": 0.0,
            "restitution": 0.0,
            "staticFriction": 0.0020000000949949028,
            "dynamicFriction": 0.0020000000949949028,
            "magneticStrength": 0.0,
            "density": 1.0,
            "rotationalLock": false,
            "xLock": false,
            "yLock": false,
            "magnetRange": 0.0
        })";

// Indented one level deeper than the body text, to sit inside a collider. The position is written
// with z, the scale with x and y only.
const char* const kDefaultModelText = R"({
                "pos": {
                    "x": 0.0,
                    "y": 0.0,
                    "z": 0.0
                },
                "scl": {
                    "x": 1.0,
                    "y": 1.0
                },
                "rot": 0.0,
                "coordSystem": 0
            })";
} // namespace

TEST(PhysicsJson, DefaultComponentIsWrittenInItsMemberOrder)
{
    const std::string expected = std::string(R"({
    "ct_physics": {
        "ct_rigidBody": )") + kDefaultBodyText +
                                 R"(,
        "ct_colliderPolygon": {
            "vertexCount": 4,
            "vertexArray": [
                {
                    "x": -0.5,
                    "y": 0.5
                },
                {
                    "x": -0.5,
                    "y": -0.5
                },
                {
                    "x": 0.5,
                    "y": -0.5
                },
                {
                    "x": 0.5,
                    "y": 0.5
                }
            ],
            "isGhost": false,
            "isInteractableParts": false,
            "modelTransform": )" + kDefaultModelText +
                                 R"(
        },
        "isStatic": false
    }
})";
    // A default component is a body that is not static, with a square of four corners as its
    // collider. Comparing the whole text makes a moved, renamed or additional member fail.
    EXPECT_EQ(WritePhysics(std::make_shared<physics>()), expected);

    // The friction is the float widened to double: exactly that value, read back.
    const rapidjson::Document d = ParseJson(WritePhysics(std::make_shared<physics>()));
    // 0.002 has no exact float, so the text shows 0.0020000000949949028. Comparing without a
    // tolerance requires the printed digits to lead back to the same double.
    EXPECT_EQ(d["ct_physics"]["ct_rigidBody"]["staticFriction"].GetDouble(), static_cast<double>(0.002f));
}

TEST(PhysicsJson, StaticCircleBodyRoundTripsAsGoldenText)
{
    const std::string file = R"({
    "ct_rigidBody": {
        "velocity": {"x": 1.5, "y": -2, "z": 3, "w": 4},
        "force": {"x": 0.25, "y": 8},
        "angularVeloctiy": 2,
        "restitution": 0.5,
        "staticFriction": 0.1,
        "dynamicFriction": 0.25,
        "magneticStrength": 7,
        "magneticPole": "-",
        "density": 4,
        "rotationalLock": true,
        "xLock": true,
        "yLock": false,
        "magnetRange": 3
    },
    "ct_colliderCircle": {
        "radius": 2,
        "isGhost": true,
        "isInteractableParts": true,
        "modelTransform": {"pos": {"x": 1, "y": 2}}
    },
    "isStatic": true
})";
    auto p = ParsePhysics(file);
    ASSERT_TRUE(p);
    const rigidBody& b = *p->rigidBody;
    EXPECT_EQ(b.velocity.z, 3.0f);
    EXPECT_EQ(b.velocity.w, 4.0f);
    EXPECT_EQ(b.force.y, 8.0f);
    // The sign is a string in the file and a number in the body: "-" becomes -1 here and is turned
    // back into "-" when written.
    EXPECT_EQ(b.magneticPole, -1);
    EXPECT_TRUE(b.rotationalLock);
    EXPECT_TRUE(b.xLock);
    EXPECT_EQ(b.density, 0.0f); // static bodies lose their density
    // The file gives 2, but a static body loses its angular velocity too. The text written below
    // therefore holds 0.0 for both values, and the 4 and 2 from the file cannot be recovered from
    // it.
    EXPECT_EQ(b.angularVelocity, 0.0f);
    // Type 0 is the circle and 1 the polygon. This must stop the test on another shape, as the
    // cast that follows would throw.
    ASSERT_EQ(p->collider->GetColliderType(), 0);
    const auto& disc = dynamic_cast<const colliderCircle&>(*p->collider);
    EXPECT_EQ(disc.circleShape.radius, 2.0f);
    // At scale 1 the scaled radius is half the stored one, so 2 gives 1. The writer stores the
    // unhalved radius, and a second read does not shrink the circle.
    EXPECT_EQ(disc.circleShape.scaledRadius, 1.0f);
    EXPECT_EQ(disc.circleShape.offset.x, 1.0f);
    EXPECT_EQ(disc.circleShape.offset.y, 2.0f);

    // The z and w of the velocity are gone, and the parts of the model transform that the file
    // left out appear with their defaults. The friction 0.1 shows the digits of its float widened
    // to double.
    const std::string expected = R"({
    "ct_physics": {
        "ct_rigidBody": {
            "velocity": {
                "x": 1.5,
                "y": -2.0
            },
            "force": {
                "x": 0.25,
                "y": 8.0
            },
            "angularVeloctiy": 0.0,
            "restitution": 0.5,
            "staticFriction": 0.10000000149011612,
            "dynamicFriction": 0.25,
            "magneticStrength": 7.0,
            "magneticPole": "-",
            "density": 0.0,
            "rotationalLock": true,
            "xLock": true,
            "yLock": false,
            "magnetRange": 3.0
        },
        "ct_colliderCircle": {
            "radius": 2.0,
            "isGhost": true,
            "isInteractableParts": true,
            "modelTransform": {
                "pos": {
                    "x": 1.0,
                    "y": 2.0,
                    "z": 0.0
                },
                "scl": {
                    "x": 1.0,
                    "y": 1.0
                },
                "rot": 0.0,
                "coordSystem": 0
            }
        },
        "isStatic": true
    }
})";
    const std::string written = WritePhysics(p);
    EXPECT_EQ(written, expected);

    // Read back, the vectors keep only x and y and the text stays the same.
    const rapidjson::Document again = ParseJson(written);
    // The written text has the outer "ct_physics" member, which is taken off before the second
    // read.
    auto reread = ParsePhysics(Pretty(again["ct_physics"]));
    EXPECT_EQ(reread->rigidBody->velocity.z, 0.0f);
    EXPECT_EQ(reread->rigidBody->velocity.w, 0.0f);
    // Writing again must give the same text: what the first pass drops or rounds may change once,
    // but not with each save.
    EXPECT_EQ(WritePhysics(reread), expected);
}

// Exactly "+" gives 1 and exactly "-" gives -1. A longer string such as "++", an empty one, a word
// or a missing member gives 0.
TEST(PhysicsJson, MagneticPoleIsAOneCharacterSign)
{
    struct Case
    {
        const char* member;
        int32_t pole;
    } cases[] = {
        {R"("magneticPole": "+")", 1}, {R"("magneticPole": "-")", -1},     {R"("magneticPole": "++")", 0},
        {R"("magneticPole": "p")", 0}, {R"("magneticPole": "")", 0},       {R"("magneticPole": "neutral")", 0},
        {R"("other": 1)", 0},
    };
    for (const auto& c : cases)
    {
        const rapidjson::Document d = ParseJson(std::string("{") + c.member + "}");
        const auto body = ReadRigidBody(d);
        EXPECT_EQ(body->magneticPole, c.pole) << c.member;

        rapidjson::Document out;
        out.SetObject();
        WriteRigidBody(*body, out, out);
        // A pole of 0 is expressed by leaving the member out, which reads back as 0. The other two
        // must survive being written and read.
        EXPECT_EQ(out.HasMember("magneticPole"), c.pole != 0) << c.member;
        if (c.pole != 0)
        {
            EXPECT_EQ(ReadRigidBody(out)->magneticPole, c.pole) << c.member;
        }
    }
}

// The presence of a member is enough to choose: an empty circle object makes a circle. The polygon
// is preferred when both are there, and it is also the fallback when neither is.
TEST(PhysicsJson, ColliderMembersChooseTheShape)
{
    struct Case
    {
        const char* name;
        const char* text;
        int32_t kind;
        // Whether reading leaves a report. A component without a collider member is reported,
        // while one with both is accepted silently.
        bool reported;
        const char* writtenMember;
    } cases[] = {
        {"circle", R"({"ct_colliderCircle": {}})", 0, false, "ct_colliderCircle"},
        {"polygon", R"({"ct_colliderPolygon": {"vertexCount": 3, "vertexArray": [{"x": 0}, {"x": 1}, {"y": 1}]}})", 1,
         false, "ct_colliderPolygon"},
        {"both: the polygon wins",
         R"({"ct_colliderCircle": {}, "ct_colliderPolygon": {"vertexCount": 3,
             "vertexArray": [{"x": 0}, {"x": 1}, {"y": 1}]}})",
         1, false, "ct_colliderPolygon"},
        {"neither", R"({"isStatic": false})", 1, true, "ct_colliderPolygon"},
        {"empty object", R"({})", 1, true, "ct_colliderPolygon"},
    };
    for (const auto& c : cases)
    {
        // A capture takes over the thread's trace diverter and clears it when destroyed. One for
        // each pass keeps reports of different cases apart, and two must not be alive together,
        // since the first to go would silence the other.
        TraceCapture trace;
        auto p = ParsePhysics(c.text);
        ASSERT_TRUE(p && p->collider) << c.name;
        EXPECT_EQ(p->collider->GetColliderType(), c.kind) << c.name;
        EXPECT_EQ(!trace.reports.empty(), c.reported) << c.name;
        // The collider points back at the component that holds it, so the address must be that of
        // the very object returned.
        EXPECT_EQ(p->collider->owner, p.get()) << c.name;

        const rapidjson::Document written = ParseJson(WritePhysics(p));
        const auto& object = written["ct_physics"];
        EXPECT_TRUE(object.HasMember(c.writtenMember)) << c.name;
        // The three are the body, one collider and the static flag. For the case with both
        // colliders this proves that the circle is not written beside the polygon.
        EXPECT_EQ(object.MemberCount(), 3u) << c.name;
    }
}

// A count larger than the array is cut down to the array with a report. Points that enclose no
// area, or a list with an unusable entry, are replaced as a whole by the default square: with 5 in
// the middle of three entries, the two good points are not kept.
TEST(PhysicsJson, PolygonPointsAreWrittenBackAsTheirHull)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The hull runs counterclockwise from the leftmost point, taking the upper one when two
        // are equally far left. The points (0, 0), (2, 0), (0, 2) are therefore written as (0, 2),
        // (0, 0), (2, 0).
        std::vector<std::pair<float, float>> written;
        bool reported;
    } cases[] = {
        {"clockwise square",
         R"({"vertexCount": 4, "vertexArray": [{"x": 1, "y": 1}, {"x": 1, "y": -1}, {"x": -1, "y": -1},
             {"x": -1, "y": 1}]})",
         {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}, false},
        {"only the first vertexCount points",
         R"({"vertexCount": 3, "vertexArray": [{"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 0, "y": 2},
             {"x": 9, "y": 9}]})",
         {{0, 2}, {0, 0}, {2, 0}}, false},
        {"vertexCount past the array",
         R"({"vertexCount": 9, "vertexArray": [{"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 0, "y": 2}]})",
         {{0, 2}, {0, 0}, {2, 0}}, true},
        {"duplicates dropped",
         R"({"vertexCount": 5, "vertexArray": [{"x": 0, "y": 0}, {"x": 0, "y": 0}, {"x": 2, "y": 0},
             {"x": 0, "y": 2}, {"x": 2, "y": 0}]})",
         {{0, 2}, {0, 0}, {2, 0}}, false},
        {"no vertexCount", R"({"vertexArray": [{"x": 0, "y": 0}, {"x": 2, "y": 0}, {"x": 0, "y": 2}]})",
         {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, true},
        {"no vertexArray", R"({"vertexCount": 3})", {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}},
         true},
        {"collinear points",
         R"({"vertexCount": 3, "vertexArray": [{"x": 0, "y": 0}, {"x": 1, "y": 1}, {"x": 2, "y": 2}]})",
         {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, true},
        {"an entry that is no point",
         R"({"vertexCount": 3, "vertexArray": [{"x": 0, "y": 0}, 5, {"x": 0, "y": 2}]})",
         {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, true},
        {"a point beyond float range",
         R"({"vertexCount": 3, "vertexArray": [{"x": 0, "y": 0}, {"x": 1e39, "y": 0}, {"x": 0, "y": 2}]})",
         {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}}, true},
    };
    for (const auto& c : cases)
    {
        TraceCapture trace;
        const rapidjson::Document d = ParseJson(c.text);
        const auto made = ReadColliderPolygon(d);
        // Checked before anything else is read, so that the reports can come only from the first
        // read.
        EXPECT_EQ(!trace.reports.empty(), c.reported) << c.name;

        rapidjson::Document out;
        out.SetObject();
        WriteColliderPolygon(*made, out, out);
        // The count written is that of the hull, not the one read: five points with two duplicates
        // are written as three.
        ASSERT_EQ(out["vertexCount"].GetInt(), static_cast<int>(c.written.size())) << c.name;
        const auto& array = out["vertexArray"];
        ASSERT_EQ(array.Size(), c.written.size()) << c.name;
        for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        {
            EXPECT_EQ(array[i].MemberCount(), 2u) << c.name;
            // Equality without a tolerance works because the expected coordinates, such as 0.5 and
            // 2, are exact in both float and double.
            EXPECT_EQ(array[i]["x"].GetDouble(), c.written[i].first) << c.name << " point " << i;
            EXPECT_EQ(array[i]["y"].GetDouble(), c.written[i].second) << c.name << " point " << i;
        }
        // A written polygon reads back into the same hull.
        const auto reread = ReadColliderPolygon(out);
        EXPECT_EQ(reread->polygonShape.modelVertices.size(), made->polygonShape.modelVertices.size()) << c.name;
    }
}

// A bad value costs only its own member, never the component. The cases with a bad body also carry
// an empty circle, because a missing collider is reported too and would hide a bad value that went
// unreported.
TEST(PhysicsJson, MalformedMembersAreReportedAndKeepTheirDefaults)
{
    struct Case
    {
        const char* name;
        // Numbers such as 1e39 are valid JSON and fit a double, but lie beyond the largest float,
        // about 3.4e38. They count as malformed.
        const char* text;
    } cases[] = {
        {"physics not an object", R"([1, 2])"},
        {"body not an object", R"({"ct_rigidBody": 5, "ct_colliderCircle": {}})"},
        {"circle not an object", R"({"ct_colliderCircle": "round"})"},
        {"velocity not an object", R"({"ct_rigidBody": {"velocity": 3}, "ct_colliderCircle": {}})"},
        {"velocity component not a number", R"({"ct_rigidBody": {"velocity": {"x": "fast"}}, "ct_colliderCircle": {}})"},
        {"density not a number", R"({"ct_rigidBody": {"density": "heavy"}, "ct_colliderCircle": {}})"},
        {"density beyond float range", R"({"ct_rigidBody": {"density": 1e39}, "ct_colliderCircle": {}})"},
        {"force beyond float range", R"({"ct_rigidBody": {"force": {"y": -1e40}}, "ct_colliderCircle": {}})"},
        {"lock not a flag", R"({"ct_rigidBody": {"xLock": 1}, "ct_colliderCircle": {}})"},
        {"pole not a string", R"({"ct_rigidBody": {"magneticPole": 1}, "ct_colliderCircle": {}})"},
        {"static not a flag", R"({"ct_colliderCircle": {}, "isStatic": "yes"})"},
        {"radius not a number", R"({"ct_colliderCircle": {"radius": [1]}})"},
        {"model transform not an object", R"({"ct_colliderCircle": {"modelTransform": 5}})"},
        {"model transform beyond float range", R"({"ct_colliderCircle": {"modelTransform": {"rot": 1e39}}})"},
        {"vertexCount not an integer", R"({"ct_colliderPolygon": {"vertexCount": 3.5}})"},
        {"vertexArray not an array", R"({"ct_colliderPolygon": {"vertexCount": 3, "vertexArray": {"x": 1}}})"},
        {"negative vertexCount", R"({"ct_colliderPolygon": {"vertexCount": -3, "vertexArray": []}})"},
    };
    for (const auto& c : cases)
    {
        TraceCapture trace;
        auto p = ParsePhysics(c.text);
        ASSERT_TRUE(p && p->collider && p->rigidBody) << c.name;
        EXPECT_FALSE(trace.reports.empty()) << c.name;
        // The expected density is taken from a fresh body, so this check follows the default if it
        // changes.
        const rigidBody defaults;
        // All cases run through the same checks, whichever member was bad: those a case does not
        // mention must be at their defaults anyway.
        EXPECT_EQ(p->rigidBody->velocity.x, 0.0f) << c.name;
        EXPECT_EQ(p->rigidBody->force.y, 0.0f) << c.name;
        EXPECT_EQ(p->rigidBody->density, defaults.density) << c.name;
        EXPECT_FALSE(p->rigidBody->xLock) << c.name;
        EXPECT_EQ(p->rigidBody->magneticPole, 0) << c.name;
        EXPECT_FALSE(p->isStatic) << c.name;
        EXPECT_TRUE(p->collider->GetShape().modelTransform.rotation == 0.0f) << c.name;
        // A case that ends up with a polygon has no radius to check.
        if (p->collider->GetColliderType() == 0)
        {
            EXPECT_EQ(dynamic_cast<const colliderCircle&>(*p->collider).circleShape.radius, 1.0f) << c.name;
        }
        // Whatever was read can be written.
        EXPECT_NE(WritePhysics(p).find("ct_physics"), std::string::npos) << c.name;
    }
}

TEST(PhysicsJson, UnsupportedValuesAreReported)
{
    struct Case
    {
        const char* name;
        const char* text;
        // The values expected after reading. A member the text leaves out shows its default, 0.002
        // for the frictions and 1 for the density.
        float staticFriction, dynamicFriction, density;
    } cases[] = {
        // The step takes roots of friction products: negative frictions become 0.
        {"negative frictions", R"({"staticFriction": -0.5, "dynamicFriction": -1})", 0.0f, 0.0f, 1.0f},
        // A negative density is kept, and makes the body immovable.
        {"negative density", R"({"density": -2})", 0.002f, 0.002f, -2.0f},
    };
    for (const auto& c : cases)
    {
        TraceCapture trace;
        const rapidjson::Document d = ParseJson(c.text);
        const auto body = ReadRigidBody(d);
        EXPECT_FALSE(trace.reports.empty()) << c.name;
        EXPECT_FLOAT_EQ(body->staticFriction, c.staticFriction) << c.name;
        EXPECT_FLOAT_EQ(body->dynamicFriction, c.dynamicFriction) << c.name;
        EXPECT_FLOAT_EQ(body->density, c.density) << c.name;
        physics p(std::make_shared<colliderPolygon>(), body, false);
        // Density 1 gives an inverse mass of 1. Density -2 gives 0, not -0.5, and an inverse mass
        // of 0 is what makes the body immovable.
        EXPECT_EQ(p.rigidBody->inverseMass, c.density > 0 ? 1.0f / c.density : 0.0f) << c.name;
    }

    TraceCapture trace;
    const rapidjson::Document d = ParseJson(R"({"radius": -1})");
    // The circle itself is discarded here. Only the report counts, and it must name the member at
    // fault.
    ReadColliderCircle(d);
    EXPECT_TRUE(trace.Mentions("ct_colliderCircle")) << "a circle without size is reported";
}
