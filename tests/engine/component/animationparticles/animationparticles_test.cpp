/*
 * Covers the JSON form of a frame list with an emitter name, in both directions, and the copy made
 * by Clone. Rows of JSON text go through Read, which parses them into a component while a
 * TraceCapture collects the reports, and unusable parts must leave defaults behind. The second
 * test writes a filled component, compares the exact text and reads it back from the member's
 * value.
 */
#include "engine/component/animationparticles/animationparticles.h"
#include "engine/component/animationparticles/animationparticlesparser.h"
#include "engine/componentkeys.h"

#include "tests/engine/component/animation/animationtestsupport.h"

#include <gtest/gtest.h>

using animtest::Compact;
using animtest::ParseJson;
using animtest::TraceCapture;

namespace
{
std::shared_ptr<animationParticles> Read(const std::string& json)
{
    // The document is a temporary, so the component has to own its list and name by the end of
    // this statement.
    auto p = std::dynamic_pointer_cast<animationParticles>(animationParticlesParser().Parse(ParseJson(json)));
    EXPECT_NE(p, nullptr) << json;
    return p;
}
} // namespace

TEST(AnimationParticlesComponent, Reading)
{
    struct row
    {
        const char* what;
        const char* json;
        std::vector<int32_t> frames;
        std::string name;
        std::vector<std::string> reports;
    };
    // Of two equal names the first counts. Elements are judged one by one: 3000000000 exceeds
    // 2147483647 and is dropped with 2.5 and "3", while 1 and 4 stay in order. Those three drops
    // make a single report, not three.
    const row rows[] = {
        {"both", R"({"framesList": [3, 1, 3, -2], "emitterName": "dust"})", {3, 1, 3, -2}, "dust", {}},
        {"nothing", "{}", {}, "", {}},
        {"an empty list", R"({"framesList": [], "emitterName": "dust"})", {}, "dust", {}},
        {"the first of two names", R"({"emitterName": "a", "emitterName": "b"})", {}, "a", {}},
        {"a list that is text",
         R"({"framesList": "3", "emitterName": "x"})",
         {},
         "x",
         {"ct_animationParticles: \"framesList\" is not an array; nothing is triggered"}},
        {"elements that are no 32-bit integers",
         R"({"framesList": [1, 2.5, "3", 4, 3000000000]})",
         {1, 4},
         "",
         {"ct_animationParticles: \"framesList\" holds elements that are not 32-bit integers; they are left "
          "out"}},
        {"a name that is a number",
         R"({"framesList": [1], "emitterName": 5})",
         {1},
         "",
         {"ct_animationParticles: \"emitterName\" is not a string; no emitter is named"}},
        {"not an object",
         "7",
         {},
         "",
         {"ct_animationParticles: the value is not an object; nothing is triggered"}},
    };
    for (const row& r : rows)
    {
        TraceCapture trace;
        auto p = Read(r.json);
        if (!p)
            continue;
        EXPECT_EQ(p->framesList, r.frames) << r.what;
        EXPECT_EQ(p->emitterName, r.name) << r.what;
        EXPECT_EQ(trace.Texts(), r.reports) << r.what;
    }
}

TEST(AnimationParticlesComponent, WritingKeepsOrderAndDuplicatesAndReadsBack)
{
    auto p = std::make_shared<animationParticles>();
    // The repeated 5 and the unsorted order would be lost if the frames were kept in a set.
    p->framesList = {5, 2, 5, -1};
    p->emitterName = "sparks";
    rapidjson::Document d;
    d.SetObject();
    animationParticlesParser().Write(p, d);
    EXPECT_EQ(Compact(d), R"({"ct_animationParticles":{"framesList":[5,2,5,-1],"emitterName":"sparks"}})");
    // Parse expects the value under the key, without the wrapper that Write put around it.
    auto back = std::dynamic_pointer_cast<animationParticles>(
        animationParticlesParser().Parse(d[ct::animationParticles]));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->framesList, p->framesList);
    EXPECT_EQ(back->emitterName, "sparks");

    // An empty component still writes both members, so a file shows them even when nothing is set.
    rapidjson::Document empty;
    empty.SetObject();
    animationParticlesParser().Write(std::make_shared<animationParticles>(), empty);
    EXPECT_EQ(Compact(empty), R"({"ct_animationParticles":{"framesList":[],"emitterName":""}})");

    auto copy = std::dynamic_pointer_cast<animationParticles>(p->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->framesList, p->framesList);
    // The copy answers from its own list: -1 is an ordinary entry that can be found, and 3 is not
    // among 5, 2, 5, -1.
    EXPECT_TRUE(copy->Lists(-1));
    EXPECT_FALSE(copy->Lists(3));
}
