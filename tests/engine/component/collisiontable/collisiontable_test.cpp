/*
 * Covers the collisionTable component and the collisionTableFactory that supplies its responses. A
 * table read from JSON takes its name, then gets its map of response functions from the factory by
 * that name; GetResponse later picks one by the other party's name. The tests follow that path
 * from parsing to lookup, and also check writing, comparison and the factory's full contents.
 * Names are matched exactly at both steps, and an unknown one leads to an empty result, not an
 * error.
 */
#include "engine/behaviors/behaviorArm.h"
#include "engine/behaviors/behaviorPlayer.h"
#include "engine/behaviors/collisiontablefactory.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/collisiontable/collisiontableparser.h"

#include "tests/engine/component/physics/physicstestsupport.h"

#include <gtest/gtest.h>

using physicstest::ParseJson;
using physicstest::Pretty;
using physicstest::TraceCapture;

namespace
{
// Two empty responses for the comparison test, which never calls them and needs only two different
// function addresses.
void Kick(entity&, entity&) {}
void Shove(entity&, entity&) {}

// Parses text into a table. It records a failure when the result is not a collisionTable but still
// returns the null pointer.
std::shared_ptr<collisionTable> Read(const std::string& text)
{
    const rapidjson::Document d = ParseJson(text);
    auto table = std::dynamic_pointer_cast<collisionTable>(collisionTableParser().Parse(d));
    EXPECT_TRUE(table) << text;
    return table;
}

std::string Write(const std::shared_ptr<collisionTable>& table)
{
    rapidjson::Document d;
    d.SetObject();
    collisionTableParser().Write(table, d);
    return Pretty(d);
}
} // namespace

// The level is kept in memory for whichever table names one, but it is written only when the name
// is "level trigger". So "player" with "level": "Somewhere" holds "Somewhere" after reading and
// loses it on saving.
TEST(CollisionTable, ReadsNameAndLevelAndWritesTheLevelOnlyForLevelTriggers)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* tableName;
        const char* level;
        // Depends on the name alone: 5 for "player", 1 for "level trigger", and 0 for a name the
        // factory doesn't have.
        size_t responses;
        const char* written;
    } cases[] = {
        {"no name", R"({})", "NONE", "", 0,
         "{\n    \"ct_collision_table\": {\n        \"name\": \"NONE\"\n    }\n}"},
        {"level trigger", R"({"name": "level trigger", "level": "New_Vexo_Level2"})", "level trigger",
         "New_Vexo_Level2", 1,
         "{\n    \"ct_collision_table\": {\n        \"name\": \"level trigger\",\n        \"level\": "
         "\"New_Vexo_Level2\"\n    }\n}"},
        {"level on another table", R"({"name": "player", "level": "Somewhere"})", "player", "Somewhere", 5,
         "{\n    \"ct_collision_table\": {\n        \"name\": \"player\"\n    }\n}"},
        {"unknown name", R"({"name": "nobody"})", "nobody", "", 0,
         "{\n    \"ct_collision_table\": {\n        \"name\": \"nobody\"\n    }\n}"},
    };
    for (const auto& c : cases)
    {
        // Must be in place before Read, so that it catches what the parser reports. An unknown
        // name is accepted silently and is written back unchanged.
        TraceCapture trace;
        auto table = Read(c.text);
        EXPECT_TRUE(trace.reports.empty()) << c.name;
        EXPECT_EQ(table->name, c.tableName) << c.name;
        EXPECT_EQ(table->level, c.level) << c.name;
        EXPECT_EQ(table->responses.size(), c.responses) << c.name;
        EXPECT_EQ(Write(table), c.written) << c.name;
    }
}

// The last two texts are valid JSON but not objects. The bare string "level trigger" is not taken
// as a name, so the table stays "NONE" with no responses.
TEST(CollisionTable, MalformedMembersAreReportedAndKeepTheDefaults)
{
    const char* texts[] = {R"({"name": 5})", R"({"level": ["x"]})", R"([1])", R"("level trigger")"};
    for (const char* text : texts)
    {
        TraceCapture trace;
        auto table = Read(text);
        EXPECT_FALSE(trace.reports.empty()) << text;
        EXPECT_EQ(table->name, "NONE") << text;
        EXPECT_EQ(table->level, "") << text;
        EXPECT_TRUE(table->responses.empty()) << text;
    }
}

// Case, a trailing space and an inner space each make a lookup miss. The key for the other party
// is "movingPlatform", while the table for that same kind of object is named "moving platform";
// the two spellings are not interchangeable.
TEST(CollisionTable, ResponsesAreFoundByExactName)
{
    auto player = Read(R"({"name": "player"})");
    EXPECT_NE(player->GetResponse("checkpoint"), nullptr);
    EXPECT_NE(player->GetResponse("movingPlatform"), nullptr);
    EXPECT_EQ(player->GetResponse("Checkpoint"), nullptr);
    EXPECT_EQ(player->GetResponse("checkpoint "), nullptr);
    EXPECT_EQ(player->GetResponse("moving platform"), nullptr);
    EXPECT_EQ(player->GetResponse(""), nullptr);

    // The capital P makes this a different table name, so no responses are found, and a lookup in
    // the empty map gives null.
    auto nobody = Read(R"({"name": "Player"})");
    EXPECT_TRUE(nobody->responses.empty());
    EXPECT_EQ(nobody->GetResponse("checkpoint"), nullptr);
}

