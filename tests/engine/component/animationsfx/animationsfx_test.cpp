// "ct_animationSfx" in entity files, and its copies.
#include "engine/component/animationsfx/animationsfx.h"
#include "engine/component/animationsfx/animationsfxparser.h"
#include "engine/componentregistries.h"
#include "engine/trace.h"

#include <gtest/gtest.h>

namespace
{

// Parses the text as the component's own value and stores in notes how many reports that made.
// Each report must have level 1 and the category "sound".
std::shared_ptr<animationSfx> Read(const std::string& text, size_t* notes)
{
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    *notes = 0;
    // The callback holds the caller's pointer, so it has to be removed before this function
    // returns; a later report would otherwise write through a pointer that may be dead.
    SetThreadTraceDiverter([notes](int level, const std::string&, const std::string& category)
                           {
                               EXPECT_EQ(level, 1);
                               EXPECT_EQ(category, "sound");
                               ++*notes;
                           });
    // The parser is fetched by its key, so its registration is exercised along with the reading.
    auto sfx = std::dynamic_pointer_cast<animationSfx>(FindParser("ct_animationSfx")->Parse(d));
    SetThreadTraceDiverter(nullptr);
    EXPECT_NE(sfx, nullptr) << text;
    return sfx;
}

// Takes the base component pointer that Write accepts. The target must be an object before a
// member can be added to it.
std::string Written(const std::shared_ptr<component>& c)
{
    rapidjson::Document d;
    d.SetObject();
    animationSfxParser().Write(c, d);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    d.Accept(writer);
    return text.GetString();
}

TEST(AnimationSfxParser, ReadsEachShapeOfFile)
{
    struct row
    {
        const char* name;
        std::string text;
        std::vector<int32_t> frames;
        std::string event;
        size_t notes;
    };
    // Each skipped element makes its own note: 2.5, "3" and 4294967296, which is one past the
    // unsigned 32-bit range, give three. The lowest 32-bit value, -2147483648, is kept. A
    // "framesList" that is no array is passed over without a note, unlike a name that is no
    // string.
    const row rows[] = {
        {"the sample file", R"({"framesList": [10, 19], "soundEffectName": "event:/sfx/player/footstep"})",
         {10, 19}, "event:/sfx/player/footstep", 0},
        {"order and repeats kept as written", R"({"framesList": [5, 3, 5]})", {5, 3, 5}, "", 0},
        {"nothing", R"({})", {}, "", 0},
        {"framesList no array", R"({"framesList": 3, "soundEffectName": "e"})", {}, "e", 0},
        {"elements that are no 32-bit integers are skipped",
         R"({"framesList": [1, 2.5, "3", 4294967296, -2147483648, 4]})", {1, -2147483648, 4}, "", 3},
        {"soundEffectName no string", R"({"framesList": [1], "soundEffectName": 5})", {1}, "", 1},
        {"the value is no object", R"([1, 2])", {}, "", 1},
    };
    for (const row& r : rows)
    {
        size_t notes = 0;
        const auto sfx = Read(r.text, &notes);
        EXPECT_EQ(sfx->framesList, r.frames) << r.name;
        EXPECT_EQ(sfx->soundEffectName, r.event) << r.name;
        EXPECT_EQ(notes, r.notes) << r.name;
    }
}

TEST(AnimationSfxParser, WritesBothMembersFramesFirstAndClonesCopyBoth)
{
    auto sfx = std::make_shared<animationSfx>();
    EXPECT_EQ(Written(sfx), R"({"ct_animationSfx":{"framesList":[],"soundEffectName":""}})");
    sfx->framesList = {19, 10};
    sfx->soundEffectName = "event:/sfx/player/footstep";
    EXPECT_EQ(Written(sfx),
              R"({"ct_animationSfx":{"framesList":[19,10],"soundEffectName":"event:/sfx/player/footstep"}})");

    const auto copy = std::dynamic_pointer_cast<animationSfx>(sfx->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->framesList, sfx->framesList);
    EXPECT_EQ(copy->soundEffectName, sfx->soundEffectName);
    // Growing the copy must leave the source at two frames, which shows that the list is not
    // shared. It also creates the difference that Differs has to find.
    copy->framesList.push_back(1);
    EXPECT_EQ(sfx->framesList.size(), 2u);
    EXPECT_TRUE(sfx->Differs(*copy));
}

} // namespace
