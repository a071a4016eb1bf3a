/*
 * Checks how a button component passes between JSON and memory: parsing with defaults, writing,
 * registration and cloning. Parse feeds JSON text through buttonParser and hands back the concrete
 * button, while Written sends a component the other way and returns compact text, so the tests can
 * compare plain strings. Complaints about bad input are gathered by a ReportCapture, which has to
 * exist before the parse it watches.
 */
#include "engine/component/button/button.h"
#include "engine/component/button/buttonparser.h"
#include "engine/componentkeys.h"
#include "engine/componentregistries.h"
#include "tests/engine/graphics/reportcapture.h"

#include <gtest/gtest.h>

namespace
{

// Uses EXPECT rather than ASSERT because a GoogleTest ASSERT can only return from a void function.
// A failed cast therefore still returns null, and the caller must check before dereferencing.
std::shared_ptr<button> Parse(const char* text)
{
    rapidjson::Document d;
    d.Parse(text);
    EXPECT_FALSE(d.HasParseError()) << text;
    auto b = std::dynamic_pointer_cast<button>(buttonParser().Parse(d));
    EXPECT_NE(b, nullptr) << text;
    return b;
}

// The document a writer produced, as compact text.
std::string Written(const std::shared_ptr<component>& c)
{
    rapidjson::Document d;
    // A new RapidJSON document is null, and members can only be added to an object, so this must
    // come before Write.
    d.SetObject();
    buttonParser().Write(c, d);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    d.Accept(writer);
    return text.GetString();
}

} // namespace

// A bad member costs only itself: with "isSelected": 1 the button still gets "backButton" and just
// the flag falls back to false. A value that is no object at all yields a complete default button,
// not null.
TEST(ButtonParser, ReadsEachMemberOrItsDefault)
{
    struct row
    {
        const char* json;
        std::string functorID;
        bool selected;
        const char* report; // null: none
    };
    const row rows[] = {
        {R"({"functorID": "resumeFunctor", "isSelected": true})", "resumeFunctor", true, nullptr},
        {R"({})", "debugFunctor", false, nullptr},
        {R"({"isSelected": false})", "debugFunctor", false, nullptr},
        {R"({"functorID": 3})", "debugFunctor", false, "\"functorID\" is not a string"},
        {R"({"functorID": "backButton", "isSelected": 1})", "backButton", false,
         "\"isSelected\" is not true or false"},
        {R"("quitFunctor")", "debugFunctor", false, "the value is not an object"},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.json);
        // Created anew for each row, so the count of one below covers this row's parse alone.
        graphicstest::ReportCapture reports;
        auto b = Parse(r.json);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->functorID, r.functorID);
        EXPECT_EQ(b->isSelected, r.selected);
        if (r.report)
        {
            ASSERT_EQ(reports.messages.size(), 1u);
            EXPECT_EQ(reports.Mentioning(r.report), 1u) << reports.messages[0];
        }
        else
            EXPECT_TRUE(reports.messages.empty());
    }
}

TEST(ButtonParser, WritesBothMembersInOrderEvenWhenDefault)
{
    EXPECT_EQ(Written(Parse("{}")), R"({"ct_button":{"functorID":"debugFunctor","isSelected":false}})");
    // The input names isSelected first, yet functorID is written first: the output order is fixed
    // by the writer and does not follow the file.
    EXPECT_EQ(Written(Parse(R"({"isSelected": true, "functorID": "HowToPlay"})")),
              R"({"ct_button":{"functorID":"HowToPlay","isSelected":true}})");
}

TEST(ButtonParser, RegisteredForFilesAndTheEditorsAddComponent)
{
    // Files reach the parser through its key, while new components come from emptyObjFactory. Both
    // lookups need an entry under ct::button, so each is tested.
    objectParser* parser = FindParser(ct::button);
    ASSERT_NE(parser, nullptr);
    EXPECT_NE(dynamic_cast<buttonParser*>(parser), nullptr);

    const auto* make = emptyObjFactory.Find(ct::button);
    ASSERT_NE(make, nullptr);
    // Find returns a pointer to the stored creator, hence the double dereference. The created
    // button must carry the same defaults as one parsed from {}.
    auto made = std::dynamic_pointer_cast<button>((*make)->Create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->functorID, "debugFunctor");
    EXPECT_FALSE(made->isSelected);
}

TEST(ButtonParser, CloneIsAnIndependentCopy)
{
    auto original = Parse(R"({"functorID": "fullscreen", "isSelected": true})");
    auto copy = std::dynamic_pointer_cast<button>(original->Clone());
    ASSERT_NE(copy, nullptr);
    // Compares the two pointers, not the contents: Clone must return a new object.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->functorID, "fullscreen");
    EXPECT_TRUE(copy->isSelected);
    // Changing the copy and then reading the original shows that they share no string.
    copy->functorID = "windowedMode";
    EXPECT_EQ(original->functorID, "fullscreen");
}
