/*
 * Checks how particleEmitterBundleParser turns JSON into emitters and back. Read parses the value
 * that stands under the component's key, while Written has the parser add that key to an empty
 * object. The reading tests compare settings, the state a new emitter starts with and the exact
 * reports collected by TraceCapture: a faulty value is reported and reading goes on. The writing
 * tests check the order of keys, number types and which emitters are left out, and the last test
 * sends a full set of settings through both directions.
 */
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/particleemitters/particleemitterbundleparser.h"
#include "engine/componentkeys.h"
#include "engine/graphics/textureshaderhandler.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using animtest::Compact;
using animtest::ParseJson;
using animtest::TraceCapture;

namespace
{
// Takes the bare component value, without the component key around it. Parse returns a more
// general pointer, so the cast also checks that the right kind of component was made.
std::shared_ptr<particleEmitterBundle> Read(const std::string& json)
{
    auto b = std::dynamic_pointer_cast<particleEmitterBundle>(
        particleEmitterBundleParser().Parse(ParseJson(json)));
    // An ASSERT cannot be used in a function that returns a value, so a failed cast is only
    // recorded here and the null pointer still goes back to the caller.
    EXPECT_NE(b, nullptr) << json;
    return b;
}

rapidjson::Document Written(const std::shared_ptr<particleEmitterBundle>& b)
{
    rapidjson::Document d;
    // Write adds its member to the document it is given, and a rapidjson value must be an object
    // before members can be added.
    d.SetObject();
    particleEmitterBundleParser().Write(b, d);
    return d;
}

void ExpectVector(const vector4& v, const vector4& expected, const std::string& what)
{
    EXPECT_EQ(v.x, expected.x) << what;
    EXPECT_EQ(v.y, expected.y) << what;
    EXPECT_EQ(v.z, expected.z) << what;
    EXPECT_EQ(v.w, expected.w) << what;
}

// Every setting of two emitters, the renderer by its own comparison.
void ExpectSameSettings(const emitterSettings& a, const emitterSettings& b)
{
    // The fields are listed by hand, so a setting added to emitterSettings goes unchecked by the
    // round trip until it gets a line here. Floats are compared exactly.
    EXPECT_EQ(a.emitterName, b.emitterName);
    ExpectVector(a.constantAcceleration, b.constantAcceleration, "constantAcceleration");
    EXPECT_EQ(a.initialScale, b.initialScale);
    EXPECT_EQ(a.finalScale, b.finalScale);
    EXPECT_EQ(a.randomScaleFactor, b.randomScaleFactor);
    EXPECT_EQ(a.randomLifetime, b.randomLifetime);
    EXPECT_EQ(a.randomAngle, b.randomAngle);
    ExpectVector(a.randomPosition, b.randomPosition, "randomPosition");
    ExpectVector(a.offset, b.offset, "offset");
    ExpectVector(a.intialColor, b.intialColor, "intialColor");
    ExpectVector(a.finalColor, b.finalColor, "finalColor");
    EXPECT_FALSE(a.particleRender.Differs(b.particleRender));
    EXPECT_EQ(a.rotationalVelocity, b.rotationalVelocity);
    EXPECT_EQ(a.initialAngle, b.initialAngle);
    EXPECT_EQ(a.initialVelocity, b.initialVelocity);
    EXPECT_EQ(a.numberOfParticles, b.numberOfParticles);
    EXPECT_EQ(a.totalLifetime, b.totalLifetime);
    EXPECT_EQ(a.totalParticleLifetime, b.totalParticleLifetime);
    EXPECT_EQ(a.particlesPerSecond, b.particlesPerSecond);
    EXPECT_EQ(a.particleOnTime, b.particleOnTime);
    EXPECT_EQ(a.particleOffTime, b.particleOffTime);
    EXPECT_EQ(a.isStartOnTrigger, b.isStartOnTrigger);
    EXPECT_EQ(a.isInteractable, b.isInteractable);
    EXPECT_EQ(a.particleRestitution, b.particleRestitution);
}
} // namespace

