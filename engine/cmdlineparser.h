#pragma once
// The command line: options registered by name before the program starts, and the one
// parse of the text that follows the program name. Configuration comes only from here.
#include <map>
#include <string>

namespace CmdLineParser
{

// An option. Options are static objects that live for the whole run, so none is ever
// deleted through this base.
class cmdArg
{
public:
    virtual bool TakesArgument() = 0;        // whether the option consumes the next word
    virtual void Set() = 0;                  // the option was given
    virtual void SetArgument(std::string) = 0; // the word that followed it

protected:
    ~cmdArg() = default;
};

// A switch: `flag` becomes true when the option is given.
class optionBoolean : public cmdArg
{
public:
    bool TakesArgument() override { return false; }
    void Set() override { flag = true; }
    void SetArgument(std::string) override {}

    bool flag = false;
};

// An option with one word: `argument` holds it.
class optionWithStringArg : public cmdArg
{
public:
    bool TakesArgument() override { return true; }
    void Set() override {}
    void SetArgument(std::string text) override { argument = std::move(text); }

    std::string argument;
};

// Option name -> option, created on first use.
std::map<std::string, cmdArg*>& Registry();

// The entry for `name` becomes `option`; a second registration replaces the first.
void RegisterOption(const std::string& name, cmdArg* option);

// Sets the registered options named in `text`. Each pass finds the next '-', drops the
// text through it and the one character after it, and reads the name up to the next
// space. Unregistered names are skipped. An option with an argument takes the word
// after its name; a switch's name and an argument word stay in the text, so a '-'
// inside them starts another name ("--level my-level" also reads the name "evel").
// There is no quoting.
void Parse(const std::string& text);

// The command line as one text: the arguments after the program name, joined with
// single spaces (empty without arguments).
std::string JoinArguments(int argc, const char* const* argv);

// The program's options.
extern optionBoolean editorOption;        // "editor": the level editor instead of the game
extern optionBoolean physicsOption;       // "physics": the editor leaves the camera alone
extern optionWithStringArg levelOption;   // "level": stored, read by nothing

} // namespace CmdLineParser
