#include "engine/cmdlineparser.h"

#include <gtest/gtest.h>

using namespace CmdLineParser;

namespace
{

// Fresh options under the program's three names for one parse; the program's own
// objects are registered again afterwards.
class CmdLineParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterOption("editor", &editor);
        RegisterOption("physics", &physics);
        RegisterOption("level", &level);
    }
    void TearDown() override
    {
        RegisterOption("editor", &editorOption);
        RegisterOption("physics", &physicsOption);
        RegisterOption("level", &levelOption);
    }

    optionBoolean editor, physics;
    optionWithStringArg level;
};

// Counts how often the parser calls each operation, and what argument it got.
class recordingOption : public cmdArg
{
public:
    explicit recordingOption(bool takes) : takesArgument(takes) {}
    bool TakesArgument() override { return takesArgument; }
    void Set() override { ++sets; }
    void SetArgument(std::string text) override { arguments.push_back(std::move(text)); }

    bool takesArgument;
    int sets = 0;
    std::vector<std::string> arguments;
};

} // namespace

TEST(CmdLineParserRegistry, TheProgramsOptionsExistBeforeMainAndStartUnset)
{
    const auto& registry = Registry();
    ASSERT_EQ(registry.count("editor"), 1u);
    ASSERT_EQ(registry.count("physics"), 1u);
    ASSERT_EQ(registry.count("level"), 1u);
    EXPECT_EQ(registry.at("editor"), &editorOption);
    EXPECT_EQ(registry.at("physics"), &physicsOption);
    EXPECT_EQ(registry.at("level"), &levelOption);
    EXPECT_FALSE(editorOption.flag);
    EXPECT_FALSE(physicsOption.flag);
    EXPECT_EQ(levelOption.argument, "");
    EXPECT_TRUE(levelOption.TakesArgument());
    EXPECT_FALSE(editorOption.TakesArgument());
}

TEST_F(CmdLineParserTest, CommandLines)
{
    struct lineCase
    {
        const char* line;
        bool editorSet, physicsSet;
        const char* levelArgument; // nullptr: SetArgument never called
    };
    const lineCase cases[] = {
        {"", false, false, nullptr},
        {"--editor --physics", true, true, nullptr},
        {"--level First --editor", true, false, "First"},
        {"--editor --level First", true, false, "First"},
        {"--level", false, false, ""},                   // at the very end: an empty argument
        {"--editor --level", true, false, ""},
        {"--level my-level --editor", true, false, "my-level"}, // "evel" is read as a name, unregistered
        {"-xeditor", true, false, nullptr},              // any one character after the dash
        {"-editor", false, false, nullptr},              // leaves "ditor"
        {"editor physics", false, false, nullptr},       // words without a dash are ignored
        {"game.exe --physics", false, true, nullptr},
        {"--unknown --physics", false, true, nullptr},
        {"-", false, false, nullptr},                    // a stray dash at the end
        {"--", false, false, nullptr},
        {"--editorx", false, false, nullptr},            // names match whole words only
        {"--level a b --physics", false, true, "a"},      // one word, no quoting
        {"--level  --editor", true, false, ""},          // two spaces: the argument is empty
        {"--level --editor", false, false, "--editor"},  // the last word is the argument and ends the text
        {"--level x--editor --physics", true, true, "x--editor"}, // a dash in the argument starts a name
    };
    for (const lineCase& c : cases)
    {
        editor.flag = physics.flag = false;
        level.argument = "<untouched>";
        Parse(c.line);
        EXPECT_EQ(editor.flag, c.editorSet) << '"' << c.line << '"';
        EXPECT_EQ(physics.flag, c.physicsSet) << '"' << c.line << '"';
        EXPECT_EQ(level.argument, c.levelArgument ? c.levelArgument : "<untouched>") << '"' << c.line << '"';
    }
}

TEST_F(CmdLineParserTest, OptionsAreCalledInOrderAndRegisteringAgainReplaces)
{
    recordingOption word(true), flag(false), replaced(false);
    RegisterOption("word", &word);
    RegisterOption("flag", &replaced);
    RegisterOption("flag", &flag);

    Parse("--flag --word one --word two --flag");
    EXPECT_EQ(flag.sets, 2);
    EXPECT_EQ(replaced.sets, 0);
    EXPECT_EQ(word.sets, 2);
    EXPECT_EQ(word.arguments, (std::vector<std::string>{"one", "two"}));

    // A switch's name stays in the text, so a dash inside it starts another name: after
    // "a-bb", the pass drops "-b" and reads "b".
    recordingOption dashed(false), tail(false);
    RegisterOption("a-bb", &dashed);
    RegisterOption("b", &tail);
    Parse("--a-bb x");
    EXPECT_EQ(dashed.sets, 1);
    EXPECT_EQ(tail.sets, 1);

    Registry().erase("word");
    Registry().erase("flag");
    Registry().erase("a-bb");
    Registry().erase("b");
}

TEST_F(CmdLineParserTest, ANullEntryIsSkipped)
{
    RegisterOption("ghost", nullptr);
    Parse("--ghost --editor");
    EXPECT_TRUE(editor.flag);
    Registry().erase("ghost");
}

TEST(CmdLineParserJoin, ArgumentsAfterTheProgramNameJoinWithSingleSpaces)
{
    struct joinCase
    {
        std::vector<const char*> argv;
        const char* expected;
    };
    const joinCase cases[] = {
        {{"polvane"}, ""},
        {{"polvane", "--editor"}, "--editor"},
        {{"polvane", "--level", "First", "--editor"}, "--level First --editor"},
        {{"polvane", "", "--physics"}, " --physics"}, // an empty argument keeps its place
        {{"polvane", "two words"}, "two words"},     // no quoting survives
    };
    for (const joinCase& c : cases)
        EXPECT_EQ(JoinArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
    EXPECT_EQ(JoinArguments(0, nullptr), "");
}