TEST(ParticleEmitterJson, AnEmptyElementHoldsTheDefaults)
{
    // Created before the read, because it can only collect reports made during its lifetime.
    TraceCapture trace;
    auto b = Read(R"({"emittersList": [{}]})");
    ASSERT_EQ(b->emitters.size(), 1u);
    const particleEmitter& e = b->emitters[0];
    const emitterSettings& s = e.settings;
    EXPECT_EQ(s.emitterName, "default");
    EXPECT_EQ(s.numberOfParticles, 100);
    EXPECT_EQ(s.particlesPerSecond, 10);
    // Not a key in the file but worked out from the rate: 10 particles per second give one every
    // 0.1 s.
    EXPECT_FLOAT_EQ(e.spawnPeriod, 0.1f);
    EXPECT_EQ(s.totalParticleLifetime, 2.0f);
    EXPECT_EQ(s.totalLifetime, 10.0f);
    ExpectVector(s.intialColor, {1, 1, 1, 1}, "intialColor");
    ExpectVector(s.finalColor, {1, 1, 1, 1}, "finalColor");
    ExpectVector(s.offset, {0, 0, 0, 0}, "offset");
    ExpectVector(s.randomPosition, {0, 0, 0, 0}, "randomPosition");
    ExpectVector(s.constantAcceleration, {0, 0, 0, 0}, "constantAcceleration");
    EXPECT_EQ(s.initialScale, 1.0f);
    EXPECT_EQ(s.finalScale, 1.0f);
    EXPECT_EQ(s.randomScaleFactor, 0.0f);
    EXPECT_EQ(s.randomLifetime, 0.0f);
    EXPECT_EQ(s.randomAngle, 0.0f);
    EXPECT_EQ(s.initialVelocity, 1.0f);
    EXPECT_EQ(s.initialAngle, 0.0f);
    EXPECT_EQ(s.rotationalVelocity, 0.0f);
    EXPECT_EQ(s.particleRestitution, 1.0f);
    EXPECT_EQ(s.particleOnTime, 0.0f);
    EXPECT_EQ(s.particleOffTime, 0.0f);
    EXPECT_FALSE(s.isStartOnTrigger);
    EXPECT_FALSE(s.isInteractable);
    EXPECT_FALSE(s.particleRender.Differs(renderer())) << "a default renderer: one Color pass on unitSquare";

    EXPECT_EQ(e.active, 1.0f);
    EXPECT_EQ(e.elapsed, 0.0f);
    EXPECT_EQ(e.liveCount, 0);
    // Reading reserves no slots for the 100 particles; the pool starts empty and is grown by
    // updates.
    EXPECT_TRUE(e.instances.empty());
    EXPECT_TRUE(e.states.empty());
    EXPECT_FALSE(e.offPhase);
    EXPECT_TRUE(trace.reports.empty());
}