TEST(CollisionTable, InequalityLooksAtNameResponsesAndLevel)
{
    collisionTable base;
    base.name = "spikes";
    base.level = "A";
    // Set by hand instead of through the factory, so that the comparison doesn't depend on the
    // registered tables.
    base.responses = {{"player", Kick}};

    struct Case
    {
        const char* name;
        void (*change)(collisionTable&);
        bool differs;
    } cases[] = {
        {"identical", [](collisionTable&) {}, false},
        {"level", [](collisionTable& t) { t.level = "B"; }, true},
        {"name", [](collisionTable& t) { t.name = "Spikes"; }, true},
        {"response function", [](collisionTable& t) { t.responses["player"] = Shove; }, true},
        {"response key",
         [](collisionTable& t) {
             // Same function under a key that differs only in case: the keys are compared as well
             // as the functions.
             t.responses = {{"Player", Kick}};
         },
         true},
        {"extra response", [](collisionTable& t) { t.responses["disc"] = Kick; }, true},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a new clone, so changes don't add up. The "identical" case also
        // proves that Clone carries over everything the inequality looks at.
        auto copy = std::dynamic_pointer_cast<collisionTable>(base.Clone());
        ASSERT_TRUE(copy);
        c.change(*copy);
        EXPECT_EQ(*copy != base, c.differs) << c.name;
        // Tested in both directions because a comparison that walked only one side's entries would
        // miss the extra "disc" response from the smaller side.
        EXPECT_EQ(base != *copy, c.differs) << c.name;
    }
    // Like most components it never claims to equal another.
    EXPECT_TRUE(base.Differs(base));
}

TEST(CollisionTableFactory, ListsItsTablesAndAnswersEmptyForOthers)
{
    collisionTableFactory tables;
    // In sorted order, since the names are compared as a whole vector in the order the factory
    // returns them.
    const std::vector<std::string> expected = {
        "chargeableBox",  "checkpoint", "collectible", "discs",  "level trigger", "moving platform",
        "negativeArmour", "platform",   "player",      "spikes", "stickableWall"};
    EXPECT_EQ(tables.GetTableNames(), expected);
    // "posDisc" occurs as the other party in some tables but has no table of its own. Asking for
    // it returns an empty map and leaves the name behind, taking the count from 11 to 12.
    EXPECT_TRUE(tables.Get("posDisc").empty());
    EXPECT_EQ(tables.GetTableNames().size(), expected.size() + 1); // Get inserted the name
    EXPECT_EQ(tables.Get("discs").size(), 2u);
}

// A new response needs a row here, otherwise the total below no longer matches. Many pairs are
// listed from both sides, such as "player" with "checkpoint" and "checkpoint" with "player", and
// both sides must name the same function.
TEST(CollisionTableFactory, EveryPairAnswersWithItsNamedResponse)
{
    struct row
    {
        const char* table;
        const char* other;
        collisionResponse response;
    };
    const row rows[] = {
        {"player", "checkpoint", PlayerResolveCheckpoint},
        {"player", "platform", PlayerResolvePlatform},
        {"player", "movingPlatform", PlayerResolvePlatform},
        {"player", "collectible", AddCollectible},
        {"player", "BlueArmour", PlayerResolveArmour},
        {"spikes", "player", PlayerResolveSpikes},
        {"checkpoint", "player", PlayerResolveCheckpoint},
        {"platform", "player", PlayerResolvePlatform},
        {"moving platform", "player", PlayerResolvePlatform},
        {"level trigger", "player", PlayerResolveLevelTrigger},
        {"discs", "chargeableBox", DiscResolveChargeableBox},
        {"discs", "stickableWall", DiscResolveStickableWall},
        {"chargeableBox", "posDisc", DiscResolveChargeableBox},
        {"chargeableBox", "negDisc", DiscResolveChargeableBox},
        {"stickableWall", "posDisc", DiscResolveStickableWall},
        {"stickableWall", "negDisc", DiscResolveStickableWall},
        {"collectible", "player", AddCollectible},
        {"negativeArmour", "player", PlayerResolveArmour},
    };
    collisionTableFactory tables;
    size_t pairs = 0;
    for (const auto& entry : tables.Entries())
        pairs += entry.second.size();
    // The rows are distinct, so equal totals together with finding each row prove that the factory
    // holds these 18 pairs and no others.
    EXPECT_EQ(pairs, std::size(rows));
    for (const row& r : rows)
    {
        const collisionResponseMap& map = tables.Get(r.table);
        auto it = map.find(r.other);
        // Must stop the test here, because the iterator is dereferenced next and end() can't be.
        ASSERT_NE(it, map.end()) << r.table << " / " << r.other;
        EXPECT_EQ(it->second, r.response) << r.table << " / " << r.other;
    }
    // A table read from a file takes its responses from the registry by name.
    const auto table = Read(R"({"name": "discs"})");
    EXPECT_EQ(table->GetResponse("stickableWall"), DiscResolveStickableWall);
    EXPECT_EQ(table->GetResponse("discs"), nullptr);
}
