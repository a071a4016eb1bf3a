/*
 * Guards the two tables that connect component keys with code: parsers, for keys that may appear
 * in entity files, and creators, for components that can be made empty. The creators' keys are a
 * subset of the parsers' keys, 12 against 13, with "ct_animationSfx" as the difference.
 */
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"

#include <gtest/gtest.h>

TEST(ComponentRegistries, ParserKeysAreTheThirteenFileKeys)
{
    struct Case
    {
        const char* key;
        bool inFiles;
        bool creatable;
    } cases[] = {
        {"ct_transform", true, true},         {"ct_physics", true, true},
        {"ct_renderer", true, true},          {"ct_behavior_bundle", true, true},
        {"ct_animation", true, true},         {"ct_sound", true, true},
        {"ct_collision_table", true, true},   {"ct_button", true, true},
        {"ct_parent", true, true},            {"ct_particleEmitters", true, true},
        {"ct_animationSfx", true, false},     {"ct_animationParticles", true, true},
        {"ct_cameraWeight", true, true},      {"ct_mailbox", false, false},
        {"ct_rigidBody", false, false},       {"ct_colliderCircle", false, false},
        {"ct_colliderPolygon", false, false}, {"name", false, false},
    };
    // Taken before any look-up, so that a look-up which inserts missing keys would show up as a
    // changed count afterwards.
    const size_t parsersBefore = parserFactory.Entries().size();
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsComponentKey(c.key), c.inFiles) << c.key;
        EXPECT_EQ(emptyObjFactory.Find(c.key) != nullptr, c.creatable) << c.key;
    }
    EXPECT_EQ(parsersBefore, 13u);
    EXPECT_EQ(parserFactory.Entries().size(), 13u); // the look-ups added nothing
    EXPECT_EQ(emptyObjFactory.Entries().size(), 12u);
}

// Walks the live table instead of a fixed list, so a newly registered creator is covered at once.
// It must have a parser under the same key.
TEST(ComponentRegistries, EveryCreatorMakesAComponentItsParserCanWrite)
{
    for (const auto& [key, creator] : emptyObjFactory.Entries())
    {
        auto c = creator->Create();
        ASSERT_NE(c, nullptr) << key;
        rapidjson::Document doc;
        doc.SetObject();
        FindParser(key)->Write(c, doc);
        EXPECT_TRUE(doc.HasMember(key.c_str())) << key;
        // Write may add its own key and nothing else to the entity's object.
        EXPECT_EQ(doc.MemberCount(), 1u) << key;
    }
}