TEST(ParticleEmitterJson, ReadingSingleKeys)
{
    // Each row is the text of one emitter, the condition it must meet and the exact reports. An
    // empty report list means that the reader must stay silent.
    struct row
    {
        const char* what;
        const char* element;
        std::function<bool(const particleEmitter&)> check;
        std::vector<std::string> reports;
    };
    // The rows show two policies. A value of the wrong type is reported and the default stays, so
    // 10.5 leaves a pool size of 100. A negative pool size becomes 0 with a report, whereas a
    // negative rate is kept as written and only its spawn period becomes infinite, without a
    // report.
    const row rows[] = {
        {"a trigger start is stopped",
         R"({"isStartOnTrigger": true})",
         [](const particleEmitter& e) { return e.active == 0.0f && e.settings.isStartOnTrigger; },
         {}},
        {"no rate never spawns",
         R"({"particlesPerSecond": 0})",
         [](const particleEmitter& e) { return std::isinf(e.spawnPeriod) && e.spawnPeriod > 0; },
         {}},
        {"a negative rate never spawns",
         R"({"particlesPerSecond": -20})",
         [](const particleEmitter& e)
         { return std::isinf(e.spawnPeriod) && e.spawnPeriod > 0 && e.settings.particlesPerSecond == -20; },
         {}},
        {"a colour without w has alpha 0",
         R"({"finalColor": {"x": 1}})",
         [](const particleEmitter& e)
         {
             // Once the object is present, its missing components read as 0 and not as the default
             // of 1. Leaving out the whole key would keep opaque white.
             const vector4& c = e.settings.finalColor;
             return c.x == 1 && c.y == 0 && c.z == 0 && c.w == 0;
         },
         {}},
        {"the spawn colour's own spelling",
         R"({"intialColor": {"x": 0.5, "y": 0.25, "z": 1, "w": 0.75}, "initialColor": {"x": 0}})",
         [](const particleEmitter& e)
         { return e.settings.intialColor.x == 0.5f && e.settings.intialColor.w == 0.75f; },
         {}},
        {"the first of two names",
         R"({"emitterName": "a", "emitterName": "b"})",
         [](const particleEmitter& e) { return e.settings.emitterName == "a"; },
         {}},
        {"a pool size as a double",
         R"({"numberOfParticles": 10.5})",
         [](const particleEmitter& e) { return e.settings.numberOfParticles == 100; },
         {"ct_particleEmitters: \"numberOfParticles\" is not a 32-bit integer; the setting keeps its value"}},
        {"a negative pool size",
         R"({"numberOfParticles": -3})",
         [](const particleEmitter& e) { return e.settings.numberOfParticles == 0 && e.PoolLimit() == 0; },
         {"ct_particleEmitters: \"numberOfParticles\" is negative; 0 is used"}},
        {"a vector as an array",
         R"({"offset": [1, 2], "initialVelocity": 3})",
         [](const particleEmitter& e) { return e.settings.offset.x == 0 && e.settings.initialVelocity == 3; },
         {"ct_particleEmitters: \"offset\" is not an object; the setting keeps its value"}},
        {"a number as text",
         R"({"totalLifetime": "5"})",
         [](const particleEmitter& e) { return e.settings.totalLifetime == 10; },
         {"ct_particleEmitters: \"totalLifetime\" is not a number; the setting keeps its value"}},
        {"a flag as a number",
         R"({"isInteractable": 1})",
         [](const particleEmitter& e) { return !e.settings.isInteractable; },
         {"ct_particleEmitters: \"isInteractable\" is not true or false; the setting keeps its value"}},
        {"any kind of number narrowed to float",
         R"({"randomAngle": 3, "randomLifetime": 0.1, "initialAngle": -9007199254740993})",
         [](const particleEmitter& e)
         {
             // Integers and doubles are both accepted. The last number is -(2^53 + 1), which
             // neither a double nor a float can hold, so it is rounded to -2^53, ending in 992.
             return e.settings.randomAngle == 3.0f && e.settings.randomLifetime == 0.1f &&
                    e.settings.initialAngle == -9007199254740992.0f;
         },
         {}},
        {"a textured particle renderer",
         R"({"particleRender": {"meshID": "circle", "drawOrder": 3, "shaderList": [{"shadingType": 1}],
              "TextureShaderData": {"shaderType": 1, "textureID": "spark"}}})",
         [](const particleEmitter& e)
         {
             // A size of 1 also shows that the default Color pass is gone: the list in the file
             // replaces the passes and does not add to them.
             const renderer& r = e.settings.particleRender;
             if (r.meshID != "circle" || r.drawOrder != 3 || r.shaders.size() != 1)
                 return false;
             // The cast checks that the pass got the handler type for textures, since only that
             // type has the textureID to compare.
             auto* t = dynamic_cast<textureShaderHandler*>(r.shaders.at(ShadingType::Texture).get());
             return t && t->textureID == "spark";
         },
         {}},
    };
    for (const row& r : rows)
    {
        TraceCapture trace;
        // The row's text is placed as the only element of a list, so the rows can leave out the
        // surrounding JSON.
        auto b = Read(std::string(R"({"emittersList": [)") + r.element + "]}");
        ASSERT_EQ(b->emitters.size(), 1u) << r.what;
        EXPECT_TRUE(r.check(b->emitters[0])) << r.what;
        // Compared as a whole list, so a missing, extra or differently worded report fails the
        // row.
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
    }
}

TEST(ParticleEmitterJson, TheListAndItsElements)
{
    struct row
    {
        const char* what;
        const char* json;
        std::vector<std::string> names;
        std::vector<std::string> reports;
    };
    // A missing list is valid and silent, but a list or value of the wrong type is reported, and
    // in both cases a bundle without emitters comes back. One bad element costs only itself: its
    // neighbours are kept in order, and the report counts from 0, so the 3 is element 1.
    const row rows[] = {
        {"in file order",
         R"({"emittersList": [{"emitterName": "b"}, {"emitterName": "a"}, {}]})",
         {"b", "a", "default"},
         {}},
        {"no list", "{}", {}, {}},
        {"a list that is a number",
         R"({"emittersList": 5})",
         {},
         {"ct_particleEmitters: \"emittersList\" is not an array; the entity has no emitters"}},
        {"an element that is no object",
         R"({"emittersList": [{"emitterName": "a"}, 3, {"emitterName": "c"}]})",
         {"a", "c"},
         {"ct_particleEmitters: element 1 of \"emittersList\" is not an object; it is left out"}},
        {"not an object",
         "[]",
         {},
         {"ct_particleEmitters: the value is not an object; the entity has no emitters"}},
    };
    for (const row& r : rows)
    {
        TraceCapture trace;
        auto b = Read(r.json);
        // Comparing names checks the number of emitters, their order and which ones were left out
        // in one step.
        std::vector<std::string> names;
        for (const auto& e : b->emitters)
            names.push_back(e.settings.emitterName);
        EXPECT_EQ(names, r.names) << r.what;
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
    }
}

TEST(ParticleEmitterJson, WritingInTheStoredOrder)
{
    auto b = std::make_shared<particleEmitterBundle>();
    emitterSettings s;
    s.emitterName = "sparks";
    s.particleRestitution = 0.3f;
    s.offset = {1, 2, 3, 4};
    s.numberOfParticles = 7;
    b->emitters.emplace_back(s);
    const rapidjson::Document d = Written(b);
    // A reference into d, so the document has to outlive the checks below.
    const rapidjson::Value& element = d[ct::particleEmitters]["emittersList"][0];

    std::vector<std::string> keys;
    // rapidjson keeps members in the order they were added, so walking them gives the order in
    // which the parser wrote them.
    for (auto m = element.MemberBegin(); m != element.MemberEnd(); ++m)
        keys.push_back(m->name.GetString());
    const std::vector<std::string> expected = {"emitterName",
                                               "isStartOnTrigger",
                                               "isInteractable",
                                               "particleRestitution",
                                               "initialScale",
                                               "finalScale",
                                               "randomScaleFactor",
                                               "intialColor",
                                               "finalColor",
                                               "initialVelocity",
                                               "rotationalVelocity",
                                               "initialAngle",
                                               "numberOfParticles",
                                               "totalLifetime",
                                               "totalParticleLifetime",
                                               "particlesPerSecond",
                                               "offset",
                                               "constantAcceleration",
                                               "randomAngle",
                                               "randomLifetime",
                                               "randomPosition",
                                               "particleOnTime",
                                               "particleOffTime",
                                               "particleRender"};
    EXPECT_EQ(keys, expected);

    // 0.3f becomes about 0.3000000119 as a double, so comparing with the double 0.3 would fail.
    // The value written is the float's own.
    EXPECT_EQ(element["particleRestitution"].GetDouble(), static_cast<double>(0.3f)) << "floats are widened";
    // The reader refuses a pool size such as 10.5, so the counts have to be written as integers to
    // be readable again.
    EXPECT_TRUE(element["numberOfParticles"].IsInt());
    EXPECT_TRUE(element["particlesPerSecond"].IsInt());
    EXPECT_EQ(Compact(element["offset"]), R"({"x":1.0,"y":2.0,"z":3.0,"w":4.0})")
        << "depth set in a file survives a save";
    EXPECT_EQ(Compact(element["intialColor"]), R"({"x":1.0,"y":1.0,"z":1.0,"w":1.0})");
    // Made into a string because comparing two char pointers would compare addresses, not text.
    EXPECT_EQ(element["particleRender"]["meshID"].GetString(), std::string("unitSquare"));
}

TEST(ParticleEmitterJson, RainSplashesAreNotWritten)
{
    struct row
    {
        const char* what;
        std::vector<std::string> names;
        const char* written;
    };
    // With no emitters the list itself is left out, but with splashes alone it is written empty.
    // The name must match exactly: rainSplashes is kept although it begins with rainSplash. A null
    // third field marks the row that is checked by its names further down.
    const row rows[] = {
        {"no emitters", {}, R"({"ct_particleEmitters":{}})"},
        {"only splashes", {"rainSplash", "rainSplash"}, R"({"ct_particleEmitters":{"emittersList":[]}})"},
        {"a splash among others", {"rain", "rainSplash", "rainSplashes"}, nullptr},
    };
    for (const row& r : rows)
    {
        auto b = std::make_shared<particleEmitterBundle>();
        for (const auto& name : r.names)
        {
            emitterSettings s;
            s.emitterName = name;
            b->emitters.emplace_back(s);
        }
        const rapidjson::Document d = Written(b);
        if (r.written)
        {
            EXPECT_EQ(Compact(d), r.written) << r.what;
            continue;
        }
        const rapidjson::Value& list = d[ct::particleEmitters]["emittersList"];
        // Three emitters went in and two must come out. Stopping here on another size keeps the
        // index 1 below within the list.
        ASSERT_EQ(list.Size(), 2u) << r.what;
        EXPECT_EQ(list[0]["emitterName"].GetString(), std::string("rain"));
        EXPECT_EQ(list[1]["emitterName"].GetString(), std::string("rainSplashes"));
    }
}

TEST(ParticleEmitterJson, WrittenSettingsReadBackTheSame)
{
    // Each setting is given a value other than its default. One left at its default would read
    // back correctly even if the parser never wrote it.
    emitterSettings s;
    s.emitterName = "smoke";
    s.constantAcceleration = {0.1f, -2.5f, 0.7f, 0.3f};
    s.initialScale = 0.3f;
    s.finalScale = 1.7f;
    s.randomScaleFactor = 0.05f;
    s.randomLifetime = 0.9f;
    s.randomAngle = 0.4f;
    s.randomPosition = {0.5f, 0.25f, 0.125f, 0.0f};
    s.offset = {-1.0f, 0.6f, -0.5f, 0.2f};
    s.intialColor = {0.9f, 0.8f, 0.7f, 0.6f};
    s.finalColor = {0.1f, 0.2f, 0.3f, 0.0f};
    s.rotationalVelocity = 3.3f;
    s.initialAngle = 1.5707964f;
    s.initialVelocity = 2.2f;
    s.numberOfParticles = 250;
    // Zero is a meaningful value here, an endless emitter, so it must be written and not replaced
    // by the default of 10 on reading.
    s.totalLifetime = 0.0f;
    s.totalParticleLifetime = 4.1f;
    s.particlesPerSecond = 33;
    s.particleOnTime = 1.0f;
    s.particleOffTime = 0.5f;
    s.isStartOnTrigger = true;
    s.isInteractable = true;
    s.particleRestitution = 0.45f;
    s.particleRender.AddShaderType(ShadingType::Texture);
    s.particleRender.meshID = "circle";
    s.particleRender.drawOrder = -2;

    auto b = std::make_shared<particleEmitterBundle>();
    b->emitters.emplace_back(s);
    const rapidjson::Document d = Written(b);
    // Write puts the component under its key but Parse expects the value below it, so the key is
    // looked up in between. No text is produced on the way, and a float widened to double and
    // narrowed again is unchanged, so exact comparison is fair.
    auto back = std::dynamic_pointer_cast<particleEmitterBundle>(
        particleEmitterBundleParser().Parse(d[ct::particleEmitters]));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->emitters.size(), 1u);
    ExpectSameSettings(back->emitters[0].settings, s);
    // The active flag is not among the written keys; it follows from isStartOnTrigger, which
    // leaves a newly read emitter stopped.
    EXPECT_EQ(back->emitters[0].active, 0.0f);
    // Worked out again from the rate of 33 when the emitter is read, since the file holds only the
    // rate.
    EXPECT_FLOAT_EQ(back->emitters[0].spawnPeriod, 1.0f / 33.0f);
}
